# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of what runs share in the cache (qt_cache_test.sh,
# debian_root_test.sh): a work folder of the test's own, its runs each in a
# process group of its own, ended by the group's id when the test ends, and
# the waits on them, each with a deadline.

work=$(mktemp -d)
runs=()
cleanup() {
  local run
  for run in "${runs[@]}"; do kill -KILL -- "-$run" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CACHE_HOME=$work/cache WORK=$work

# Starts the bash script SCRIPT with ARGUMENTS in a process group of its own, in
# the background, what it prints going to WORK/NAME.log; its id, the group's, is
# left in $NAME and among the runs the test ends. In SCRIPT, `hold NAME` waits,
# at most five minutes should the test stop first, until WORK/release-NAME
# appears, when HOLD=1.
start_run() {
  local name=$1 script=$2
  shift 2
  setsid bash -c '
    hold() {
      [ "${HOLD:-0}" = 0 ] || for _ in $(seq 3000); do [ ! -e "$WORK/release-$1" ] || break; sleep 0.1; done
    }
    '"$script" run "$@" >"$work/$name.log" 2>&1 &
  runs+=($!)
  eval "$name=$!"
}

# How many lines WORK/FILE has, or 0.
count() { [ -f "$work/$1" ] && wc -l <"$work/$1" || echo 0; }

# Waits for the run with id ID, named NAME, and fails the test, with what it
# printed, if it failed.
finish() {
  local status=0
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || { cat "$work/$2.log" >&2; fail "run $2 failed"; }
}

# Waits up to a minute for WHAT: until COMMAND succeeds, or fails the test.
wait_until() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited a minute for $what"
    sleep 0.1
  done
}
