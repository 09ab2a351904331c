#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The cached Debian roots (scripts/debian_root.sh) shared by runs at once, with
# quick fake steps in place of debootstrap, apt's refresh and apt's installs,
# in a cache folder of its own: two runs asking for one root get one make, and
# the one that waits says for whom; an interrupted make is made again, not
# taken for finished; a stale root is refreshed only while no other run uses
# it; packages are installed once, into the root and not into the minimal
# root that fresh_debian_root copies. Then in_debian_root on a root that
# borrows the machine's /usr: a PID namespace of its own whose processes all
# end with it, loopback alone without --network, the binds asked for, and its
# own /dev, /tmp and /proc. Needs root (for the namespaces): skips otherwise.
#   tests/debian_root_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs flock:util-linux setsid:util-linux unshare:util-linux ip:iproute2
source_dir=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ] || ! unshare --mount --pid --fork true 2>/dev/null; then
  echo "Skipped: in_debian_root makes mount and PID namespaces, which take root" >&2
  exit 77
fi
source "$(dirname "$0")/cache_runs.sh"
[ -z "${KEEP:-}" ] || trap "" EXIT

# A run (start_run in cache_runs.sh) that asks for the suite's root with the
# PACKAGEs, then holds it while HOLD=1; the root it got is in WORK/NAME.root.
run() {
  local name=$1
  shift
  start_run "$name" '
    set -euo pipefail
    source "$1/scripts/project.sh"
    source "$1/scripts/debian_root.sh"
    # A root is a dpkg database whose packages are installed by writing them into it.
    entry() {
      printf "Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\n" "$1"
      printf "Maintainer: nobody <nobody@tarvina.invalid>\nDescription: a stand-in\n\n"
    }
    fake_make() {
      echo "$$" >>"$WORK/makes"
      [ ! -e "$1" ] || { echo "an earlier make left $1"; return 1; }
      mkdir -p "$1/usr" "$1/var/lib/dpkg"
      sleep "${MAKE_SECONDS:-3}"
      entry base-files >"$1/var/lib/dpkg/status"
    }
    fake_refresh() { echo "$$ $1" >>"$WORK/refreshes"; }
    fake_install() {
      local dir=$1 p
      shift
      for p in "$@"; do
        echo "$p" >>"$WORK/installs"
        entry "$p" >>"$dir/var/lib/dpkg/status"
      done
    }
    debian_make_step=fake_make
    debian_refresh_step=fake_refresh
    debian_install_step=fake_install
    name=$2
    shift 2
    ensure_debian_root trixie "$@"
    echo "$debian_root" >"$WORK/$name.root"
    [ -z "${FRESH:-}" ] || fresh_debian_root trixie "$FRESH"
    hold "$name"
  ' "$source_dir" "$name" "$@"
}
installed() { dpkg-query --admindir="$1/var/lib/dpkg" -W -f='${Status}' "$2" 2>/dev/null | grep -q 'ok installed'; }
entry=$work/cache/tarvina/debian-trixie

echo "== Two runs at once, an empty cache"
run first hello
run second hello
finish "$first" first
finish "$second" second
[ "$(count makes)" = 1 ] || fail "the root was made $(count makes) times, not once"
[ "$(cat "$work/first.root")" = "$(cat "$work/second.root")" ] || fail "the two runs used different roots"
[ "$(cat "$work/first.root")" = "$entry/root" ] || fail "the root is not in the cache's debian-trixie folder"
[ -f "$entry/done" ] || fail "the made root has no stamp"
grep -hE "^Waiting for process [0-9]+ \(.*\) since [0-9-]+ [0-9:]+, which is building the Debian trixie root" \
  "$work/first.log" "$work/second.log" >/dev/null ||
  { cat "$work/first.log" "$work/second.log" >&2; fail "neither run said whose make it waited for"; }
[ "$(count installs)" = 1 ] || fail "the package was installed $(count installs) times, not once"
installed "$entry/root" hello || fail "the package asked for is not in the root"
! installed "$entry/base" hello || fail "the package went into the minimal root too"

echo "== A fresh root from the minimal one, beside a run that installs more"
FRESH=$work/fresh run fresh
finish "$fresh" fresh
installed "$work/fresh" base-files || fail "the fresh root is not a copy of the minimal root"
! installed "$work/fresh" hello || fail "the fresh root has a package installed for another run"

echo "== A make interrupted, then asked for again"
rm -rf "$entry"
: >"$work/makes"
MAKE_SECONDS=60 run interrupted
making() { [ "$(count makes)" != 0 ]; }
wait_until "the make to start" making
kill -KILL -- "-$interrupted"
wait "$interrupted" 2>/dev/null || true
run again
finish "$again" again
[ "$(count makes)" = 2 ] || { cat "$work/again.log" >&2; fail "the interrupted make was taken for finished"; }
[ -f "$entry/done" ] || fail "the make after the interrupted one has no stamp"

echo "== A stale root, while another run uses it and after"
: >"$work/refreshes"
HOLD=1 run user
finish_user() { touch "$work/release-user"; finish "$user" user; }
wait_until "the first run to hold its root" test -e "$work/user.root"
touch -d '7 hours ago' "$entry/refreshed"
run beside more
finish "$beside" beside
[ "$(count refreshes)" = 0 ] || fail "the root was refreshed while another run used it"
grep -q "not refreshed: another run uses them" "$work/beside.log" || { cat "$work/beside.log" >&2; fail "no word of the refresh left out"; }
installed "$entry/root" more || fail "a package was not installed while another run used the root"
finish_user
run alone
finish "$alone" alone
[ "$(count refreshes)" = 2 ] || fail "the stale roots were refreshed $(count refreshes) times, not once each"
grep -q " $entry/base$" "$work/refreshes" && grep -q " $entry/root$" "$work/refreshes" ||
  fail "not both roots were refreshed: $(cat "$work/refreshes")"
run soon
finish "$soon" soon
[ "$(count refreshes)" = 2 ] || fail "a root refreshed a moment ago was refreshed again"

echo "== Inside a root"
source "$source_dir/scripts/project.sh"
source "$source_dir/scripts/debian_root.sh"
box=$work/box
mkdir -p "$box"/{usr,proc,dev,sys,run,tmp,etc} "$work/shared"
for d in bin sbin lib lib64; do [ -e "/$d" ] && ln -s "usr/$d" "$box/$d"; done
echo inside >"$work/shared/file"
token="$(date +%s%N)"
# A process left behind inside, by its own token, if anything outside could still see it.
left_behind() { pgrep -f "sleep 1000.$token" >/dev/null; }
output=$(in_debian_root "$box" --bind /usr:/usr --bind "$work/shared:/shared" sh -c '
  sleep "1000.$1" &
  echo "first process: $(cat /proc/1/comm)"
  echo "processes: $(cat /proc/[0-9]*/comm | sort -u | tr "\n" " ")"
  echo "interfaces: $(ls /sys/class/net | tr "\n" " ")"
  echo "loopback flags: $(cat /sys/class/net/lo/flags)"
  echo "bound: $(cat /shared/file)"
  echo "tmp: $(ls -A /tmp | wc -l) $(stat -f -c %T /tmp)"
  echo "pts: $(stat -f -c %T /dev/pts)"
  echo "outside: $(ls / | tr "\n" " ")"
' sh "$token")
echo "$output"
# Its first process is in_debian_root's shell, and it sees only what it started.
grep -qx 'first process: bash' <<<"$output" || fail "the root's first process is not in_debian_root's own"
grep -qxE 'processes: ((bash|cat|sh|sleep|sort|tr) )+' <<<"$output" || fail "the root sees processes other than its own"
grep -qx 'interfaces: lo ' <<<"$output" || fail "the root has network interfaces besides loopback"
# IFF_UP is bit 0.
flags=$(sed -n 's/^loopback flags: //p' <<<"$output")
[ $((flags & 1)) = 1 ] || fail "loopback is down inside: flags $flags"
grep -qx 'bound: inside' <<<"$output" || fail "the bound folder is not in the root"
grep -qx 'tmp: 0 tmpfs' <<<"$output" || fail "the root's /tmp is not an empty one of its own"
grep -qx 'pts: devpts' <<<"$output" || fail "the root has no /dev/pts"
sleep 0.2
! left_behind || fail "a process started inside the root outlived it"
with_network=$(in_debian_root "$box" --network --bind /usr:/usr sh -c 'ls /sys/class/net | tr "\n" " "')
[ "$with_network" = "$(ls /sys/class/net | tr '\n' ' ')" ] ||
  fail "with --network the root has interfaces '$with_network', not the machine's"
# Its process group told to end, as by Ctrl+C or a test's time-out: everything
# inside ends, a command that does not end when told and what it started in a
# session of its own included.
setsid bash -c 'source "$1/scripts/project.sh"; source "$1/scripts/debian_root.sh"
  in_debian_root "$2" --bind /usr:/usr sh -c "trap \"\" TERM; setsid sleep 1000.$3 & wait"' \
  sh "$source_dir" "$box" "$token" &
inside=$!
runs+=("$inside")
for _ in $(seq 100); do left_behind && break; sleep 0.05; done
left_behind || fail "the process inside the root did not start"
kill -TERM -- "-$inside"
wait "$inside" 2>/dev/null || true
for _ in $(seq 40); do left_behind || break; sleep 0.05; done
! left_behind || fail "a process inside the root outlived in_debian_root's end"
echo "one make for two runs, an interrupted make made again, refreshes only unused, namespaces that end whole"
