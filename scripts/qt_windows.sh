# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows.sh (after setup.sh and qt_cache.sh): what the
# static Qt for Windows that the game links has of its own, built once by
# ensure_cached_qt (qt_cache.sh) from Debian's qt6-base source with Debian's
# own Qt host tools and MinGW-w64.

qt_windows_toolchain="$root/cmake/mingw-w64-x86_64.cmake"

# Only what the game and its tests use: Core, Gui, Widgets and Test, the
# windows and offscreen platforms (FreeType draws the offscreen one's text),
# the Fusion style; every bundled library built in, so that nothing but
# Windows' own DLLs is needed beside the .exe. Debian's +dfsg source has no
# wintab (tabletevent); without OpenGL there is no dynamic GL either; without
# Direct2D, DirectWrite's font database is left out and nothing links, but
# Direct2D 1.1's paint engine is not needed and does not build here.
qt_windows_configure=(
  -DCMAKE_TOOLCHAIN_FILE="$qt_windows_toolchain"
  -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_style_windowsvista=OFF -DFEATURE_vnc=OFF -DFEATURE_itemmodeltester=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_textmarkdownreader=OFF
)

# Qt's licences and those of the code Qt's source bundles, into ENTRY/LICENSES,
# as the zip hands them on.
copy_qt_windows_licences() {
  local src=$1 entry=$2
  cp -r "$src/LICENSES" "$entry/LICENSES" &&
    (cd "$src/src" && find 3rdparty -maxdepth 3 \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname 'copyright*' \
      -o -name FTL.TXT -o -name qt_attribution.json \) -exec cp --parents {} "$entry/LICENSES/" \;)
}

# Sets qt_windows to the cache's folder for this recipe, with Qt in
# $qt_windows/qt and the licences in $qt_windows/LICENSES.
ensure_qt_windows() {
  ensure_cached_qt windows --after copy_qt_windows_licences "$qt_windows_toolchain" -- "${qt_windows_configure[@]}"
  qt_windows=$qt_entry
}
