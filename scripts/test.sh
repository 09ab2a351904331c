#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then runs every test: a fuzzing run of the entry text,
# the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-asan/), and the whole suite as shipped (in build/), with the core tests
# under valgrind and the Debian package built and checked; with CI=true the
# package is also installed, started and removed; then the whole project once
# more with Clang (in build-clang/); then the Windows build and its tests under
# wine (scripts/windows.sh --test); last, the browser build (scripts/web.sh
# --test). Warnings are errors in every build. Set TARVINA_FUZZ_SECONDS to fuzz
# for other than 60 seconds; on a machine shared with other work,
# CMAKE_BUILD_PARALLEL_LEVEL, TARVINA_QT_JOBS and CTEST_PARALLEL_LEVEL limit the
# parallel compiles, Qt's and the tests run at once (all cores by default).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}"
ensure_locale

echo "== Fuzzing the entry text"
bash "$root/scripts/fuzz.sh" "${TARVINA_FUZZ_SECONDS:-60}"

echo "== Every test, built with AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTARVINA_SANITIZED=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

echo "== Every test, as shipped"
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
ctest --test-dir "$root/build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

echo "== Every test, built with Clang"
CXX=clang++ configure_and_build "$root/build-clang" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
# The package, the release tree, the licences and the Qt cache were checked above.
ctest --test-dir "$root/build-clang" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" -E '^(package|release_tree|reuse_lint|qt_cache)$|_valgrind$'

echo "== The Windows build: the .exe and the zip, and its tests under wine"
bash "$root/scripts/windows.sh" --test

# The browser build: the core tests in node and a whole game in headless
# chromium (build-web/; Qt for WebAssembly comes from the cache, built once).
echo "== The browser build and its tests"
bash "$root/scripts/web.sh" --test
