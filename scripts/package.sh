#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages in build-package/ as a distribution builds them,
# from debian/ with dpkg-buildpackage: the source package and the binary ones,
# the tests run in between as debian/rules runs them (DEB_BUILD_OPTIONS=nocheck
# leaves them out, and what they take uninstalled).
#   scripts/package.sh [DPKG-BUILDPACKAGE-ARGUMENT...]   (-b: the binary packages only)
# Install it with: sudo apt install ./build-package/tarvina_*.deb
# Two runs from one commit give the same packages byte for byte: their times
# are the commit's (SOURCE_DATE_EPOCH, unless already set; outside a
# repository of their own, the date of the newest entry in debian/changelog),
# and nothing built depends on the folder the sources are in.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
  install_missing "${build_packages[@]}" "${package_packages[@]}"
else
  install_missing "${packages[@]}"
fi
build_package "$root" "$root/build-package" "$@"
ls "$root"/build-package/*.deb
