# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build Qt for another platform (after setup.sh): the
# cache those builds go to, and Debian's qt6-base source of the very version the
# machine's Qt host tools are, fetched through an apt source list of our own so
# that the machine's apt configuration is left as it is.

# Built Qt never goes into the checkout.
qt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarvina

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

# A short key for a build recipe: the host version and the given files' contents.
qt_recipe_key() {
  { qt_host_version; cat "$@"; } | sha256sum | cut -c1-16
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

# Removes the cache's builds of Qt for the platform whose folders start with
# PREFIX, other than KEEP: the builds of earlier recipes, which nothing uses.
drop_older_qt_builds() {
  local prefix=$1 keep=$2 old
  for old in "$prefix"*; do
    [ ! -e "$old" ] || [ "$old" = "$keep" ] || [ "$old" = "$keep.build" ] || rm -rf "$old"
  done
}

# Prints the folder holding the unpacked source; fetches and unpacks it once.
fetch_qt_source() {
  local version dir apt_dir src lines
  version=$(qt_host_version)
  [ -n "$version" ] || { echo "qt6-base-dev is not installed: no Qt host tools to match" >&2; return 1; }
  dir="$qt_cache/source/qt6-base-$version"
  src="$dir/src"
  if [ -f "$dir/unpacked" ]; then check_qt_source "$src" && echo "$src"; return; fi
  rm -rf "$dir"
  apt_dir="$dir/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$dir/download"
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
  apt-get -q "${options[@]}" update >&2
  (cd "$dir/download" && apt-get -q "${options[@]}" source --download-only "qt6-base=$version" >&2) || {
    echo "Debian's archive no longer has the qt6-base $version source that matches the host tools;" \
      "upgrade qt6-base-dev to the archive's version and run again" >&2
    return 1
  }
  dpkg-source -x "$dir/download"/qt6-base_*.dsc "$src" >&2
  check_qt_source "$src" || return 1
  touch "$dir/unpacked"
  echo "$src"
}
