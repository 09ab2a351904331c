# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test wrappers: starts a helper program and waits until it is
# ready, by what it does (a file it writes, a name it takes on a bus, a window
# it shows), within a deadline. On failure it says what it waited for and for
# how long, and shows what the program printed.
#
#   start_and_wait WHAT SECONDS LOG CHECK... -- COMMAND...
#     starts COMMAND in the background with its output in LOG and its id in
#     $started, then waits until CHECK (a command and its arguments) succeeds;
#     fails if COMMAND ends first or SECONDS pass.
#   wait_until WHAT SECONDS PID LOG CHECK...
#     the same wait, for a program already started as PID (0: none to watch).
#   end_started
#     ends every program start_and_wait started, by its id, the last first,
#     and waits for each to end: for the caller's EXIT trap.
#
# WHAT completes "waiting for …": "the X server to give its display".
# The callers' deadlines leave a wide margin for a loaded two-core machine:
# there, with another test suite on the same two cores, the slowest helper,
# Orca, was ready within 2 s.

started_ids=()

# Microseconds since the epoch (the separator is the locale's).
now_us() { echo "${EPOCHREALTIME//[!0-9]/}"; }

# Seconds, one decimal, since a time from now_us.
seconds_since() { local us=$(($(now_us) - $1)); printf '%d.%d' $((us / 1000000)) $((us % 1000000 / 100000)); }

wait_until() {
  local what=$1 seconds=$2 pid=$3 log=$4 since status
  shift 4
  since=$(now_us)
  while ! "$@"; do
    if [ "$pid" != 0 ] && ! runs "$pid"; then
      status=0
      wait "$pid" 2>/dev/null || status=$?
      forget "$pid"
      echo "Stopped waiting for $what after $(seconds_since "$since") s: the program ended, with status $status." >&2
      show_output "$log"
      return 1
    fi
    if [ $(($(now_us) - since)) -ge $((seconds * 1000000)) ]; then
      echo "Gave up waiting for $what after $(seconds_since "$since") s (the deadline)." >&2
      show_output "$log"
      return 1
    fi
    sleep 0.05
  done
}

start_and_wait() {
  local what=$1 seconds=$2 log=$3 check=()
  shift 3
  while [ "$1" != -- ]; do check+=("$1"); shift; done
  shift
  "$@" >"$log" 2>&1 &
  started=$!
  started_ids+=("$started")
  wait_until "$what" "$seconds" "$started" "$log" "${check[@]}"
}

# Takes an ended program, waited for, off the list to end: its id is free again.
forget() {
  local i
  for i in "${!started_ids[@]}"; do [ "${started_ids[i]}" != "$1" ] || unset "started_ids[i]"; done
  started_ids=("${started_ids[@]}")
}

# Whether process ID runs, not ended (an ended child stays a zombie until waited for).
runs() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

# A program that has not ended 10 s after it was asked to is killed.
end_started() {
  local i id since
  for ((i = ${#started_ids[@]} - 1; i >= 0; i--)); do
    id=${started_ids[i]}
    kill "$id" 2>/dev/null || continue
    since=$(now_us)
    while runs "$id" && [ $(($(now_us) - since)) -lt 10000000 ]; do sleep 0.05; done
    kill -KILL "$id" 2>/dev/null || true
    wait "$id" 2>/dev/null || true
  done
  started_ids=()
}

show_output() {
  if [ -s "$1" ]; then
    echo "--- what it printed (the last 40 lines of $(basename "$1")):" >&2
    tail -n 40 "$1" >&2
    echo "---" >&2
  else
    echo "It printed nothing." >&2
  fi
}
