#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it: its Depends, its files,
# the unpacked program opening its window. With CI=true it also installs the
# package, starts the program that the menu entry names, and removes the package.
#   tests/package_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
id=ua.tarvina.Tarvina
work=$(mktemp -d)
installed=false
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
cleanup() {
  if $installed; then as_root dpkg -r tarvina >/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(ls "$work"/tarvina_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for need in fonts-liberation2 libqt6widgets6 libqt6gui6 libqt6core6 libfontconfig1 libxcb1 libc6; do
  [[ ", $depends," == *", $need "* || ", $depends," == *", $need,"* ]] || fail "Depends lacks $need: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/bin/tarvina "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/32x32/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "./usr/share/metainfo/$id.metainfo.xml" | sort)
[ "$files" = "$expected" ] || fail "unexpected files in the package:"$'\n'"$files"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --no-color "$work/root/usr/share/metainfo/$id.metainfo.xml" >/dev/null
bash "$here/under_xvfb.sh" bash "$here/shows_window.sh" "$work/root/usr/bin/tarvina"

if [ "${CI:-}" = true ] && dpkg-query -W -f='${Status}' tarvina 2>/dev/null | grep -q 'ok installed'; then
  echo "tarvina is already installed: the install round is skipped, and the installed package left as it is"
elif [ "${CI:-}" = true ]; then
  as_root dpkg -i "$deb" >/dev/null
  installed=true
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/applications/$id.desktop")
  path=$(command -v "$program") || fail "the menu entry's program $program is not on PATH"
  [ "$path" = /usr/bin/tarvina ] || fail "the menu entry starts $path"
  bash "$here/under_xvfb.sh" bash "$here/shows_window.sh" "$path"
  as_root dpkg -r tarvina >/dev/null
  installed=false
  [ ! -e /usr/bin/tarvina ] || fail "dpkg -r left /usr/bin/tarvina behind"
  echo "installed, started from its menu entry and removed"
fi
echo "package checked: $(basename "$deb")"
