#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server of its own (1024 × 768 unless XVFB_SCREEN
# says otherwise, as WIDTHxHEIGHTxDEPTH), with no session bus, and ends
# the server by its process id afterwards. Qt programs started by the command
# use that server as it is, whatever platform, scale, font resolution or style
# the caller exported: a command that wants a scale sets it itself.
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs Xvfb:xvfb
source "$(dirname "$0")/start_and_wait.sh"
work=$(mktemp -d)
trap 'end_started; rm -rf "$work"' EXIT
# The server picks a free display itself and writes its number to fd 3.
exec 3>"$work/display"
start_and_wait "the X server to give its display number" 30 "$work/xvfb.log" test -s "$work/display" -- \
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset
exec 3>&-
export DISPLAY=":$(head -n 1 "$work/display")"
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export XDG_RUNTIME_DIR="$work"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE
"$@"
