#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the entry text through the game's rules: scripts/fuzz.sh [seconds] (default 60).
# Builds the core with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in build-fuzz/; a failing input is left in build-fuzz/ as crash-*.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}"
seconds=${1:-60}
dir="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DTARVINA_WERROR=ON -DTARVINA_FUZZ=ON -DTARVINA_SANITIZED=ON \
  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$dir"
# New inputs go to a corpus of the build's own; the committed seeds stay as they are.
mkdir -p "$dir/corpus"
"$dir/tests/fuzz/fuzz_guess" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$dir/" "$dir/corpus" "$root/tests/fuzz/corpus"
