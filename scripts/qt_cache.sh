# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build Qt for another platform (after setup.sh):
# one recipe for a cached Qt, built from Debian's qt6-base source of the very
# version the machine's Qt host tools are, fetched through an apt source list
# of our own so that the machine's apt configuration is left as it is.
# qt_windows.sh and qt_wasm.sh hold what differs: configure arguments,
# toolchain, what is made before the build and copied after it.
#
# The cache, ${XDG_CACHE_HOME:-$HOME/.cache}/tarvina:
#   source/qt6-base-VERSION/        Debian's source, src/ unpacked, once for each version
#   qt-PLATFORM-KEY/                one Qt for one recipe: KEY hashes the host tools' version
#     qt/                           and everything the build runs (the configure arguments,
#     done                          the steps, the toolchain's files); `done` is made last,
#     build.log                     so an interrupted build is never taken for finished
#     use.lock, build.lock, builder (who builds it)
#
# Several runs may share the cache. Every run that uses a Qt holds a shared
# lock on its use.lock for as long as the script runs; one run at a time
# builds it, holding build.lock, and writes who it is to `builder`, which a
# run waiting for it shows. Builds of other recipes are removed only when no
# run holds their use.lock. The source's folder has a lock of its own.

source "$root/scripts/cache_locks.sh"
# Built Qt never goes into the checkout.
qt_cache=$tarvina_cache

# How a cross build of Qt, or of the game against one, finds Debian's host tools.
qt_host_arguments=(-DQT_HOST_PATH=/usr "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(gcc -print-multiarch)/cmake")

# The Debian version of the host tools, e.g. 6.4.2+dfsg-10.
qt_host_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || dpkg-query -W -f='${Version}' qt6-base-dev
}

# Qt's own version of the host tools, e.g. 6.4.2.
qt_host_upstream_version() {
  local version
  version=$(qt_host_version)
  version=${version#*:}
  echo "${version%%+*}" | sed 's/-.*//'
}

# The source's own Qt version must be the host tools'.
check_qt_source() {
  local found
  found=$(sed -n 's/^ *set(QT_REPO_MODULE_VERSION "\(.*\)")$/\1/p' "$1/.cmake.conf")
  if [ "$found" != "$(qt_host_upstream_version)" ]; then
    echo "The Qt source is version ${found:-unknown} but the host tools are $(qt_host_upstream_version)" >&2
    return 1
  fi
}

# Fetches Debian's source of the host tools' version into DIR/src.
fetch_debian_qt_source() {
  local dir=$1 version=$2 apt_dir=$1/apt lines
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$dir/download" || return 1
  # The archives and suites the installed host tools came from, as deb-src lines.
  lines=$(apt-cache policy qt6-base-dev | awk '
    $1 == "***" { mine = 1; next }
    /^     [^ ]/ { mine = 0 }
    mine && $2 ~ /^https?:/ { split($3, s, "/"); print "deb-src " $2 " " s[1] " " s[2] }' | sort -u)
  if [ -z "$lines" ]; then
    echo "cannot tell which archive qt6-base-dev $version came from" >&2
    return 1
  fi
  echo "$lines" >"$apt_dir/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
  echo "Fetching Debian's qt6-base $version source" >&2
  apt-get -q "${options[@]}" update >&2 || return 1
  (cd "$dir/download" && apt-get -q "${options[@]}" source --download-only "qt6-base=$version" >&2) || {
    echo "Debian's archive no longer has the qt6-base $version source that matches the host tools;" \
      "upgrade qt6-base-dev to the archive's version and run again" >&2
    return 1
  }
  dpkg-source -x "$dir/download"/qt6-base_*.dsc "$dir/src" >&2
}
# The step that fetches the source; the cache's test puts a quick one in its place.
qt_fetch_step=fetch_debian_qt_source

# Sets qt_source to the folder holding the unpacked source; fetches it once.
fetch_qt_source() {
  local version dir fd
  version=$(qt_host_version)
  [ -n "$version" ] || { echo "qt6-base-dev is not installed: no Qt host tools to match" >&2; return 1; }
  dir="$qt_cache/source/qt6-base-$version"
  qt_source=$dir/src
  if [ ! -f "$dir/unpacked" ]; then
    mkdir -p "$dir"
    exec {fd}>>"$dir/fetch.lock"
    take_build_lock "$fd" "Qt's source" "$dir/builder" || { exec {fd}>&-; return 1; }
    if [ ! -f "$dir/unpacked" ]; then
      clear_all_but_locks "$dir"
      "$qt_fetch_step" "$dir" "$version" || { exec {fd}>&-; return 1; }
      check_qt_source "$qt_source" || { exec {fd}>&-; return 1; }
      touch "$dir/unpacked"
    fi
    exec {fd}>&-
  fi
  check_qt_source "$qt_source"
}

# Configures, builds and installs Qt from SOURCE in BUILD into PREFIX, with the
# given configure arguments besides what every cached Qt has: static, Release,
# no examples, tests or benchmarks. TARVINA_QT_JOBS limits the parallel jobs.
build_qt_with_cmake() {
  local src=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_host_arguments[@]}" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF "$@" &&
    cmake --build "$build" --parallel "${TARVINA_QT_JOBS:-$(nproc)}" &&
    cmake --install "$build"
}
# The step that builds; the cache's test puts a quick one in its place.
qt_build_step=build_qt_with_cmake

# ensure_cached_qt PLATFORM [--before FUNCTION] [--after FUNCTION] [KEY_FILE...] -- CONFIGURE_ARGUMENT...
# Makes sure this recipe's Qt for PLATFORM is in the cache, building it once,
# and sets qt_entry to its folder and qt_prefix to the installed Qt in it.
# FUNCTION before is called with the entry's folder before the build, after
# with the source's folder and the entry's after the install. KEY_FILEs are
# what the build reads besides (a toolchain file, the compiler's version).
# The run keeps its shared lock on the entry until it ends; then the builds
# of the platform's other recipes that no run holds are removed.
ensure_cached_qt() {
  local platform=$1 before=: after=: files=() key fd started argument
  shift
  while [ "$1" != -- ]; do
    case $1 in
      --before) before=$2; shift ;;
      --after) after=$2; shift ;;
      *) files+=("$1") ;;
    esac
    shift
  done
  shift
  key=$({
    qt_host_version
    declare -f "$qt_build_step"
    [ "$before" = : ] || declare -f "$before"
    [ "$after" = : ] || declare -f "$after"
    # The sources' own files count by their contents (KEY_FILEs), not their folder.
    for argument in "$@"; do echo "${argument//"$root/"/}"; done
    [ ${#files[@]} -eq 0 ] || cat "${files[@]}"
  } | sha256sum | cut -c1-16)
  qt_entry=$qt_cache/qt-$platform-$key
  qt_prefix=$qt_entry/qt
  open_and_lock "$qt_entry/use.lock" -s
  qt_use_fd=$lock_fd
  if [ ! -f "$qt_entry/done" ]; then
    exec {fd}>>"$qt_entry/build.lock"
    take_build_lock "$fd" "Qt for $platform" "$qt_entry/builder" || { exec {fd}>&-; return 1; }
    if [ ! -f "$qt_entry/done" ]; then
      clear_all_but_locks "$qt_entry"
      fetch_qt_source || { exec {fd}>&-; return 1; }
      started=$(date +%s)
      echo "Building Qt $(qt_host_upstream_version) for $platform in $qt_entry (once for this recipe;" \
        "its log: $qt_entry/build.log)"
      if ! { "$before" "$qt_entry" && "$qt_build_step" "$qt_source" "$qt_entry/build" "$qt_prefix" "$@" &&
        "$after" "$qt_source" "$qt_entry"; } >"$qt_entry/build.log" 2>&1; then
        tail -n 40 "$qt_entry/build.log" >&2
        echo "Building Qt for $platform failed; the whole log: $qt_entry/build.log" >&2
        exec {fd}>&-
        return 1
      fi
      rm -rf "$qt_entry/build"
      touch "$qt_entry/done"
      echo "Qt for $platform built in $(($(date +%s) - started)) s"
    fi
    exec {fd}>&-
  fi
  drop_older_qt_builds "$platform" "$qt_entry"
}

# Removes the cache's builds of Qt for PLATFORM other than KEEP that no run
# holds: those of other recipes. Each is moved out of its place first, so
# that a run arriving meanwhile makes a new folder rather than use this one.
drop_older_qt_builds() {
  local platform=$1 keep=$2 old fd trash
  find "$qt_cache" -maxdepth 1 -name '.dropped-*' -mmin +60 -exec rm -rf {} + 2>/dev/null || true
  for old in "$qt_cache/qt-$platform-"????????????????; do
    [ -d "$old" ] && [ "$old" != "$keep" ] || continue
    exec {fd}>>"$old/use.lock" 2>/dev/null || continue
    if flock -n -x "$fd" && [ "$(stat -L -c %d:%i "/dev/fd/$fd")" = "$(stat -c %d:%i "$old/use.lock" 2>/dev/null)" ]; then
      trash=$(mktemp -d "$qt_cache/.dropped-XXXXXX")
      mv "$old" "$trash/"
      exec {fd}>&-
      rm -rf "$trash"
      echo "Removed $old, the Qt of another recipe"
    else
      exec {fd}>&-
      echo "Left $old, the Qt of another recipe, in place: another run uses it"
    fi
  done
}
