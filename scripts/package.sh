#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in build-package/: scripts/package.sh
# Install it with: sudo apt install ./build-package/tarvina_*.deb
# Two runs from one commit give the same package byte for byte: its times are
# the commit's (SOURCE_DATE_EPOCH, unless already set; outside a repository
# the date of the newest entry in packaging/changelog), and nothing built
# depends on the folder the sources are in. It is built with the flags Debian
# builds its packages with (dpkg-buildflags: optimisation, stack protector,
# _FORTIFY_SOURCE, relro) and immediate binding, as a distribution's own build
# would be.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${build_packages[@]}" dpkg-dev file
dir="$root/build-package"
export_source_date "$root"
# From the sources' folder, so that the prefix map dpkg-buildflags adds is theirs.
flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow dpkg-buildflags --get "$1"); }
rm -rf "$dir"
CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS=$(flags LDFLAGS) \
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR=games
cmake --build "$dir" --target tarvina
(cd "$dir" && cpack -G DEB)
ls "$dir"/tarvina_*.deb
