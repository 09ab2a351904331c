#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen-reader test keeps to itself. Beside a player's Orca (a stand-in: a
# process named orca of this user, which is what another Orca looks for): where
# no private PID namespace can be made, the test skips and leaves it alone; and
# two runs of the test at once both pass, and the player's Orca still runs
# after them.
#   tests/screenreader_alongside_test.sh TST_SCREENREADER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs "${screen_reader_programs[@]}"
test_program=$1
work=$(mktemp -d)
player=
runs=()
watcher=
cleanup() {
  local run
  [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
  for run in "${runs[@]}"; do kill "$run" 2>/dev/null || true; done
  [ -z "$player" ] || kill "$player" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stand-in is named orca by its program file's name, as `pgrep -x orca` sees it.
mkdir "$work/player"
cp "$(command -v sleep)" "$work/player/orca"
"$work/player/orca" infinity &
player=$!

# Whether process ID descends from this script.
ours() {
  local id=$1
  while [ "$id" -gt 1 ]; do
    [ "$id" != $$ ] || return 0
    id=$(awk '/^PPid:/ {print $2}' "/proc/$id/status" 2>/dev/null) || return 1
  done
  return 1
}
# An Orca started with --replace by someone else (an older checkout's scripts,
# say) ends every Orca of this user, the stand-in too: the watcher notes any
# that runs meanwhile, so that the stand-in's end is put down to it, not to
# the test, and the test skips, since it cannot tell.
watch_others() {
  local id
  while true; do
    for id in $(pgrep -u "$(id -u)" -x orca); do
      tr '\0' ' ' <"/proc/$id/cmdline" 2>/dev/null | grep -q -- ' --replace' && ! ours "$id" &&
        echo "$id $(tr '\0' ' ' <"/proc/$id/cmdline" 2>/dev/null)" >>"$work/others"
    done
    sleep 0.2
  done
}
player_ended() {
  if [ -s "$work/others" ]; then
    echo "Skipped: the player's Orca was ended while another Orca started with --replace, not by this test," \
      "ran: $(sort -u "$work/others" | head -n 1)" >&2
    exit 77
  fi
  fail "$1"
}
watch_others &
watcher=$!

# Without a namespace: unshare fails, as where user namespaces are not allowed.
mkdir "$work/no-namespace"
printf '#!/bin/sh\necho "unshare: not allowed here" >&2\nexit 1\n' >"$work/no-namespace/unshare"
chmod +x "$work/no-namespace/unshare"
status=0
PATH="$work/no-namespace:$PATH" bash "$here/with_orca.sh" touch "$work/ran" >"$work/skip.log" 2>&1 || status=$?
[ "$status" -eq 77 ] || { cat "$work/skip.log" >&2; fail "without a namespace, beside another Orca, the status was $status, not 77 (skipped)"; }
[ ! -e "$work/ran" ] || fail "without a namespace, beside another Orca, the command ran"
grep -q "another Orca" "$work/skip.log" || { cat "$work/skip.log" >&2; fail "the skip does not say why"; }
kill -0 "$player" 2>/dev/null || player_ended "the player's Orca was ended where no namespace could be made"
echo "without a namespace, beside another Orca, the test skips: $(grep -m 1 Skipped "$work/skip.log")"

# Where a namespace can be made, the runs must not skip.
namespace=(unshare --pid --fork --mount-proc)
[ "$(id -u)" -eq 0 ] || namespace+=(--map-current-user)
can_skip=true
! "${namespace[@]}" true 2>/dev/null || can_skip=false

for run in 1 2; do
  bash "$here/under_xvfb.sh" bash "$here/with_orca.sh" "$test_program" >"$work/run$run.log" 2>&1 &
  runs+=($!)
done
failed=()
for run in 1 2; do
  status=0
  wait "${runs[run - 1]}" || status=$?
  if [ "$status" -eq 77 ] && $can_skip; then
    echo "Skipped: the screen-reader test skips here: $(grep -m 1 Skipped "$work/run$run.log")" >&2
    exit 77
  elif [ "$status" -ne 0 ]; then
    echo "--- run $run ended with status $status:" >&2
    grep -E "FAIL|Gave up|Stopped waiting|Orca ended|Orca saw|Skipped" "$work/run$run.log" >&2 || true
    tail -n 30 "$work/run$run.log" >&2
    failed+=("$run")
  fi
done
runs=()
kill -0 "$player" 2>/dev/null || player_ended "the player's Orca was ended while the screen-reader test ran"
[ ${#failed[@]} -eq 0 ] || fail "of two screen-reader runs at once, run ${failed[*]} failed"
echo "two screen-reader runs at once passed, and the player's Orca still runs"

