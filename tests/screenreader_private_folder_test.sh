#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen reader's session started from a folder that only its owner can
# enter, as a checkout in root's home or in a mktemp -d folder is: the test
# scripts copied there, with a command there, with a script there run by a
# program anyone can run (as the browser test runs node), and with a command
# anyone can run. Each must bring Orca up and run the command. Under root, the
# session runs as nobody, who cannot read the copied scripts or the private
# command: its own scripts must run from a copy of its own, and a command or
# an argument out of nobody's reach keeps the session as root.
#   tests/screenreader_private_folder_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs "${screen_reader_programs[@]}"
private=$(mktemp -d)
trap 'rm -rf "$private"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
chmod 700 "$private"
mkdir "$private/tests"
cp "$here"/{needs.sh,start_and_wait.sh,under_xvfb.sh,with_orca.sh,orca_session.sh,openbox.xml} "$private/tests/"
# The command, in the private folder: it heard Orca speak before it started,
# and says which user it ran as. Its own file is out of nobody's reach, so
# it writes to the session's folder, which the session's user owns.
cat >"$private/tests/heard.sh" <<'SCRIPT'
#!/bin/sh
[ -s "$TARVINA_SPEECH_LOG" ] || { echo "nothing was spoken before the command started" >&2; exit 1; }
echo "ran as $(id -un), Orca had said: $(head -n 1 "$TARVINA_SPEECH_LOG")"
SCRIPT
chmod +x "$private/tests/heard.sh"

run() {
  local name=$1 status=0
  shift
  bash "$private/tests/under_xvfb.sh" bash "$private/tests/with_orca.sh" "$@" >"$private/$name.log" 2>&1 || status=$?
  if [ "$status" -eq 77 ]; then
    cat "$private/$name.log" >&2
    exit 77
  fi
  [ "$status" -eq 0 ] || { cat "$private/$name.log" >&2; fail "the session with $name, from a private folder, ended with status $status"; }
}

# A session with NAME's command out of nobody's reach, WHAT it is: under root it
# runs as root, and says why.
expect_root_for() {
  local name=$1 what=$2 log=$private/$1.log
  grep -q "^ran as " "$log" || { cat "$log" >&2; fail "the private $what did not run"; }
  if [ "$(id -u)" -eq 0 ]; then
    grep -q "^ran as root," "$log" && grep -q "nobody cannot reach $private/tests/heard.sh" "$log" ||
      { cat "$log" >&2; fail "the session did not run as root, saying why, for a $what nobody cannot reach"; }
  fi
  echo "from a private folder, with a $what there: $(grep -m 1 '^ran as ' "$log")"
}

# A command in the private folder.
run private-command "$private/tests/heard.sh"
expect_root_for private-command command

# A program anyone can run with a script in the private folder, as the browser
# test runs node with its script: the same.
run private-script sh "$private/tests/heard.sh"
expect_root_for private-script script

# A command every user can run: under root, the session runs as nobody,
# where user namespaces allow it, from its copy of the private scripts.
run public-command sh -c 'echo "ran as $(id -un), Orca had said: $(head -n 1 "$TARVINA_SPEECH_LOG")"'
grep -q "^ran as " "$private/public-command.log" || { cat "$private/public-command.log" >&2; fail "the command did not run"; }
nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
if [ "$(id -u)" -eq 0 ] && "${nobody[@]}" unshare --pid --fork --mount-proc --kill-child --map-current-user true 2>/dev/null; then
  grep -q "^ran as nobody," "$private/public-command.log" ||
    { cat "$private/public-command.log" >&2; fail "under root, the session with a public command did not run as nobody"; }
fi
echo "from a private folder, with a public command: $(grep -m 1 '^ran as ' "$private/public-command.log")"
