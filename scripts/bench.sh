#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds an optimised tree in build-bench/ and prints the benchmark tables:
# start-up side by side with the floor, a window with one label (on a private
# X server), the cost of a guess at three history sizes, converting a megabyte
# entry, and a game of 100000 guesses with its peak memory.
#   scripts/bench.sh [ROUNDS]   (default 21 start-up rounds)
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}"
dir="$root/build-bench"
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARVINA_BENCHMARKS=ON >/dev/null
echo
bash "$root/tests/under_xvfb.sh" "$dir/bench/bench_startup" "${1:-21}" "$dir/tarvina" \
  "$dir/bench/bench_floor" --instructions
echo
# Offscreen, but with the caller's scale and style cleared as for the start-up figures.
bash "$root/tests/under_xvfb.sh" env QT_QPA_PLATFORM=offscreen "$dir/bench/bench_guess" 2>/dev/null
echo
bash "$root/tests/under_xvfb.sh" env QT_QPA_PLATFORM=offscreen "$dir/bench/bench_long_game" 2>/dev/null
