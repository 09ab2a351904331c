#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under the openbox window manager, on the X server in DISPLAY,
# with the configuration beside this script; ends openbox by its process id
# afterwards. The command waits for openbox to take over itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
# openbox keeps its session state under the caller's home unless told otherwise.
XDG_CONFIG_HOME="$state" XDG_CACHE_HOME="$state" XDG_DATA_HOME="$state" \
  openbox --config-file "$here/openbox.xml" >"$state/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true; rm -rf "$state"' EXIT
"$@" || { status=$?; cat "$state/openbox.log" >&2; exit "$status"; }
