# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that install what they need before they build or test
# (never by a test): what project.sh holds, and installing the Debian packages
# the project needs (only those missing), its node modules and the
# decimal-comma locale the tests use.
source "$(dirname "${BASH_SOURCE[0]}")/project.sh"

# The node modules pinned by the lock file in FOLDER, installed with npm ci
# once for each lock file; npm comes from Debian where the machine's node has
# none. Two runs in one checkout install one at a time (npm ci empties the
# folder first), holding a lock on FOLDER itself.
install_node_modules() {
  local folder=$1 lock=$1/package-lock.json stamp=$1/node_modules/.installed-lock fd
  command -v npm >/dev/null || install_missing npm
  cmp -s "$lock" "$stamp" 2>/dev/null && return 0
  exec {fd}<"$folder"
  flock "$fd"
  if ! cmp -s "$lock" "$stamp" 2>/dev/null; then
    (cd "$folder" && npm ci --no-audit --no-fund --ignore-scripts)
    cp "$lock" "$stamp"
  fi
  exec {fd}>&-
}
# The browser tests' node modules (puppeteer-core, pinned in tests/web/).
install_web_test_tools() { install_node_modules "$root/tests/web"; }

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

# Two runs at once generate it one at a time: locale-gen rewrites one archive.
has_locale() { locale -a 2>/dev/null | grep -i '^uk_UA\.utf-\?8$' >/dev/null; }
ensure_locale() {
  has_locale && return 0
  lock_machine locales
  if ! has_locale; then
    echo "Generating locale uk_UA.UTF-8"
    as_root sed -i 's/^# *\(uk_UA.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^uk_UA.UTF-8 UTF-8' /etc/locale.gen || echo 'uk_UA.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
  fi
  exec {machine_lock}>&-
}
