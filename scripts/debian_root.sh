# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after project.sh (by the scripts, after setup.sh, which installs
# debian_root_packages first): roots of other Debian releases (bookworm, trixie,
# sid), made by debootstrap from the archive the machine's apt uses, kept in
# the cache and refreshed from the archive when used, for building and
# testing on those releases without touching the machine's own system.
#
#   ensure_debian_root SUITE [PACKAGE...]   makes or refreshes the cached root, installs
#                                           the PACKAGEs missing in it; sets debian_root
#   fresh_debian_root SUITE DIR             a copy of the suite's minimal root in DIR,
#                                           for a build from clean
#   in_debian_root DIR [--network] [--bind HOST_PATH:ROOT_PATH]... COMMAND...
#                                           runs COMMAND as root inside the root at DIR
#
# The cache, ${XDG_CACHE_HOME:-$HOME/.cache}/tarvina/debian-SUITE/:
#   base/        the minimal root: debootstrap's buildd variant (the essential
#                packages, apt and build-essential: what Debian's own package
#                builders start from), what fresh_debian_root copies
#   root/        the minimal root plus every PACKAGE runs have asked for ($debian_root)
#   done         made last, so an interrupted make is made again, never taken for finished
#   refreshed    its time is the last apt-get update and full-upgrade of both roots
#   build.log    what the last make, refresh or install printed
#   use.lock, build.lock, builder (who makes, refreshes or installs)
#
# Every run that uses a suite's roots holds use.lock shared until it ends; one
# run at a time makes, refreshes or installs, holding build.lock. The archive
# moves on (sid daily, a stable release at its point releases), and a refresh
# fetches and unpacks every package that moved, which in sid can be minutes:
# so the roots are refreshed when a run finds them more than
# TARVINA_DEBIAN_REFRESH_HOURS (6) old, which keeps a day's runs on the same
# packages, and only while no other run uses them, as an upgrade replaces
# files under a build. Installing a missing PACKAGE only adds files, from the
# lists of the last refresh, so it is done while other runs use the root.
# Inside, apt takes no Valid-Until as expired (the archive may be a snapshot)
# and installs no recommended packages.

source "$root/scripts/cache_locks.sh"

debian_refresh_hours=${TARVINA_DEBIAN_REFRESH_HOURS:-6}

# The archive the machine's apt uses, for suite SUITE ("debian" or the
# security archive, "security"): the address of the source that serves the
# machine's own release (or its security updates).
debian_archive() {
  local kind=$1 codename release
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  release=$codename
  [ "$kind" = security ] && release=$codename-security
  apt-get indextargets --format '$(RELEASE) $(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
    awk -v r="$release" '$1 == r { print $2; exit }'
}

# What apt in a root is told: its sources (with the release's updates and
# security archive, as an installed system of it has them), no expired lists,
# no recommended packages, no questions.
write_debian_apt_config() {
  local dir=$1 suite=$2 mirror security
  mirror=$(debian_archive debian)
  security=$(debian_archive security)
  {
    echo "deb $mirror $suite main"
    if [ "$suite" != sid ]; then
      echo "deb $mirror $suite-updates main"
      [ -z "$security" ] || echo "deb $security $suite-security main"
    fi
  } >"$dir/etc/apt/sources.list"
  cat >"$dir/etc/apt/apt.conf.d/90tarvina" <<'EOF'
Acquire::Check-Valid-Until "false";
APT::Install-Recommends "false";
APT::Install-Suggests "false";
Dpkg::Options { "--force-confdef"; "--force-confold"; };
EOF
}

# Makes a minimal root of SUITE in DIR.
debootstrap_root() {
  local dir=$1 suite=$2 mirror
  mirror=$(debian_archive debian)
  [ -n "$mirror" ] || { echo "cannot tell which Debian archive the machine's apt uses" >&2; return 1; }
  debootstrap --variant=buildd "$suite" "$dir" "$mirror" &&
    write_debian_apt_config "$dir" "$suite" &&
    in_debian_root "$dir" --network apt-get -q update &&
    in_debian_root "$dir" --network apt-get -q -y full-upgrade &&
    in_debian_root "$dir" apt-get -q clean
}
# The step that makes a root; the roots' test puts a quick one in its place.
debian_make_step=debootstrap_root

# Brings the root at DIR up to date with the archive.
refresh_root() {
  local dir=$1
  in_debian_root "$dir" --network apt-get -q update &&
    in_debian_root "$dir" --network apt-get -q -y full-upgrade &&
    in_debian_root "$dir" --network apt-get -q -y autoremove --purge &&
    in_debian_root "$dir" apt-get -q clean
}
debian_refresh_step=refresh_root

# Installs the PACKAGEs into the root at DIR.
install_into_root() {
  local dir=$1
  shift
  in_debian_root "$dir" dpkg --configure -a &&
    in_debian_root "$dir" --network apt-get -q -y install "$@" &&
    in_debian_root "$dir" apt-get -q clean
}
debian_install_step=install_into_root

# The PACKAGEs not installed in the root at DIR.
missing_in_root() {
  local dir=$1 p
  shift
  for p in "$@"; do
    dpkg-query --admindir="$dir/var/lib/dpkg" -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' ||
      echo "$p"
  done
}

# Whether the suite's roots at ENTRY were last refreshed too long ago.
root_is_stale() {
  [ -z "$(find "$1/refreshed" -mmin -"$((debian_refresh_hours * 60))" 2>/dev/null)" ]
}

# Runs a step with its output in ENTRY/build.log, and shows the log's end if it fails.
logged_step() {
  local entry=$1 what=$2
  shift 2
  echo "$what (its log: $entry/build.log)"
  if ! "$@" >>"$entry/build.log" 2>&1; then
    tail -n 40 "$entry/build.log" >&2
    echo "$what failed; the whole log: $entry/build.log" >&2
    return 1
  fi
}

declare -A debian_use_fds=()

ensure_debian_root() {
  local suite=$1 entry fd missing started
  shift
  case $suite in
    bookworm | trixie | sid) ;;
    *) echo "ensure_debian_root: no root is made for '$suite' (bookworm, trixie or sid)" >&2; return 1 ;;
  esac
  entry=$tarvina_cache/debian-$suite
  debian_root=$entry/root
  if [ -f "$entry/done" ] && ! root_is_stale "$entry" &&
    [ -z "$(missing_in_root "$debian_root" "$@")" ]; then
    hold_debian_root "$suite"
    return 0
  fi
  mkdir -p "$entry"
  exec {fd}>>"$entry/build.lock"
  take_build_lock "$fd" "the Debian $suite root" "$entry/builder"
  # This run's own hold on the roots, if any, stops no refresh of its own.
  release_debian_root "$suite"
  if [ ! -f "$entry/done" ]; then
    # Nobody uses an unfinished root: waits only for runs of a moment ago that
    # still hold it while they end.
    open_and_lock "$entry/use.lock" -x
    clear_all_but_locks "$entry"
    started=$(date +%s)
    if ! logged_step "$entry" "Making a Debian $suite root in $entry (once)" \
      "$debian_make_step" "$entry/base" "$suite"; then
      exec {lock_fd}>&- {fd}>&-
      return 1
    fi
    cp -a --reflink=auto "$entry/base" "$entry/root"
    touch "$entry/refreshed" "$entry/done"
    echo "The Debian $suite root made in $(($(date +%s) - started)) s"
  elif root_is_stale "$entry"; then
    exec {lock_fd}>>"$entry/use.lock"
    if flock -n -x "$lock_fd"; then
      started=$(date +%s)
      if logged_step "$entry" "Refreshing the Debian $suite roots from the archive" \
        "$debian_refresh_step" "$entry/base" && "$debian_refresh_step" "$entry/root" >>"$entry/build.log" 2>&1; then
        touch "$entry/refreshed"
        echo "The Debian $suite roots refreshed in $(($(date +%s) - started)) s"
      else
        echo "The Debian $suite roots could not be refreshed: used as they are" >&2
      fi
    else
      echo "The Debian $suite roots are used as they are, not refreshed: another run uses them"
    fi
  else
    exec {lock_fd}>>"$entry/use.lock"
  fi
  # From here on this run uses the roots, as the others may.
  flock -s "$lock_fd"
  debian_use_fds[$suite]=$lock_fd
  mapfile -t missing < <(missing_in_root "$debian_root" "$@")
  if [ ${#missing[@]} -gt 0 ] &&
    ! logged_step "$entry" "Installing into the Debian $suite root: ${missing[*]}" \
      "$debian_install_step" "$debian_root" "${missing[@]}"; then
    exec {fd}>&-
    return 1
  fi
  exec {fd}>&-
}

# This run's shared hold on the suite's roots, kept until it ends.
hold_debian_root() {
  local suite=$1 fd
  [ -z "${debian_use_fds[$suite]:-}" ] || return 0
  open_and_lock "$tarvina_cache/debian-$suite/use.lock" -s
  debian_use_fds[$suite]=$lock_fd
}
release_debian_root() {
  local fd=${debian_use_fds[$1]:-}
  [ -z "$fd" ] || exec {fd}>&-
  unset "debian_use_fds[$1]"
}

fresh_debian_root() {
  local suite=$1 dir=$2 kept=${debian_root:-}
  ensure_debian_root "$suite" || return 1
  debian_root=$kept
  mkdir -p "$dir"
  [ -z "$(ls -A "$dir")" ] || { echo "fresh_debian_root: $dir is not empty" >&2; return 1; }
  cp -a --reflink=auto "$tarvina_cache/debian-$suite/base/." "$dir/"
}

# The namespaces: a mount namespace (with a /dev, /dev/pts, /dev/shm, /proc,
# /sys, /run and /tmp of the root's own), a PID namespace whose first process
# is the shell below, which ends everything in it when it ends, and unless
# --network a network namespace with only loopback up. The root becomes the
# namespace's root by pivot_root, not chroot, so that programs inside may make
# namespaces of their own (a chrooted process may not make a user namespace).
in_debian_root() {
  local dir=$1 network=(--net) binds=()
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --network) network=(); shift ;;
      --bind) binds+=("$2"); shift 2 ;;
      *) break ;;
    esac
  done
  [ -d "$dir/usr" ] || { echo "in_debian_root: no root in $dir" >&2; return 1; }
  dir=$(cd "$dir" && pwd -P)
  unshare --mount --uts --ipc "${network[@]}" --pid --fork --mount-proc="$dir/proc" --kill-child \
    --propagation private -- bash -c '
    set -e
    dir=$1 network=$2 nbinds=$3
    shift 3
    binds=("${@:1:$nbinds}")
    shift "$nbinds"
    [ "$network" = yes ] || ip link set lo up
    # With the /proc that unshare mounted in it.
    mount --rbind "$dir" "$dir"
    mount -t tmpfs -o mode=755,nosuid dev "$dir/dev"
    for node in null zero full random urandom tty; do
      : >"$dir/dev/$node"
      mount --bind "/dev/$node" "$dir/dev/$node"
    done
    mkdir -p "$dir/dev/pts" "$dir/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$dir/dev/pts"
    ln -s pts/ptmx "$dir/dev/ptmx"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dir/dev/shm"
    ln -s /proc/self/fd "$dir/dev/fd"
    ln -s /proc/self/fd/0 "$dir/dev/stdin"
    ln -s /proc/self/fd/1 "$dir/dev/stdout"
    ln -s /proc/self/fd/2 "$dir/dev/stderr"
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$dir/sys"
    mount -t tmpfs -o mode=755,nosuid,nodev run "$dir/run"
    mkdir -m 1777 "$dir/run/lock"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$dir/tmp"
    if [ "$network" = yes ] && [ -e /etc/resolv.conf ]; then
      [ -e "$dir/etc/resolv.conf" ] && [ ! -L "$dir/etc/resolv.conf" ] || { rm -f "$dir/etc/resolv.conf"; : >"$dir/etc/resolv.conf"; }
      mount --bind -o ro "$(readlink -f /etc/resolv.conf)" "$dir/etc/resolv.conf"
    fi
    for bind in "${binds[@]}"; do
      host=${bind%%:*} inside=${bind#*:}
      if [ -d "$host" ]; then mkdir -p "$dir$inside"; else mkdir -p "$(dirname "$dir$inside")"; : >>"$dir$inside"; fi
      mount --rbind "$host" "$dir$inside"
    done
    cd "$dir"
    pivot_root . .
    umount -l .
    cd /
    # This shell stays the first process, which reaps what ends inside and,
    # when its process group is told to end (unshare itself ignores it),
    # ends everything inside; the command runs in the background so that the
    # signal is taken at once, with the shell'"'"'s own input.
    trap '"'"'kill -KILL -1 2>/dev/null; exit 143'"'"' TERM INT HUP
    exec 3<&0
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
      TERM="${TERM:-dumb}" "$@" <&3 3<&- &
    command=$!
    exec 3<&-
    status=0
    wait "$command" || status=$?
    exit "$status"
  ' in_debian_root "$dir" "$([ ${#network[@]} -eq 0 ] && echo yes || echo no)" "${#binds[@]}" "${binds[@]}" "$@"
}
