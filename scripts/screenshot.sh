#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png from the real program on a private X server, as the
# tests that check it do. With a scale factor (scripts/screenshot.sh 2) it makes
# docs/screenshot-scale2.png instead.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}"
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
scale=${1:-1}
out="$root/docs/screenshot.png"
[ "$scale" = 1 ] || out="$root/docs/screenshot-scale$scale.png"
mkdir -p "$root/docs"
XVFB_SCREEN=2560x1600x24 bash "$root/tests/under_xvfb.sh" \
  "$root/build/tests/window_shot" "$root/build/tarvina" "$scale" "$out"
