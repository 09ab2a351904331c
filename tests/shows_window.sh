#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts PROGRAM on the current X server, waits for its window to show, then
# ends it: tests/shows_window.sh PROGRAM
set -euo pipefail
export QT_QPA_PLATFORM=xcb  # the window is looked for on X, whatever the caller asked for
"$1" & program=$!
trap 'kill "$program" 2>/dev/null; wait "$program" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  if window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) && [ -n "$window" ]; then
    echo "$1 shows its window: $(xdotool getwindowname "$window")"
    exit 0
  fi
  kill -0 "$program" 2>/dev/null || { echo "$1 ended without a window" >&2; exit 1; }
  sleep 0.05
done
echo "$1 showed no window" >&2
exit 1
