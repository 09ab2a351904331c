# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows.sh (after setup.sh and qt_source.sh): the recipe of
# the static Qt for Windows the game links, built once from Debian's qt6-base
# source with Debian's own Qt host tools. The cache folder is keyed by the host
# version and by this file and the toolchain file, so a changed recipe builds
# anew and an unchanged one is reused.

qt_windows_toolchain="$root/cmake/mingw-w64-x86_64.cmake"
qt_windows_prefix="$qt_cache/qt-windows-$(qt_recipe_key "${BASH_SOURCE[0]}" "$qt_windows_toolchain")"

# Builds the static Qt into $qt_windows_prefix unless it is there already.
# Takes at most $1 parallel jobs (default: all cores).
build_qt_windows() {
  local jobs=${1:-$(nproc)} src build version
  [ -f "$qt_windows_prefix/built" ] && return 0
  src=$(fetch_qt_source)
  version=$(qt_host_upstream_version)
  build="$qt_windows_prefix.build"
  rm -rf "$build" "$qt_windows_prefix"
  echo "Building static Qt $(qt_host_upstream_version) for Windows in $qt_windows_prefix (once)"
  # Only what the game and its tests use: Core, Gui, Widgets and Test, the
  # windows and offscreen platforms (FreeType draws the offscreen one's text),
  # the Fusion style; every bundled library built in, so that nothing but
  # Windows' own DLLs is needed beside the .exe. Debian's +dfsg source has no
  # wintab (tabletevent); without OpenGL there is no dynamic GL either; without
  # Direct2D, DirectWrite's font database is left out and nothing links, but
  # Direct2D 1.1's paint engine is not needed and does not build here.
  cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_windows_toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$qt_windows_prefix" \
    "${qt_host_arguments[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_style_windowsvista=OFF -DFEATURE_vnc=OFF -DFEATURE_itemmodeltester=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_system_textmarkdownreader=OFF
  cmake --build "$build" --parallel "$jobs"
  cmake --install "$build" >/dev/null
  # Qt's licences and those of the code Qt's source bundles, as the zip hands them on.
  cp -r "$src/LICENSES" "$qt_windows_prefix/LICENSES"
  (cd "$src/src" && find 3rdparty -maxdepth 3 \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname 'copyright*' \
    -o -name FTL.TXT -o -name qt_attribution.json \) -exec cp --parents {} "$qt_windows_prefix/LICENSES/" \;)
  rm -rf "$build"
  echo "$version" >"$qt_windows_prefix/built"
}
