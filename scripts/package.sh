#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in build-package/: scripts/package.sh
# Install it with: sudo apt install ./build-package/tarvina_*.deb
# Two runs from one commit give the same package byte for byte: its times are
# the commit's (SOURCE_DATE_EPOCH, unless already set; outside a git checkout,
# the date of the newest entry in packaging/changelog), and nothing built
# depends on the folder the sources are in.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${build_packages[@]}" dpkg-dev file
dir="$root/build-package"
export_source_date "$root"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR=games
cmake --build "$dir" --target tarvina
(cd "$dir" && cpack -G DEB)
ls "$dir"/tarvina_*.deb
