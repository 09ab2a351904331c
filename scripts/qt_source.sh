# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build Qt for another platform (after setup.sh): the
# cache those builds go to, and Debian's qt6-base source of the very version the
# machine's Qt host tools are, fetched through an apt source list of our own so
# that the machine's apt configuration is left as it is.

# Built Qt never goes into the checkout.
qt_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarvina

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

# Prints the folder holding the unpacked source; fetches and unpacks it once.
fetch_qt_source() {
  local version dir apt_dir src lines
  version=$(qt_host_version)
  [ -n "$version" ] || { echo "qt6-base-dev is not installed: no Qt host tools to match" >&2; return 1; }
  dir="$qt_cache/source/qt6-base-$version"
  src="$dir/src"
  if [ -f "$dir/unpacked" ]; then echo "$src"; return 0; fi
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
  touch "$dir/unpacked"
  echo "$src"
}
