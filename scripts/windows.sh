#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for 64-bit Windows: build-windows/tarvina.exe, one file with
# Qt inside, and for players build-windows/tarvina-<version>-windows-x86_64.zip
# and the setup program build-windows/tarvina-<version>-windows-x86_64-setup.exe.
# Installs what is missing (Debian packages only) and builds a static Qt from
# Debian's qt6-base source once, into ${XDG_CACHE_HOME:-$HOME/.cache}/tarvina/.
#   scripts/windows.sh          the .exe, the zip and the setup program
#   scripts/windows.sh --test   the same, then every Windows test under wine
#   scripts/windows.sh --bench [ROUNDS]   the same, then the start-up benchmark
#                               under wine, against the floor (21 rounds)
# The tests and the benchmark look at the .exe from outside with Linux
# programs, built in build-windows/host/, or taken from the Linux build tree
# that TARVINA_HOST_BUILD names (scripts/test.sh hands over its build/).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
source "$root/scripts/qt_cache.sh"
test=false
bench=false
case "${1:-}" in
  "") ;;
  --test) test=true ;;
  --bench) bench=true; rounds=${2:-21} ;;
  *) echo "usage: $0 [--test | --bench [ROUNDS]]" >&2; exit 2 ;;
esac
if $test || $bench; then
  install_missing "${packages[@]}" "${windows_packages[@]}"
  # The setup program's test starts it on a Ukrainian system too.
  ensure_locale
else
  install_missing "${build_packages[@]}" "${windows_packages[@]}"
fi
source "$root/scripts/qt_windows.sh"

# The Qt inside the .exe is the version of the host tools that build it: the
# cache keeps one build for each version, from that version's source.
ensure_qt_windows
qt_version=$(qt_host_upstream_version)

build="$root/build-windows"
export_source_date "$root"
# A build folder set up against another Qt (an older recipe's) starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "$qt_windows/" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
# The Linux programs that look at the .exe under wine from outside.
host=${TARVINA_HOST_BUILD:-$build/host}
host_targets=()
host_options=()
if $test; then host_targets+=(tst_winewindow tst_winereader); fi
if $bench; then host_targets+=(bench_startup) host_options+=(-DTARVINA_BENCHMARKS=ON); fi
if [ ${#host_targets[@]} -gt 0 ]; then
  if [ -z "${TARVINA_HOST_BUILD:-}" ]; then
    cmake -S "$root" -B "$host" -G Ninja -DTARVINA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
      "${host_options[@]}"
  fi
  cmake --build "$host" --target "${host_targets[@]}"
fi
tests=(-DBUILD_TESTING=OFF)
if $test; then tests=(-DBUILD_TESTING=ON -DTARVINA_HOST_TESTS="$host/tests"); fi
# The benchmark's floor is built only when asked for.
! $bench || tests+=(-DTARVINA_BENCHMARKS=ON)
# -O2, not -O3: GCC 12 reports a false -Wrestrict inside std::string at -O3.
# Linked stripped: the player's .exe carries no debugging information.
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
  -DCMAKE_TOOLCHAIN_FILE="$qt_windows/qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$qt_windows_toolchain" \
  "${qt_host_arguments[@]}" \
  "${tests[@]}"

# What the player gets: the program, a README in Ukrainian and English,
# the licence texts, and the game's sources (Qt's are Debian's, named in the README).
version=$(sed -n 's/^project(tarvina VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
name="tarvina-$version-windows-x86_64"
stage="$build/zip/$name"
rm -rf "$build/zip"
mkdir -p "$stage/LICENSES/Qt"
cp "$build/tarvina.exe" "$stage/"
qt_debian_version=$(qt_host_version)
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" \
  -e "s/@QT_DEBIAN_VERSION@/$qt_debian_version/g" -e "s/@QT_DEBIAN_VERSION_URL@/${qt_debian_version//+/%2B}/g" \
  "$root/packaging/windows/README.txt" | sed 's/$/\r/' >"$stage/README.txt"
cp "$root/LICENSES/GPL-3.0-or-later.txt" "$stage/LICENSES/"
cp "$qt_windows/LICENSES/"*.txt "$stage/LICENSES/Qt/"
# The licences of the code Qt bundles that this build of Qt links in.
for part in blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4 md4c md5 pcre2 rfc6234 sha1 sha3 \
  tinycbor zlib; do
  cp -r "$qt_windows/LICENSES/3rdparty/$part" "$stage/LICENSES/Qt/$part"
done
# The sources the .exe was built from, as they are in the folder: in a
# checkout, every file git tracks and every untracked one it does not ignore,
# uncommitted changes included; outside a checkout of their own, the folder as
# a release tarball holds it. Named in a fixed order, dated by the sources,
# with no owners, compressed with no name or time: the same sources make the
# same tarball.
sources="$stage/tarvina-$version-source.tar.gz"
tar_fixed=(--sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner
  --transform="s,^\.,tarvina-$version,")
if own_checkout "$root"; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do if [ -e "$root/$file" ]; then printf './%s\0' "$file"; fi; done |
    LC_ALL=C sort -z | tar -C "$root" "${tar_fixed[@]}" --no-recursion --null -T - -cf - | gzip -9n >"$sources"
else
  tar -C "$root" --exclude-from=<(source_exclusions "$root") "${tar_fixed[@]}" -cf - . | gzip -9n >"$sources"
fi
# Every file dated by the sources, in a fixed order, with no owners: the same
# sources make the same zip.
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$build/$name.zip"
(cd "$build/zip" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$build/$name.zip")

# The setup program installs the same files.
bash "$root/scripts/windows_setup.sh" "$stage" "$build/cup.ico" "$version" "$build/$name-setup.exe"
echo "Made $build/tarvina.exe, $build/$name.zip and $build/$name-setup.exe"

if $test; then
  echo "== The Windows tests, under wine, one at a time"
  ctest --test-dir "$build" --output-on-failure
fi

if $bench; then
  # The floor, built with the same Qt and flags as the game; the benchmark is
  # a Linux program that starts both under wine, on one prefix of its own and
  # one X server, and looks at their windows from outside.
  echo "== Start-up under wine, the game against the floor"
  cmake --build "$build" --target bench_floor
  bash "$root/tests/under_xvfb.sh" bash "$root/tests/under_wine.sh" "$build/wine-bench" \
    "$host/bench/bench_startup" --wine "$rounds" "$build/tarvina.exe" "$build/bench_floor.exe"
fi
