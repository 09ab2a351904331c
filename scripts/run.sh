#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts the game.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${build_packages[@]}"
configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/tarvina"
