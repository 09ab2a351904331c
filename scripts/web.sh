#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for web browsers: build-web/site/ is a static site (index.html,
# the loader, the program's .js and .wasm, the licences) for any web host.
#   scripts/web.sh           build the site
#   scripts/web.sh --serve   build it, then serve it on 127.0.0.1 until Ctrl+C
#   scripts/web.sh --test    build it with its tests and run them
#   scripts/web.sh --bench   build it and its floor, time both in chromium side by side, time the
#                            game's first frame in each engine, and run Lighthouse's audits of its page
# Qt for WebAssembly is built once into ${XDG_CACHE_HOME:-$HOME/.cache}/tarvina.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$root/scripts/qt_cache.sh"

mode=${1:-}
case $mode in
  "" | --serve | --test | --bench) ;;
  *) echo "usage: scripts/web.sh [--serve | --test | --bench]" >&2; exit 2 ;;
esac

install_missing "${build_packages[@]}" "${web_packages[@]}"
source "$root/scripts/qt_wasm.sh"
ensure_qt_wasm

build=$root/build-web
# A tree configured with another Qt starts afresh: CMake keeps its first toolchain.
if [ "$(cat "$build/qt-wasm" 2>/dev/null)" != "$qt_wasm" ]; then
  rm -rf "$build"
  mkdir -p "$build"
  echo "$qt_wasm" >"$build/qt-wasm"
fi
testing=OFF
[ "$mode" = --test ] && testing=ON
"$qt_wasm/qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTARVINA_WERROR=ON -DBUILD_TESTING=$testing >/dev/null
cmake --build "$build"
wasm=$build/site/tarvina.wasm
echo "Site in $build/site: the program is $(stat -c %s "$wasm") bytes, $(gzip -9c "$wasm" | wc -c) gzipped"

case $mode in
  --test)
    install_web_test_tools
    # A blind player's game in chromium takes the desktop's X server and screen reader.
    install_missing "${desktop_test_packages[@]}"
    ensure_locale
    ctest --test-dir "$build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
    ;;
  --bench)
    # The floor, a window with one label, built with the same Qt and flags.
    cmake --build "$build" --target bench_floor_site_compressed
    install_web_test_tools
    node "$root/bench/web_startup.mjs" "$build/site" "$build/floor" "${TARVINA_BENCH_ROUNDS:-7}"
    # Firefox and WebKitGTK draw on an X server of their own.
    install_missing "${desktop_test_packages[@]}"
    "$root/tests/under_xvfb.sh" node "$root/bench/web_engines.mjs" "$build/site" "${TARVINA_BENCH_ROUNDS:-7}"
    # What the page's tree of the window costs a move, against the page without it.
    node "$root/bench/web_tree.mjs" "$build/site"
    # Lighthouse's audits of the page, pinned in bench/web/.
    install_node_modules "$root/bench/web"
    node "$root/bench/web_lighthouse.mjs" "$build/site"
    ;;
  --serve)
    # As a host must serve it, precompressed copies included; on this machine only.
    exec node "$root/scripts/serve_site.mjs" "$build/site" "${TARVINA_WEB_PORT:-8080}"
    ;;
esac
