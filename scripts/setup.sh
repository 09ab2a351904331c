# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the other scripts: installs the Debian packages the project needs
# (only those missing) and generates the decimal-comma locale the tests use.

# What building and running the game take.
build_packages=(
  g++ cmake ninja-build
  qt6-base-dev libxcb1-dev libfontconfig-dev
  fonts-liberation2 qt6-translations-l10n
)
# What building and running the tests, the fuzzer, the benchmarks and the
# packaging take besides.
test_packages=(
  qt6-base-private-dev
  xvfb xauth xdotool openbox
  orca speech-dispatcher at-spi2-core dbus-daemon x11-xkb-utils
  locales
  clang libclang-rt-14-dev valgrind
  desktop-file-utils appstream dpkg-dev file lintian reuse
)
packages=("${build_packages[@]}" "${test_packages[@]}")

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}

ensure_locale() {
  locale -a 2>/dev/null | grep -qi '^uk_UA\.utf-\?8$' && return 0
  echo "Generating locale uk_UA.UTF-8"
  as_root sed -i 's/^# *\(uk_UA.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^uk_UA.UTF-8 UTF-8' /etc/locale.gen || echo 'uk_UA.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen
}

# The sanitizers every sanitized build uses; any report stops the program.
sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# The time a reproducible build stamps on what it makes: SOURCE_DATE_EPOCH where
# set, else the commit's date, else (outside a git checkout) the newest entry's in
# packaging/changelog.
export_source_date() {
  local sources=$1
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$sources" log -1 --format=%ct 2>/dev/null ||
      dpkg-parsechangelog -l "$sources/packaging/changelog" -STimestamp)
  fi
  export SOURCE_DATE_EPOCH
}

# The project's own builds treat warnings as errors.
configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DTARVINA_WERROR=ON "$@"
  cmake --build "$dir"
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
