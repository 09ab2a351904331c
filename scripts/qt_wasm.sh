# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build for the browser (after setup.sh and
# qt_source.sh): a static, single-threaded Qt for WebAssembly built from
# Debian's qt6-base source with Debian's emscripten and Qt host tools, once,
# into a cache folder keyed by the host version and this recipe.

# Debian's emscripten runs its JavaScript tools with the node on the PATH,
# which finds Debian's JavaScript modules only through NODE_PATH. Its cache is
# frozen, prebuilt by the package: EM_CACHE must not point elsewhere.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE
export EMSCRIPTEN=/usr/share/emscripten

# The compiler's version counts as part of the recipe.
qt_wasm_key=$(qt_recipe_key "$root/scripts/qt_wasm.sh" "$EMSCRIPTEN/emscripten-version.txt")
qt_wasm=$qt_cache/qt-wasm-$qt_wasm_key
# Qt's CMake for applications looks for an emsdk folder: a .emscripten file
# naming the compiler's folder under it, with emcc and the CMake toolchain there.
qt_wasm_emsdk=$qt_wasm/emsdk

make_emsdk_folder() {
  local dir=$1 upstream=$1/upstream/emscripten
  mkdir -p "$upstream"
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten"
  ln -sfn "$(command -v emcc)" "$upstream/emcc"
  ln -sfn "$(command -v em++)" "$upstream/em++"
  ln -sfn "$EMSCRIPTEN/cmake" "$upstream/cmake"
}

# Builds Qt unless this recipe's build is already in the cache; $qt_wasm/qt is
# the installed Qt. TARVINA_QT_JOBS limits the build's parallel jobs.
ensure_qt_wasm() {
  export EMSDK=$qt_wasm_emsdk
  if [ -f "$qt_wasm/done" ]; then return 0; fi
  local src build prefix started
  src=$(fetch_qt_source)
  build=$qt_wasm/build
  prefix=$qt_wasm/qt
  started=$(date +%s)
  echo "Building Qt for WebAssembly in $qt_wasm (once for this recipe)"
  rm -rf "$build" "$prefix"
  make_emsdk_folder "$qt_wasm_emsdk"
  # Core, Gui, Widgets and Test, static and single-threaded: what the game and
  # its tests use, and what any static host can serve (threads would need
  # cross-origin isolation headers).
  cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN/cmake/Modules/Platform/Emscripten.cmake" \
    "${qt_host_arguments[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_thread=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_imageformatplugin=OFF \
    >"$qt_wasm/configure.log" 2>&1 || {
      tail -40 "$qt_wasm/configure.log" >&2; return 1; }
  cmake --build "$build" ${TARVINA_QT_JOBS:+-j "$TARVINA_QT_JOBS"} >"$qt_wasm/build.log" 2>&1 || {
    tail -40 "$qt_wasm/build.log" >&2; return 1; }
  cmake --install "$build" >"$qt_wasm/install.log" 2>&1 || {
    tail -20 "$qt_wasm/install.log" >&2; return 1; }
  rm -rf "$build"
  echo "Qt for WebAssembly built in $(($(date +%s) - started)) s"
  touch "$qt_wasm/done"
}
