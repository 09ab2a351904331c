#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen reader's session, started by tests/with_orca.sh as the first
# process of a PID namespace of its own: a session bus and the accessibility
# bus, openbox, speech-dispatcher and Orca, each started once the one before is
# ready, then the command. When this script ends, the namespace ends, and
# everything in it; while it runs, it reaps what ends in it (bash waits for
# every child, orphans included), so that no ended Orca lingers as a zombie,
# which a new Orca would take for another one running.
#   tests/orca_session.sh WORK COMMAND...   (WORK: with_orca.sh's folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/start_and_wait.sh"
work=$1
shift
session_started=$(now_us)
# Where no namespace could be made, this is not its first process, and it
# ends what it started itself.
[ $$ -eq 1 ] || trap end_started EXIT

# The session bus, which writes its address when it listens.
exec 3>"$work/bus"
start_and_wait "the session bus to give its address" 60 "$work/dbus.log" test -s "$work/bus" -- \
  dbus-daemon --session --nofork --print-address=3
exec 3>&-
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

# The accessibility bus, whose address its launcher hands out on the session bus.
a11y=
a11y_bus_answers() {
  a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    2>/dev/null | tr -d ' ') && [ -n "$a11y" ] &&
    dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId >/dev/null 2>&1
}
start_and_wait "the accessibility bus to answer" 60 "$work/atspi.log" a11y_bus_answers -- \
  /usr/libexec/at-spi-bus-launcher --launch-immediately

start_and_wait "openbox to run its start-up command" 60 "$work/openbox.log" test -e "$work/openbox-ready" -- \
  openbox --config-file "$here/openbox.xml" --startup "touch $work/openbox-ready"

# Orca connects to speech-dispatcher's socket; were it not there yet, Orca's
# speech library would start another speech-dispatcher, without our voice.
start_and_wait "speech-dispatcher to open its socket" 60 "$work/speechd.log" \
  test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" -- \
  speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher"

# Orca is ready once it listens for focus changes on the accessibility bus and
# has said its first words ("screen reader on"), which come after.
orca_listens() {
  local events
  events=$(dbus-send --bus="$a11y" --print-reply --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
    org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null) && [[ $events == *'"Object:StateChanged:Focused"'* ]]
}
# Orca itself refuses to start while it sees another Orca of this user; it
# never replaces one. In the namespace there is none to see.
another_orca() { pgrep -u "$(id -u)" -x orca | grep -vx "$orca" >/dev/null; }
orca=0
if ! start_and_wait "Orca to listen on the accessibility bus" 120 "$work/orca.out" orca_listens -- \
  orca --debug-file="$TARVINA_ORCA_LOG"; then
  orca=$started
  if another_orca && [ $$ -ne 1 ]; then
    echo "Skipped: Orca did not start beside another Orca of this user, which is left alone." >&2
    exit 77
  elif another_orca; then
    echo "Orca saw another Orca inside its own PID namespace: $(pgrep -a -u "$(id -u)" -x orca)" >&2
  fi
  exit 1
fi
orca=$started
wait_until "Orca's first words" 60 "$orca" "$work/orca.out" test -s "$TARVINA_SPEECH_LOG"
echo "Orca listens and has spoken, $(seconds_since "$session_started") s after the session started." >&2

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
# The namespace hides other processes from Orca, not Orca from processes
# outside it: an Orca started there with --replace can still end this one.
if ! runs "$orca"; then
  orca_status=0
  wait "$orca" 2>/dev/null || orca_status=$?
  echo "Orca ended while the command ran, with status $orca_status$( [ "$orca_status" -ne 137 ] ||
    echo ": killed, as by an Orca started with --replace outside the namespace")." >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
