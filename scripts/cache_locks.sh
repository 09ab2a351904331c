# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that keep something in the cache shared by runs (the
# cached Qt, qt_cache.sh; the Debian roots, debian_root.sh): the cache's folder
# and the locks that let several runs share an entry of it. An entry has
# use.lock, which every run using it holds shared while it runs, and
# build.lock, which the one run that makes or changes it holds, writing who it
# is to the file `builder` beside it for the runs that wait.

# Caches never go into the checkout.
tarvina_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarvina

# Opens PATH (made if missing) on a new file descriptor, left in $lock_fd, and
# locks it (MODE: -s shared, -x exclusive). A run that removed the folder
# meanwhile moved it away first: then the lock is taken anew on the path.
open_and_lock() {
  local path=$1 mode=$2
  while true; do
    mkdir -p "$(dirname "$path")"
    exec {lock_fd}>>"$path"
    flock "$mode" "$lock_fd"
    [ "$(stat -L -c %d:%i "/dev/fd/$lock_fd")" != "$(stat -c %d:%i "$path" 2>/dev/null)" ] || return 0
    exec {lock_fd}>&-
  done
}

# Takes the build lock open on FD for building WHAT; while another run holds
# it, says whose build this run waits for (from the file INFO) and waits. Then
# writes this run into INFO.
take_build_lock() {
  local fd=$1 what=$2 info=$3 builder= tries
  if ! flock -n -x "$fd"; then
    # The holder writes INFO just after it takes the lock; a name there whose
    # process is gone is an interrupted run's.
    for tries in $(seq 40); do
      builder=$(cat "$info" 2>/dev/null) || builder=
      [[ $builder =~ ^process\ ([0-9]+) ]] && [ -e "/proc/${BASH_REMATCH[1]}" ] && break
      builder=
      flock -n -x "$fd" && break
      sleep 0.05
    done
    if ! flock -n -x "$fd"; then
      echo "Waiting for ${builder:-another run}, which is building $what (in $(dirname "$info"))" >&2
      wait_for_build_lock "$fd" "$what" "$info" || return 1
    fi
  fi
  echo "process $$ ($(ps -o args= -p $$ | cut -c1-100)) since $(date '+%F %T')" >"$info"
}

# Waits for the build lock open on FD, saying every minute whom it still waits
# for; gives up after TARVINA_QT_WAIT_MINUTES (3 hours: a first build on two
# cores takes under one), since a builder that long is hung.
wait_for_build_lock() {
  local fd=$1 what=$2 info=$3 minutes=0 limit=${TARVINA_QT_WAIT_MINUTES:-180}
  until flock -w 60 -x "$fd"; do
    minutes=$((minutes + 1))
    if [ "$minutes" -ge "$limit" ]; then
      echo "Gave up after $minutes minutes waiting for $(cat "$info" 2>/dev/null || echo "another run"), which is building $what;" \
        "if that run is gone, remove $(dirname "$info")" >&2
      return 1
    fi
    echo "Still waiting, $minutes min, for $(cat "$info" 2>/dev/null || echo "another run"), which is building $what" >&2
  done
}

# Removes everything in FOLDER but its locks and who builds it: what an
# interrupted run left.
clear_all_but_locks() {
  find "$1" -mindepth 1 -maxdepth 1 ! -name '*.lock' ! -name builder -exec rm -rf {} +
}
