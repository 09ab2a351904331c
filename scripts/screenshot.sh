#!/usr/bin/env bash
# Makes docs/screenshot.png from the real program on a private X server.
# With a scale factor (scripts/screenshot.sh 2) it makes docs/screenshot-scale2.png instead.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}" imagemagick
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
scale=${1:-1}
out="$root/docs/screenshot.png"
[ "$scale" = 1 ] || out="$root/docs/screenshot-scale$scale.png"
mkdir -p "$root/docs"
XVFB_SCREEN=2560x1600x24 QT_SCALE_FACTOR=$scale bash "$root/tests/under_xvfb.sh" bash -c '
  "$1" & game=$!
  trap "kill $game 2>/dev/null" EXIT
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.05
  done
  sleep 1
  import -window "$window" "$2"
' _ "$root/build/tarvina" "$out"
echo "Wrote $out"
