# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build for the browser (after setup.sh and
# qt_cache.sh): what the static, single-threaded Qt for WebAssembly has of its
# own, built once by ensure_cached_qt (qt_cache.sh) from Debian's qt6-base
# source with Debian's emscripten and Qt host tools.

# Debian's emscripten runs its JavaScript tools with the node on the PATH,
# which finds Debian's JavaScript modules only through NODE_PATH. Its cache is
# frozen, prebuilt by the package: EM_CACHE must not point elsewhere.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE
export EMSCRIPTEN=/usr/share/emscripten

# Core, Gui, Widgets and Test, static and single-threaded: what the game and
# its tests use, and what any static host can serve (threads would need
# cross-origin isolation headers).
qt_wasm_configure=(
  -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN/cmake/Modules/Platform/Emscripten.cmake"
  -DFEATURE_thread=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_imageformatplugin=OFF
  # What Qt links in for every widget program whether it is used or not, and the
  # game never uses: style sheets, graphics effects and views, completers, rich
  # text's Markdown and ODF, pictures and movies in labels, PDF, what's-this,
  # menu and tool tip effects, gestures and kinetic scrolling, time zones,
  # settings files, CBOR writing, and the image formats of Qt's own readers that
  # no file of ours is in (its pictures are read by window/netpbm_image.cpp).
  -DFEATURE_style_stylesheet=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_graphicsview=OFF
  -DFEATURE_completer=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_picture=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF
  -DFEATURE_whatsthis=OFF -DFEATURE_effects=OFF -DFEATURE_gestures=OFF -DFEATURE_scroller=OFF
  -DFEATURE_timezone=OFF -DFEATURE_settings=OFF -DFEATURE_cborstreamwriter=OFF
  -DFEATURE_image_heuristic_mask=OFF -DFEATURE_image_text=OFF
  -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
  # For size, since a phone downloads the whole program before it draws
  # anything: Qt's code compiled with -Os instead of its Release -O3, and left
  # as LLVM bitcode, so that the program's link optimises Qt and the game as
  # one and drops what nothing calls. (-Oz makes a program only 9 kB smaller
  # and slower to start.)
  -DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON
  "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG -flto"
  "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG -flto"
)

# Qt's CMake for applications looks for an emsdk folder: a .emscripten file
# naming the compiler's folder under it, with emcc and the CMake toolchain
# there. Made in ENTRY/emsdk.
make_emsdk_folder() {
  local dir=$1/emsdk upstream=$1/emsdk/upstream/emscripten
  mkdir -p "$upstream" &&
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten" &&
    ln -sfn "$(command -v emcc)" "$upstream/emcc" &&
    ln -sfn "$(command -v em++)" "$upstream/em++" &&
    ln -sfn "$EMSCRIPTEN/cmake" "$upstream/cmake"
}

# Sets qt_wasm to the cache's folder for this recipe, with Qt in $qt_wasm/qt,
# and EMSDK to the emsdk folder beside it. The compiler's version counts as
# part of the recipe.
ensure_qt_wasm() {
  ensure_cached_qt wasm --before make_emsdk_folder "$EMSCRIPTEN/emscripten-version.txt" -- "${qt_wasm_configure[@]}"
  qt_wasm=$qt_entry
  export EMSDK=$qt_wasm/emsdk
}
