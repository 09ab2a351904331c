#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows icon file (.ico) of the cup: the 32 × 32, 256-colour icon the
# window shows, and the cup drawn anew from its SVG at the other sizes Explorer
# and the taskbar ask for on screens that scale. Run by the Windows build.
#   assets/windows_icon.sh OUTPUT.ico
# Needs: librsvg2-bin (rsvg-convert), imagemagick (convert).
set -euo pipefail
output=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

images=()
for size in 16 20 24 32 40 48 64 256; do
  if [ "$size" = 32 ]; then
    cp "$here/cup.png" "$tmp/32.png"
  else
    rsvg-convert -w "$size" -h "$size" "$here/cup.svg" -o "$tmp/$size.png"
  fi
  images+=("$tmp/$size.png")
done
# No dates in what is made: the same sources make the same file.
convert "${images[@]}" +set date:create +set date:modify -define png:exclude-chunks=date,time "$tmp/cup.ico"
mv "$tmp/cup.ico" "$output"
