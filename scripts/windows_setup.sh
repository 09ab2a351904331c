#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the setup program (packaging/windows/tarvina.nsi) with Debian's NSIS:
# it installs every file of STAGE, the zip's folder, named one by one in a
# fixed order, and its uninstaller removes those alone. The files' dates are
# kept, and nothing else of the folder or the time goes in: the same files make
# the same program, wherever they lie. Run by scripts/windows.sh, and by the
# setup program's test to make it a second time.
#   scripts/windows_setup.sh STAGE ICON VERSION OUTPUT
set -euo pipefail
# makensis reads and writes relative to the script's own folder.
stage=$(cd "$1" && pwd)
icon=$(realpath "$2") version=$3 output=$(realpath "$4")
root=$(cd "$(dirname "$0")/.." && pwd)
# NSIS takes about 10 s on one core: a program made from the same inputs is kept.
inputs=$( (tar -C "$stage" --sort=name --numeric-owner -cf - . && cat "$icon" "$0" "$root/packaging/windows/tarvina.nsi" &&
  echo "$version") | sha256sum)
if [ -f "$output" ] && [ "$(cat "$output.inputs" 2>/dev/null)" = "$inputs" ]; then exit 0; fi
rm -f "$output.inputs"
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# A path inside the install folder as NSIS writes it: backslashes, $ doubled.
inside() { local path=${1//\$/\$\$}; echo "\$INSTDIR\\${path//\//\\}"; }
last=
while IFS= read -r file; do
  folder=$(dirname "$file")
  if [ "$folder" != "$last" ]; then
    if [ "$folder" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"$(inside "$folder")\""; fi
    last=$folder
  fi
  echo "File \"${stage//\$/\$\$}/${file//\$/\$\$}\""
  echo "Delete \"$(inside "$file")\"" >>"$lists/uninstall.nsh"
done < <(cd "$stage" && find . -mindepth 1 -type f -printf '%P\n' | LC_ALL=C sort) >"$lists/install.nsh"
# The folders after their files, each after those inside it.
while IFS= read -r folder; do
  echo "RMDir \"$(inside "$folder")\""
done < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) >>"$lists/uninstall.nsh"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_PARTS="$version.0" -DICON="$icon" \
  -DFILES="$lists/install.nsh" -DUNFILES="$lists/uninstall.nsh" -DOUTFILE="$output" \
  "$root/packaging/windows/tarvina.nsi"
echo "$inputs" >"$output.inputs"
