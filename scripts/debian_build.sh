#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The package built as Debian builds it, in clean roots of Debian 12 and 13
# (bookworm and trixie, unless SUITEs are named), each a fresh copy of the
# release's minimal root (scripts/debian_root.sh), for each:
#   1. the source package's Build-Depends installed, and nothing else (with the
#      network), then the binary packages built from the source package by
#      dpkg-buildpackage -us -uc -b as a user of its own, whose home does not
#      exist, as Debian's builders do, with no network: the build runs the
#      tests debian/rules runs, and none may skip;
#   2. built once more in the same root without the tests, as root, in another
#      folder, with another umask and time zone: the same packages byte for byte;
#   3. the release's lintian on the binary and source packages: nothing at the
#      error and warning levels but initial-upload-closes-no-bugs and, where
#      appstream warns of the homepage the project lacks, that warning
#      (README, "For packagers");
#   4. in another fresh root, what the package depends on and its tests
#      (debian/tests/control) installed, then the package itself with no
#      network, its test run as autopkgtest runs it (from the unpacked sources,
#      as a user), and the package purged: no file is left that was not there
#      before it was installed.
#   scripts/debian_build.sh [SUITE...]
# The source package is built once, on this machine. What the roots download
# is kept in the cache (debian-SUITE/archives/) for the next run; each step's
# log is kept in build-debian/.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs and tests.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
source "$root/scripts/debian_root.sh"
install_missing "${debian_root_packages[@]}"
install_missing "${package_packages[@]}"
[ $# -gt 0 ] || set -- bookworm trixie
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs=$root/build-debian
rm -rf "$logs"
mkdir -p "$logs"
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== The source package"
build_package "$root" "$work/source" -S -d >"$logs/source.log" 2>&1 ||
  { tail -n 40 "$logs/source.log" >&2; fail "the source package could not be built"; }
dsc=$(cd "$work/source" && ls tarvina_*.dsc)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -SVersion)
arch=$(dpkg --print-architecture)

# Runs apt-get in the root at DIR with the network, its downloads kept in
# the suite's cache, one run at a time.
apt_in_root() {
  local dir=$1 suite=$2 archives fd
  shift 2
  archives=$tarvina_cache/debian-$suite/archives
  mkdir -p "$archives/partial"
  exec {fd}>>"$archives/.tarvina-lock"
  flock "$fd"
  in_debian_root "$dir" --network --bind "$archives:/var/cache/apt/archives" \
    env DEBIAN_FRONTEND=noninteractive apt-get -q -y "$@"
  exec {fd}>&-
}

# What lies in the root at DIR, for comparing: every file, link and folder
# with its type, mode, owner and, for a file, its contents' hash; without the
# package manager's own records and logs, and the folders each process gets.
root_listing() {
  in_debian_root "$1" bash -c '
    set -o pipefail
    kept() {
      find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /build \
        -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache/apt -o -path /var/cache/debconf \
        -o -path /var/log -o -path /var/cache/ldconfig \) -prune -o "$@"
    }
    kept -printf "%y %m %u:%g %p\n" | LC_ALL=C sort -k4
    kept -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum'
}

for suite in "$@"; do
  started=$(date +%s)
  echo "== Debian $suite: a fresh root with the Build-Depends"
  dir=$work/$suite
  fresh_debian_root "$suite" "$dir"
  in_debian_root "$dir" useradd --home-dir /nonexistent-home --no-create-home builder
  mkdir -p "$dir/build"
  cp "$work/source"/tarvina_* "$dir/build/"
  in_debian_root "$dir" chown -R builder: /build
  apt_in_root "$dir" "$suite" update >"$logs/$suite-apt.log" 2>&1 &&
    apt_in_root "$dir" "$suite" build-dep "/build/$dsc" >>"$logs/$suite-apt.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-apt.log" >&2; fail "the Build-Depends could not be installed in $suite"; }
  installed=$(in_debian_root "$dir" dpkg-query -W -f='${Package}\n' | wc -l)
  echo "$installed packages installed, the Build-Depends included, in $(($(date +%s) - started)) s"

  echo "== Debian $suite: dpkg-buildpackage -us -uc -b, with the tests, no network"
  built=$(date +%s)
  status=0
  in_debian_root "$dir" runuser -u builder -- env HOME=/nonexistent-home DEB_BUILD_OPTIONS="parallel=$jobs" \
    sh -c "cd /build && dpkg-source -x $dsc && cd tarvina-${version%-*} && dpkg-buildpackage -us -uc -b" \
    >"$logs/$suite-build.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { tail -n 80 "$logs/$suite-build.log" >&2; fail "the package build failed in $suite"; }
  tests=$(grep -E '^[0-9]+% tests passed, 0 tests failed out of [0-9]+' "$logs/$suite-build.log") ||
    { tail -n 80 "$logs/$suite-build.log" >&2; fail "the package build in $suite ran no tests"; }
  if grep -q '^The following tests did not run:' "$logs/$suite-build.log"; then
    sed -n '/^The following tests did not run:/,/^$/p' "$logs/$suite-build.log" >&2
    grep '^Skipped' "$logs/$suite-build.log" >&2 || true
    fail "tests skipped in the package build in $suite: the Build-Depends lack what they need"
  fi
  echo "built in $(($(date +%s) - built)) s: $tests"

  echo "== Debian $suite: built again without the tests, elsewhere: the same packages"
  again=/var/tmp/a-second/deeper
  in_debian_root "$dir" env DEB_BUILD_OPTIONS="nocheck parallel=$jobs" TZ=Pacific/Kiritimati \
    sh -c "umask 002 && mkdir -p $again && cd $again && dpkg-source -x /build/$dsc >/dev/null &&
           cd tarvina-${version%-*} && dpkg-buildpackage -us -uc -b" >"$logs/$suite-again.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-again.log" >&2; fail "the second build failed in $suite"; }
  for deb in "$dir"/build/*.deb; do
    cmp -s "$deb" "$dir$again/$(basename "$deb")" || {
      diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$dir$again/$(basename "$deb")") >&2 || true
      fail "built twice in $suite, $(basename "$deb") differs"
    }
  done
  echo "the same byte for byte: $(cd "$dir/build" && ls ./*.deb | xargs -n1 basename | tr '\n' ' ')"

  echo "== Debian $suite: lintian"
  apt_in_root "$dir" "$suite" install lintian >>"$logs/$suite-apt.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-apt.log" >&2; fail "lintian could not be installed in $suite"; }
  in_debian_root "$dir" runuser -u builder -- env HOME=/tmp sh -c "cd /build && lintian --no-override -I --pedantic \
    tarvina_${version}_$arch.changes $dsc" >"$logs/$suite-lintian.log" 2>&1 || true
  sed 's/^/  /' "$logs/$suite-lintian.log"
  allowed='initial-upload-closes-no-bugs'
  # AppStream 1.0 and later fail the installed tree for the homepage the game
  # does not have, and lintian passes that on: allowed only while AppStream's
  # report, by the release's appstreamcli, holds nothing else.
  if grep -q ': appstream-metadata-validation-failed ' "$logs/$suite-lintian.log" &&
    in_debian_root "$dir" --bind "$root/tests:/tarvina-tests" sh -c \
      "dpkg-deb -x /build/tarvina_${version}_$arch.deb /tmp/unpacked && sh /tarvina-tests/metainfo_valid.sh /tmp/unpacked" \
      >"$logs/$suite-appstream.log" 2>&1; then
    allowed+='|appstream-metadata-validation-failed'
    echo "  (AppStream's report: $(grep -E '^ *W: ' "$logs/$suite-appstream.log" | sed 's/^ *//'))"
  fi
  findings=$(grep -E '^[EW]: ' "$logs/$suite-lintian.log" | grep -vE ": ($allowed) " || true)
  [ -z "$findings" ] || fail "lintian in $suite:"$'\n'"$findings"
  ! grep -q '^E: ' "$logs/$suite-lintian.log" || fail "lintian in $suite reports errors"

  echo "== Debian $suite: installed in a fresh root, started, purged"
  clean=$work/$suite-install
  fresh_debian_root "$suite" "$clean"
  mkdir -p "$clean/build"
  cp "$dir/build/tarvina_${version}_$arch.deb" "$clean/build/"
  (cd "$clean/build" && dpkg-source -x "$work/source/$dsc" source >/dev/null 2>&1)
  depends=$(dpkg-deb -f "$clean/build/tarvina_${version}_$arch.deb" Depends)
  test_depends=$(sed -n 's/^Depends: *//p' "$root/debian/tests/control" | sed 's/\btarvina\b, *//')
  apt_in_root "$clean" "$suite" update >"$logs/$suite-install.log" 2>&1 &&
    apt_in_root "$clean" "$suite" satisfy "$depends, $test_depends" >>"$logs/$suite-install.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-install.log" >&2; fail "what the package depends on could not be installed in $suite"; }
  in_debian_root "$clean" useradd --home-dir /nonexistent-home --no-create-home tester
  root_listing "$clean" >"$work/$suite-before"
  in_debian_root "$clean" env DEBIAN_FRONTEND=noninteractive apt-get -q -y install \
    "/build/tarvina_${version}_$arch.deb" >>"$logs/$suite-install.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-install.log" >&2; fail "the package did not install in $suite"; }
  in_debian_root "$clean" sh -c 'chown -R tester: /build/source && mkdir -p /tmp/autopkgtest &&
    chown tester: /tmp/autopkgtest && cd /build/source &&
    runuser -u tester -- env AUTOPKGTEST_TMP=/tmp/autopkgtest debian/tests/shows-window' \
    >"$logs/$suite-autopkgtest.log" 2>"$logs/$suite-autopkgtest.err" ||
    { cat "$logs/$suite-autopkgtest.log" "$logs/$suite-autopkgtest.err" >&2; fail "the installed game did not show its window in $suite"; }
  [ ! -s "$logs/$suite-autopkgtest.err" ] ||
    { cat "$logs/$suite-autopkgtest.err" >&2; fail "the package's test wrote to stderr in $suite, which autopkgtest takes for a failure"; }
  sed 's/^/  /' "$logs/$suite-autopkgtest.log"
  in_debian_root "$clean" env DEBIAN_FRONTEND=noninteractive apt-get -q -y purge tarvina >>"$logs/$suite-install.log" 2>&1 ||
    { tail -n 40 "$logs/$suite-install.log" >&2; fail "the package could not be purged in $suite"; }
  root_listing "$clean" >"$work/$suite-after"
  diff "$work/$suite-before" "$work/$suite-after" >&2 ||
    fail "purging the package in $suite did not leave the root as it was before the install (above: < before, > after)"
  echo "installed, its window shown, purged: nothing left behind"
  rm -rf "$dir" "$clean"
  echo "== Debian $suite: checked in $(($(date +%s) - started)) s"
done
