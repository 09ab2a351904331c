#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with wine set up on the given wine prefix, making the prefix
# first if it is not there, and ends that prefix's wine server afterwards, and
# wine's own background programs with it. A Windows program (.exe) runs under
# wine; any other command runs as it is, with TARVINA_WINE naming wine's loader,
# to start Windows programs itself, and TARVINA_WINESERVER its server. The exit
# status is the command's.
#   under_wine.sh PREFIX COMMAND [ARGUMENT...]
# A new prefix gets the display resolution TARVINA_WINE_DPI when that is set.
# With TARVINA_QTEST_LOG set, a Qt Test program's output goes to a file, shown
# afterwards: through a pipe, wine loses it.
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs /usr/lib/wine/wine64:wine64
export WINEPREFIX
WINEPREFIX=$(mkdir -p "$1" && cd "$1" && pwd)
shift
export WINEDEBUG=${WINEDEBUG:--all}
# Wine's stand-ins for .NET and Internet Explorer are not needed and not asked
# for; its menu builder would write menu folders and file types into the
# caller's own home. Every program takes wine's own UI Automation core, even
# where a test's stand-in lies in the prefix for the game alone
# (tst_winereader, which asks for it in the game's own overrides).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;uiautomationcore=b"
export TARVINA_WINE=/usr/lib/wine/wine64 TARVINA_WINESERVER=/usr/lib/wine/wineserver64
wineserver=$TARVINA_WINESERVER

# Waits for the prefix's wine server to end, with every program of the prefix,
# within a deadline.
wait_for_wine() {
  timeout 120 "$wineserver" -w && return 0
  echo "Gave up after 120 s waiting for the wine programs of $WINEPREFIX to end." >&2
  return 1
}

work=$(mktemp -d)
ended() {
  "$wineserver" -k 2>/dev/null || true
  wait_for_wine || true
  rm -rf "$work"
}
trap ended EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$TARVINA_WINE" wineboot -i >/dev/null 2>&1
  # A prefix of its own for a display scale: TARVINA_WINE_DPI (192 is 200 %).
  if [ -n "${TARVINA_WINE_DPI:-}" ]; then
    "$TARVINA_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TARVINA_WINE_DPI" /f >/dev/null 2>&1
  fi
  wait_for_wine
fi
# Wine links a user's Desktop, Documents, Templates and the like to the
# caller's home: what a program put there would land in it. The prefix keeps
# folders of its own instead; wine makes such links as it makes or updates a
# prefix, so they are looked for on every run.
while IFS= read -r -d '' link; do
  rm "$link" && mkdir "$link"
done < <(find "$WINEPREFIX/drive_c/users" -type l -print0)

status=0
if [[ "$1" != *.exe ]]; then
  "$@" || status=$?
  exit "$status"
fi

# Qt for Windows has no X11 platform: a caller's xcb (under_xvfb.sh) means Qt's own.
[ "${QT_QPA_PLATFORM-}" != xcb ] || unset QT_QPA_PLATFORM
# Wine keeps the host's QT_ variables from Windows programs and hands them the
# WINEQT_ ones under the QT_ name instead.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
log=()
[ -z "${TARVINA_QTEST_LOG:-}" ] || log=(-o "Z:$work/log.txt,txt")
"$TARVINA_WINE" "$@" "${log[@]}" || status=$?
[ -z "${TARVINA_QTEST_LOG:-}" ] || cat "$work/log.txt" 2>/dev/null || true
exit "$status"
