#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts PROGRAM on the current X server, waits for its window to show, then
# ends it: tests/shows_window.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs xdotool
source "$(dirname "$0")/start_and_wait.sh"
work=$(mktemp -d)
trap 'end_started; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb  # the window is looked for on X, whatever the caller asked for
window=
shown() {
  window=$(xdotool search --onlyvisible --pid "$started" 2>/dev/null | head -n 1) && [ -n "$window" ]
}
start_and_wait "$1 to show its window" 60 "$work/output.log" shown -- "$1"
echo "$1 shows its window: $(xdotool getwindowname "$window")"
