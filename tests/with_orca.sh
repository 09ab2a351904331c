#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a real screen reader listening, on the X server in
# DISPLAY: a session bus and the accessibility bus of their own, openbox,
# speech-dispatcher whose only voice writes what it is asked to say to a file,
# and Orca with its settings as shipped. HOME and the XDG folders are private,
# so nothing of the caller's desktop is read or changed. The command finds the
# spoken lines in the file named by TARVINA_SPEECH_LOG, one utterance a line,
# and Orca's debug log in TARVINA_ORCA_LOG. Everything started here runs in a
# process group of its own, which is ended by its id afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export TARVINA_SPEECH_LOG="$work/speech.log" TARVINA_ORCA_LOG="$work/orca.log"
: >"$TARVINA_SPEECH_LOG"
export LANG=uk_UA.UTF-8 LANGUAGE=uk LC_ALL=

# There is no sound device: the voice writes, and the audio output goes nowhere.
echo default_driver=null >"$HOME/.libao"
cat >"$work/say" <<'EOF'
#!/bin/sh
# One utterance a line, as speech-dispatcher hands it over.
printf '%s\n' "$1" | tr '\n' ' ' >>"$TARVINA_SPEECH_LOG"
echo >>"$TARVINA_SPEECH_LOG"
EOF
chmod +x "$work/say"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "logger" "sd_generic" "logger.conf"
DefaultModule logger
DefaultLanguage "uk"
AudioOutputMethod "libao"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/logger.conf" <<EOF
GenericExecuteSynth "$work/say \"\$DATA\""
GenericLanguage "uk" "uk" "utf-8"
# Each utterance whole, not cut into sentences: a mark that none of them holds.
GenericDelimiters "~"
GenericMaxChunkLength 100000
AddVoice "uk" "MALE1" "uk"
DefaultVoice "uk"
EOF

cleanup() {
  local status=$?
  if [ -n "${group:-}" ]; then
    kill -- "-$group" 2>/dev/null || true
    wait "$group" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then
    echo "--- what was spoken" >&2
    cat "$TARVINA_SPEECH_LOG" >&2
    echo "--- the helpers' output" >&2
    tail -n 40 "$work/helpers.log" >&2
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# The helpers, in a group of their own whose id is the first one's.
setsid bash -c '
  set -u
  exec >"$1/helpers.log" 2>&1
  dbus-daemon --session --nofork --print-address=3 3>"$1/bus" &
  for _ in $(seq 200); do [ -s "$1/bus" ] && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$1/bus")
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  openbox --config-file "$2/openbox.xml" &
  speech-dispatcher -s -t 0 -C "$XDG_CONFIG_HOME/speech-dispatcher" &
  orca --replace --debug-file="$TARVINA_ORCA_LOG" &
  echo ready >"$1/started"
  wait
' bash "$work" "$here" &
group=$!
for _ in $(seq 400); do [ -s "$work/started" ] && break; sleep 0.05; done
[ -s "$work/started" ] || { echo "the helpers did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
