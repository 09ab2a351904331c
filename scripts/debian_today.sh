#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux suite on today's Debian: for each release (trixie and sid unless
# named), its cached root (scripts/debian_root.sh) with what building and
# testing take (setup.sh's lists, by the release's names), the sources copied
# as a release tarball holds them into build-SUITE/source, built as shipped
# (RelWithDebInfo, warnings as errors) into build-SUITE/build and every test
# run there, the screen reader's included, inside the root's namespaces: no
# network, and nothing left running when it ends. One build a release, with
# the release's own compiler, CMake and Qt.
#   scripts/debian_today.sh [SUITE...]
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the parallel
# compiles and tests, as in scripts/test.sh.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
source "$root/scripts/debian_root.sh"
install_missing "${debian_root_packages[@]}"
[ $# -gt 0 ] || set -- trixie sid
mapfile -t wanted < <(packages_in_root "${build_packages[@]}" "${test_packages[@]}")

# The developers' own checks (CTest's label developer: the package, the
# licences, the release tree, the caches of Qt builds and Debian roots) are the
# Debian 12 rounds' on the same sources; the package round builds the package
# in a clean root of Debian 13 too.

for suite in "$@"; do
  started=$(date +%s)
  echo "== Debian $suite: the root"
  ensure_debian_root "$suite" "${wanted[@]}"
  work=$root/build-$suite
  rm -rf "$work/source"
  mkdir -p "$work/build"
  copy_sources "$root" "$work/source"
  echo "== Debian $suite: $(for p in qt6-base-dev g++ cmake orca; do
    dpkg-query --admindir="$debian_root/var/lib/dpkg" -W -f='${Package} ${Version}, ' "$p"
  done | sed 's/, $//')"
  in_debian_root "$debian_root" --bind "$work:/tarvina" env \
    CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" CI="${CI:-}" \
    ${TARVINA_FUZZ_SECONDS:+TARVINA_FUZZ_SECONDS="$TARVINA_FUZZ_SECONDS"} \
    bash -c '
      set -euo pipefail
      cmake -S /tarvina/source -B /tarvina/build -G Ninja -DTARVINA_WERROR=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
      cmake --build /tarvina/build
      ctest --test-dir /tarvina/build --output-on-failure -j "$CTEST_PARALLEL_LEVEL" --label-exclude developer
    ' debian_today
  echo "== Debian $suite: built and tested in $(($(date +%s) - started)) s"
done
