#!/usr/bin/env bash
# Renders the vector sources to the bitmaps the program embeds. Run after editing an .svg;
# the bitmaps are committed so that building needs neither tool.
# Needs: librsvg2-bin (rsvg-convert), imagemagick (convert).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The window icon: 32 × 32 in at most 256 colours, also installed as it is.
rsvg-convert -w 32 -h 32 cup.svg -o "$tmp/cup.png"
convert "$tmp/cup.png" -colors 256 -strip PNG8:cup.png

# The program embeds its bitmaps uncompressed (netpbm), as they need no decoder:
# the icon with its transparency, the two pictures in 24-bit colour.
convert cup.png -depth 8 PAM:cup.pam
for name in chips:170x139 banknotes:180x136; do
  file=${name%%:*} size=${name#*:}
  rsvg-convert -w "${size%x*}" -h "${size#*x}" "$file.svg" -o "$tmp/$file.png"
  convert "$tmp/$file.png" -background white -flatten -depth 8 PPM:"$file.ppm"
done
