#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under the openbox window manager, on the X server in DISPLAY,
# with the configuration beside this script; ends openbox by its process id
# afterwards. The command starts once openbox is ready.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs openbox
source "$here/start_and_wait.sh"
state=$(mktemp -d)
trap 'end_started; rm -rf "$state"' EXIT
# openbox keeps its session state under the caller's home unless told otherwise.
# It claims the screen before it is ready to manage windows, and a window mapped
# in between is never shown; the --startup command runs once it is ready. On a
# machine's first run, with no font cache yet, that gap is widest.
start_and_wait "openbox to run its start-up command" 60 "$state/openbox.log" test -e "$state/ready" -- \
  env XDG_CONFIG_HOME="$state" XDG_CACHE_HOME="$state" XDG_DATA_HOME="$state" openbox --config-file "$here/openbox.xml" --startup "touch $state/ready"
"$@" || { status=$?; show_output "$state/openbox.log"; exit "$status"; }
