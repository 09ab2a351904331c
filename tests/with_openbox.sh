#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under the openbox window manager, on the X server in DISPLAY,
# with the configuration beside this script; ends openbox by its process id
# afterwards. The command starts once openbox is ready.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
# openbox keeps its session state under the caller's home unless told otherwise.
# It claims the screen before it is ready to manage windows, and a window mapped
# in between is never shown; the --startup command runs once it is ready. On a
# machine's first run, with no font cache yet, that gap is widest.
XDG_CONFIG_HOME="$state" XDG_CACHE_HOME="$state" XDG_DATA_HOME="$state" \
  openbox --config-file "$here/openbox.xml" --startup "touch $state/ready" >"$state/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true; rm -rf "$state"' EXIT
for _ in $(seq 600); do
  [ -e "$state/ready" ] && break
  kill -0 "$wm" 2>/dev/null || { cat "$state/openbox.log" >&2; exit 1; }
  sleep 0.1
done
[ -e "$state/ready" ] || { echo "openbox did not finish starting within a minute" >&2; cat "$state/openbox.log" >&2; exit 1; }
"$@" || { status=$?; cat "$state/openbox.log" >&2; exit "$status"; }
