#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a real screen reader listening, on the X server in
# DISPLAY: a session bus and the accessibility bus of their own, openbox,
# speech-dispatcher whose only voice writes what it is asked to say to a file,
# and Orca with its settings as shipped. HOME and the XDG folders are private,
# so nothing of the caller's desktop is read or changed. The command finds the
# spoken lines in the file named by TARVINA_SPEECH_LOG, one utterance a line,
# and Orca's debug log in TARVINA_ORCA_LOG.
#
# All of it, the command included, runs in a PID namespace of its own (with a
# user namespace when not run as root), where Orca sees no other Orca and no
# other Orca sees it: a player's own screen reader, or another run's, is never
# touched. Ending the namespace's first process ends everything in it. Where
# no namespace can be made, the session runs as a process group of its own,
# and the test skips (status 77) while another Orca of this user runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs "${screen_reader_programs[@]}"
# Orca speaks the language of the locale, Ukrainian, as a player here hears it.
if [ "$(LC_ALL=uk_UA.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
  echo "Skipped: the locale uk_UA.UTF-8 is not installed (the scripts' ensure_locale makes it)." >&2
  exit 77
fi
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export TARVINA_SPEECH_LOG="$work/speech.log" TARVINA_ORCA_LOG="$work/orca.log"
: >"$TARVINA_SPEECH_LOG"
export LANG=uk_UA.UTF-8 LANGUAGE=uk LC_ALL=

session=
namespace=false
cleanup() {
  local status=$? first
  if [ -n "$session" ] && kill -0 "$session" 2>/dev/null; then
    if $namespace; then
      # unshare's child is the namespace's first process.
      for first in $(cat "/proc/$session/task/$session/children" 2>/dev/null); do kill -KILL "$first" 2>/dev/null; done
    else
      kill -- "-$session" 2>/dev/null
    fi
    wait "$session" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    echo "--- what was spoken" >&2
    cat "$TARVINA_SPEECH_LOG" >&2
    for log in "$work"/*.log "$work"/orca.out; do
      [ -s "$log" ] && [ "$log" != "$TARVINA_SPEECH_LOG" ] && [ "$log" != "$TARVINA_ORCA_LOG" ] || continue
      echo "--- the end of $(basename "$log")" >&2
      tail -n 20 "$log" >&2
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# There is no sound device: the voice writes, and the audio output goes nowhere.
echo default_driver=null >"$HOME/.libao"
cat >"$work/say" <<'EOF'
#!/bin/sh
# One utterance a line, as speech-dispatcher hands it over, written at once:
# speech-dispatcher ends this script when Orca cuts the utterance short (a key
# pressed meanwhile), and a line left without its end ran into the next one.
line=$(printf '%s' "$1" | tr '\n' ' ')
printf '%s\n' "$line" >>"$TARVINA_SPEECH_LOG"
EOF
chmod +x "$work/say"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "logger" "sd_generic" "logger.conf"
DefaultModule logger
DefaultLanguage "uk"
AudioOutputMethod "libao"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/logger.conf" <<EOF
# The module puts the text into a shell command, escaping single quotes only:
# in double quotes, a quote or a backquote in the text breaks the command, and
# speech-dispatcher then waits on the module for good.
GenericExecuteSynth "$work/say '\$DATA'"
GenericLanguage "uk" "uk" "utf-8"
# Each utterance whole, not cut into sentences: a mark that none of them holds.
GenericDelimiters "~"
GenericMaxChunkLength 100000
AddVoice "uk" "MALE1" "uk"
DefaultVoice "uk"
EOF

# A new /proc, so that Orca (and pgrep) see the namespace's processes only;
# when unshare ends, for whatever reason, its child is killed, and with it
# the namespace. An ordinary user needs a user namespace for it.
unshare=(unshare --pid --fork --mount-proc --kill-child)
# The namespace hides the others from Orca, not Orca from the others, and
# another Orca looks for Orcas by its user's id: run by root, the session runs
# as nobody where it can (nobody can reach the command, user namespaces are
# allowed), out of sight of root's Orcas (another run's, started with
# --replace). The command can then write only to temporary folders. The
# session's own scripts run from a copy in the session's folder, which its
# user owns, wherever the sources are: a checkout in a folder only its owner
# can enter (root's home, a mktemp -d folder) is out of nobody's reach.
mkdir "$work/session"
cp "$here/orca_session.sh" "$here/start_and_wait.sh" "$here/openbox.xml" "$work/session/"
# What nobody cannot reach of COMMAND...: its program, or an argument that
# names a file or folder; nothing when it can reach all of them.
unreachable_by_nobody() {
  local argument
  "${nobody[@]}" sh -c 'command -v "$1"' sh "$1" >/dev/null 2>&1 || { echo "$1"; return; }
  for argument in "${@:2}"; do
    [ -e "$argument" ] || continue
    if [ -d "$argument" ]; then
      "${nobody[@]}" test -r "$argument" -a -x "$argument" || { echo "$argument"; return; }
    else
      "${nobody[@]}" test -r "$argument" || { echo "$argument"; return; }
    fi
  done
}
as_nobody=()
if [ "$(id -u)" -ne 0 ]; then
  unshare+=(--map-current-user)
elif id nobody >/dev/null 2>&1; then
  nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  # The session's folder too, which is nobody's own, but inside TMPDIR.
  unreachable=$(unreachable_by_nobody "$@" "$(dirname "$work")")
  if [ -n "$unreachable" ]; then
    echo "The screen reader's session runs as root: nobody cannot reach $unreachable." >&2
  elif ! "${nobody[@]}" "${unshare[@]}" --map-current-user true 2>/dev/null; then
    echo "The screen reader's session runs as root: nobody cannot make a user namespace here." >&2
  else
    as_nobody=("${nobody[@]}")
    unshare+=(--map-current-user)
    chown -R "$(id -u nobody):$(id -g nobody)" "$work"
  fi
fi
if "${as_nobody[@]}" "${unshare[@]}" true 2>"$work/unshare.log"; then
  namespace=true
  "${as_nobody[@]}" "${unshare[@]}" bash "$work/session/orca_session.sh" "$work" "$@" &
else
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "Skipped: no private PID namespace can be made here ($(head -n 1 "$work/unshare.log")), and another" \
      "Orca of this user is running, which a second Orca would have to replace." >&2
    exit 77
  fi
  echo "No private PID namespace can be made here ($(head -n 1 "$work/unshare.log")):" \
    "the screen reader runs beside the caller's processes." >&2
  setsid bash "$work/session/orca_session.sh" "$work" "$@" &
fi
session=$!
status=0
wait "$session" || status=$?
session=
exit "$status"
