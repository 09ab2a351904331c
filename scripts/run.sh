#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game alone in build/ and starts it.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing "${build_packages[@]}"
# A new build/ leaves the tests out; one that scripts/test.sh made keeps them.
testing=()
[ -f "$root/build/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}"
cmake --build "$root/build" --target tarvina
exec "$root/build/tarvina"
