#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the vector sources to the bitmaps the program embeds and installs. Run
# after editing an .svg; the bitmaps are committed so that building needs neither tool.
# Needs: librsvg2-bin (rsvg-convert), imagemagick (convert).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Every bitmap comes at its natural size and at twice that, for screens that
# scale by 2 (and, drawn down, by 1.5).
# The window icon: 32 × 32 in at most 256 colours; the 32 × 32 PNG is also installed.
for scale in 1 2; do
  suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
  size=$((32 * scale))
  rsvg-convert -w "$size" -h "$size" cup.svg -o "$tmp/cup.png"
  convert "$tmp/cup.png" -colors 256 -strip PNG8:"$tmp/cup8.png"
  [ "$scale" = 1 ] && cp "$tmp/cup8.png" cup.png
  # The program embeds its bitmaps uncompressed (netpbm), as they need no decoder.
  convert "$tmp/cup8.png" -depth 8 PAM:"cup$suffix.pam"
  # The two pictures: 24-bit colour, no transparency.
  for name in chips:170x139 banknotes:180x136; do
    file=${name%%:*} size=${name#*:}
    width=$((${size%x*} * scale)) height=$((${size#*x} * scale))
    rsvg-convert -w "$width" -h "$height" "$file.svg" -o "$tmp/$file.png"
    convert "$tmp/$file.png" -background white -flatten -depth 8 PPM:"$file$suffix.ppm"
  done
done

# The browser's installable game (web/manifest.webmanifest): the cup at 192 and
# 512 pixels, in full colour with its transparency.
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" cup.svg -o "cup-$size.png"
done
