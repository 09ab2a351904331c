#!/usr/bin/env bash
# Builds the Debian package in build-package/: scripts/package.sh
# Install it with: sudo apt install ./build-package/tarvina_*.deb
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${packages[@]}"
dir="$root/build-package"
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
(cd "$dir" && cpack -G DEB)
ls "$dir"/tarvina_*.deb
