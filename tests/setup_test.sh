#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The setup program as a Windows player meets it, under wine (tests/under_wine.sh)
# on an X server of the test's own (tests/under_xvfb.sh): it speaks
# Ukrainian on a Ukrainian system and English elsewhere; a silent install (/S)
# ends with status 0 and puts every file of the zip's folder into the user's
# own programs folder, the shortcut «Тарвіна» into the Start menu and the entry
# among the installed apps; the game starts from the shortcut; the silent
# uninstall takes all of it away again. A second setup program made from a copy
# of the same files in another folder is the same byte for byte.
#   tests/setup_test.sh SETUP.EXE STAGE ICON VERSION
# STAGE is the zip's folder, whose files the setup program carries; ICON the cup.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$1 stage=$2 icon=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$setup" ] && [ -d "$stage" ] || fail "no $setup or $stage: scripts/windows.sh makes them"
wait_for_wine() { timeout 120 "$TARVINA_WINESERVER" -w || fail "the wine programs did not end within 120 s"; }
# Waits up to a minute for a shown window named NAME and prints its id.
window_named() { timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

user=$(id -un)
home_folder="$WINEPREFIX/drive_c/users/$user"
installed="$home_folder/AppData/Local/Programs/Tarvina"
installed_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Tarvina"
shortcut="$home_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Тарвіна.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvina'
# The prefix's user folders are its own, not links into the caller's home.
links=$(find "$WINEPREFIX/drive_c/users" -type l)
[ -z "$links" ] || fail "links out of the prefix: $links"
# What a run stopped half-way left in the prefix.
rm -rf "$installed" "$shortcut"
"$TARVINA_WINE" reg delete "$key" /f >/dev/null 2>&1 || true

echo "== Made again from a copy of its files in another folder"
copy="$work/інша тека/$(basename "$stage")"
mkdir -p "$copy"
cp -a "$stage/." "$copy/"
bash "$here/../scripts/windows_setup.sh" "$copy" "$icon" "$version" "$work/again.exe"
cmp "$setup" "$work/again.exe" || fail "two setup programs made from the same files differ"

echo "== Its language: the system's, Ukrainian or English, and English for any other"
for case in "uk_UA.UTF-8 Тарвіна Встановлення" "C.UTF-8 Tarvina Setup" "de_DE.UTF-8 Tarvina Setup"; do
  read -r locale caption <<<"$case"
  LC_ALL=$locale "$TARVINA_WINE" "$setup" &
  pid=$!
  window=$(window_named "^$caption")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ -n "$window" ] || fail "no setup window named \"$caption\" under $locale"
done
"$TARVINA_WINESERVER" -k
wait_for_wine

echo "== A silent install"
"$TARVINA_WINE" "$setup" /S || fail "the silent install ended with status $?"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller in $installed"
diff -r --exclude=uninstall.exe "$stage" "$installed" >&2 || fail "the installed files are not the zip's"
[ -f "$shortcut" ] || fail "no shortcut in the Start menu"
# The shortcut's target (its link information's local path), its icon and its
# working folder (among its texts, each after a character of its length).
strings "$shortcut" | grep -qxF "$installed_windows\\tarvina.exe" &&
  strings -e l "$shortcut" | grep -qx ".${installed_windows//\\/\\\\}\\\\tarvina.exe" &&
  strings -e l "$shortcut" | grep -qx ".${installed_windows//\\/\\\\}" ||
  { strings -a -e S "$shortcut" >&2; fail "the shortcut does not start and show the installed game in its folder"; }
"$TARVINA_WINE" reg export "$key" "Z:$work/entry.reg" /y >/dev/null || fail "no uninstall entry under $key"
iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | grep '^"' | grep -v '^"EstimatedSize"' >"$work/entry"
size=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | sed -n 's/^"EstimatedSize"=dword:\(.*\)/\1/p')
escaped=${installed_windows//\\/\\\\}
diff - "$work/entry" >&2 <<EOF || fail "the uninstall entry is not as it should be"
"DisplayIcon"="$escaped\\\\tarvina.exe,0"
"DisplayName"="Тарвіна"
"DisplayVersion"="$version"
"InstallLocation"="$escaped"
"NoModify"=dword:00000001
"NoRepair"=dword:00000001
"Publisher"="The Tarvina developers"
"QuietUninstallString"="\\"$escaped\\\\uninstall.exe\\" /S"
"UninstallString"="\\"$escaped\\\\uninstall.exe\\""
EOF
# In kilobytes: what the folder holds, within a kilobyte a file.
files=$(find "$installed" -type f | wc -l)
bytes=$(find "$installed" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
[ -n "$size" ] && [ $((16#$size)) -ge $((bytes / 1024)) ] && [ $((16#$size)) -le $((bytes / 1024 + files)) ] ||
  fail "EstimatedSize is ${size:-missing}, for $bytes bytes in $files files"

echo "== The game, started from the shortcut"
LC_ALL=C.UTF-8 "$TARVINA_WINE" start /unix "$shortcut" || fail "the shortcut did not start"
window=$(window_named 'Гра "Тарвіна"')
[ -n "$window" ] || fail "no game window within a minute"
started=$(tr '\0' '\n' <"/proc/$(xdotool getwindowpid "$window")/cmdline" | head -n 1)
[ "$started" = "$installed_windows\\tarvina.exe" ] || fail "the window is of $started"
"$TARVINA_WINESERVER" -k
wait_for_wine

echo "== A silent uninstall"
"$TARVINA_WINE" "$installed/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
# The uninstaller hands its work to a copy of itself and ends: the copy's end
# is the end of the uninstall.
wait_for_wine
[ ! -e "$installed" ] || { find "$installed" >&2; fail "the installed files are still there"; }
[ ! -e "$shortcut" ] || fail "the shortcut is still there"
if "$TARVINA_WINE" reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is still there"; fi
echo "Installed, started and uninstalled"
