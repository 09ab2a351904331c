#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as scripts/package.sh does, twice, from copies of the
# sources in two different folders, and checks it: the two are the same byte for
# byte, its Depends and its files are as they should be, lintian finds nothing
# at the error and warning levels, and the unpacked program opens its window.
# With CI=true it also installs the package, starts the program that the menu
# entry names, and removes the package again.
#   tests/package_test.sh SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$1
id=ua.tarvina.Tarvina
work=$(mktemp -d)
installed=false
source "$here/../scripts/setup.sh"
cleanup() {
  if $installed; then apt_for_test remove tarvina || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# apt-get, not dpkg: it waits for the package database while another program
# (another run's installs, say) holds it.
apt_for_test() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" >/dev/null
}

# Both builds take their times from the same commit (the copies have no history).
export_source_date "$source_dir"
debs=()
for folder in one "a-second/deeper folder"; do
  copy="$work/$folder/tarvina"
  mkdir -p "$copy"
  copy_sources "$source_dir" "$copy"
  bash "$copy/scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "packaging failed"; }
  debs+=("$(ls "$copy"/build-package/tarvina_*.deb)")
done
deb=${debs[0]}

# Reproducible: on a difference, say where it lies.
if ! cmp -s "${debs[0]}" "${debs[1]}"; then
  for side in 0 1; do mkdir -p "$work/ar$side" && (cd "$work/ar$side" && ar x "${debs[$side]}"); done
  for member in $(ar t "$deb"); do
    cmp -s "$work/ar0/$member" "$work/ar1/$member" || echo "the two packages differ in $member" >&2
  done
  listing() { dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time; }
  diff <(listing "${debs[0]}") <(listing "${debs[1]}") >&2 || true
  dpkg-deb -x "${debs[0]}" "$work/x0" && dpkg-deb -x "${debs[1]}" "$work/x1"
  diff -rq "$work/x0" "$work/x1" >&2 || true
  fail "two builds of the same sources in two folders gave different packages"
fi

depends=$(dpkg-deb -f "$deb" Depends)
# A library may carry the suffix of Debian 13's move to a 64-bit time_t (libqt6core6t64).
has_dependency() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for need in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libfontconfig1 libxcb1 libc6; do
  has_dependency "$need" || has_dependency "${need}t64" || fail "Depends lacks $need: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/games/tarvina "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/32x32/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/tarvina.6.gz ./usr/share/man/uk/man6/tarvina.6.gz \
  ./usr/share/doc/tarvina/copyright ./usr/share/doc/tarvina/changelog.gz ./usr/share/doc/tarvina/README.md.gz | sort)
[ "$files" = "$expected" ] || fail "unexpected files in the package:"$'\n'"$files"

# Debian's own checks, with no overrides.
findings=$(lintian --no-override "$deb" 2>&1 | grep -E '^[EW]: ' || true)
dpkg-deb -x "$deb" "$work/root"
# From Debian 13 on lintian has AppStream 1.0 validate the installed tree, which
# fails it for the homepage the game does not have (README, "For packagers"):
# that warning passes when AppStream finds nothing else.
validation_failed='W: tarvina: appstream-metadata-validation-failed '
if grep -q "^$validation_failed" <<<"$findings" && "$here/metainfo_valid.sh" "$work/root" >/dev/null; then
  findings=$(grep -v "^$validation_failed" <<<"$findings" || true)
fi
[ -z "$findings" ] || fail "lintian:"$'\n'"$findings"

# Built with Debian's hardening flags.
hardening=$(hardening-check "$work/root/usr/games/tarvina" 2>&1) || true
for need in 'Position Independent Executable: yes' 'Stack protected: yes' 'Read-only relocations: yes' \
  'Immediate binding: yes'; do
  grep -qF "$need" <<<"$hardening" || fail "hardening-check:"$'\n'"$hardening"
done
# hardening-check sees fortify only in calls whose sizes the compiler could
# bound; where there were none it says so, and the flag is looked for in the build.
if ! grep -qF 'Fortify Source functions: yes' <<<"$hardening"; then
  grep -qF 'Fortify Source functions: no, only unprotected functions found' <<<"$hardening" ||
    fail "hardening-check:"$'\n'"$hardening"
  compiles=$(grep -c '^  FLAGS = ' "$(dirname "$deb")/build.ninja")
  fortified=$(grep -c '^  FLAGS = .*-D_FORTIFY_SOURCE=2' "$(dirname "$deb")/build.ninja")
  [ "$compiles" -gt 0 ] && [ "$compiles" = "$fortified" ] ||
    fail "only $fortified of $compiles compile steps have -D_FORTIFY_SOURCE=2"
fi

desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
"$here/metainfo_valid.sh" "$work/root/usr/share/metainfo/$id.metainfo.xml" >/dev/null
bash "$here/under_xvfb.sh" bash "$here/shows_window.sh" "$work/root/usr/games/tarvina"

# The install round changes the whole machine: runs at once take turns.
[ "${CI:-}" != true ] || lock_machine package-install
if [ "${CI:-}" = true ] && dpkg-query -W -f='${Status}' tarvina 2>/dev/null | grep -q 'ok installed'; then
  echo "tarvina is already installed: the install round is skipped, and the installed package left as it is"
elif [ "${CI:-}" = true ]; then
  apt_for_test install --no-install-recommends "$deb"
  installed=true
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/applications/$id.desktop")
  # A desktop session's PATH, as Debian sets it for users.
  path=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games command -v "$program") ||
    fail "the menu entry's program $program is not on a user's PATH"
  [ "$path" = /usr/games/tarvina ] || fail "the menu entry starts $path"
  bash "$here/under_xvfb.sh" bash "$here/shows_window.sh" "$path"
  apt_for_test remove tarvina
  installed=false
  [ ! -e /usr/games/tarvina ] || fail "removing the package left /usr/games/tarvina behind"
  echo "installed, started from its menu entry and removed"
fi
echo "package checked, and built alike twice: $(basename "$deb")"
