# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts and by the tests that build from the sources: where
# the sources are, the Debian packages each job takes (installed by setup.sh,
# never from here), and how the project builds and packages them. Installs
# nothing.

# The sources' top folder.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the game take.
build_packages=(
  g++ cmake ninja-build
  qt6-base-dev libxcb1-dev libfontconfig-dev
  fonts-liberation2 qt6-translations-l10n
)
# What the tests that play the real program take: an X server, a window
# manager, the keys and pointer of a player, a screen reader with its buses and
# speech, the decimal-comma locale, and pgrep and ps (procps), which a minimal
# system lacks.
desktop_test_packages=(
  xvfb xauth xdotool openbox
  orca speech-dispatcher at-spi2-core dbus-daemon dbus-bin x11-xkb-utils
  locales procps
)
# What building the Debian package takes besides (scripts/package.sh, the
# Build-Depends in debian/control without the tests').
package_packages=(dpkg-dev debhelper)
# What building and running the tests, the benchmarks and the packaging take
# besides: those a package build runs (debian/control's Build-Depends for
# them), then the developers' own.
test_packages=(
  qt6-base-private-dev
  "${desktop_test_packages[@]}"
  valgrind desktop-file-utils appstream
  "${package_packages[@]}" file lintian reuse devscripts
)
# What the fuzzer and the round built with Clang take besides.
clang_packages=(clang libclang-rt-14-dev)
# What the Windows build (scripts/windows.sh) takes besides the build packages:
# the cross compiler, the icon's tools, zip, NSIS for the setup program, and
# wine (with its own fonts, which draw the close box) and an X server for its
# tests.
windows_packages=(
  g++-mingw-w64-x86-64-posix dpkg-dev
  librsvg2-bin imagemagick zip nsis
  wine64 fonts-wine xvfb xauth xdotool
)
# What the browser build (scripts/web.sh) and its tests take besides: the
# compiler, and the browsers the tests play in, one of each engine (node comes
# with emscripten): chromium, firefox-esr and WebKitGTK's WebKitWebDriver,
# which starts its MiniBrowser;
# fontTools, which renames the embedded faces and cuts the Italic down to the
# credits line's glyphs, and Qt's lconvert, which keeps of Qt's Ukrainian texts
# those a player meets (cmake/web.cmake).
web_packages=(emscripten chromium firefox-esr webkit2gtk-driver python3 gzip python3-fonttools qt6-l10n-tools)
# What the Linux rounds take in all.
packages=("${build_packages[@]}" "${test_packages[@]}" "${clang_packages[@]}")
# What making and entering the roots of other Debian releases take
# (scripts/debian_root.sh): debootstrap, and ip for their loopback.
debian_root_packages=(debootstrap iproute2)

# The PACKAGEs (Debian 12's names) as they are called in a root of another
# Debian release (scripts/debian_root.sh): Clang's runtime without its version
# in the name, and every locale from locales-all, which a root that runs share
# gets from apt alone, in place of a locale generated into it.
packages_in_root() {
  local p
  for p in "$@"; do
    case $p in
      locales) echo locales-all ;;
      libclang-rt-*-dev) echo libclang-rt-dev ;;
      *) echo "$p" ;;
    esac
  done
}

# Takes a lock for the whole machine, named NAME, on a new file descriptor left
# in $machine_lock (closing it releases the lock): for what every run on the
# machine shares, such as the system's locales or its package database.
lock_machine() {
  local file=/run/lock/tarvina-$1.lock
  [ -e "$file" ] || : >>"$file"
  exec {machine_lock}<"$file"
  flock "$machine_lock"
}

# The time a reproducible build stamps on what it makes: SOURCE_DATE_EPOCH where
# set, else the date of the sources' own last commit, else (no git, or sources
# that merely sit inside some other repository) the newest entry's in
# debian/changelog.
export_source_date() {
  local sources=$1
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=
    if own_checkout "$sources"; then
      SOURCE_DATE_EPOCH=$(git -C "$sources" log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
    fi
    [ -n "$SOURCE_DATE_EPOCH" ] ||
      SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$sources/debian/changelog" -STimestamp)
  fi
  export SOURCE_DATE_EPOCH
}

# Whether the sources are a git checkout of their own, not merely a folder
# inside some other repository (or outside any, or with no git installed).
own_checkout() {
  local top
  top=$(git -C "$1" rev-parse --show-toplevel 2>/dev/null) || return 1
  [ "$(cd "$top" && pwd -P)" = "$(cd "$1" && pwd -P)" ]
}

# What a release tarball leaves out of the sources at FROM, as tar's exclusions:
# .git, and .gitignore's patterns (build folders, node modules), which match at
# any depth as in git.
source_exclusions() {
  echo ./.git
  sed -e '/^#/d' -e '/^$/d' -e 's|/$||' "$1/.gitignore"
}

# Copies the sources as a release tarball would hold them.
copy_sources() {
  local from=$1 to=$2
  mkdir -p "$to"
  tar -C "$from" --exclude-from=<(source_exclusions "$from") -cf - . | tar -C "$to" -xf -
}

# The Debian packages of the sources at SOURCES, built in OUT as a
# distribution builds them, from debian/ with dpkg-buildpackage, unsigned:
# the sources copied to OUT/tarvina-VERSION as a release tarball holds them,
# the upstream tarball made of that copy without debian/, then the source
# package and the binary ones beside it. Every time in them is the one
# export_source_date gives. ARGUMENTS go to dpkg-buildpackage (-b: the binary
# packages only); DEB_BUILD_OPTIONS=nocheck leaves the tests out.
#   build_package SOURCES OUT [ARGUMENT...]
build_package() {
  local sources=$1 out=$2 version
  shift 2
  export_source_date "$sources"
  version=$(dpkg-parsechangelog -l "$sources/debian/changelog" -SVersion)
  version=${version%-*}
  rm -rf "$out"
  copy_sources "$sources" "$out/tarvina-$version"
  # Two copies of one commit are the same whenever and wherever made.
  find "$out/tarvina-$version" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  tar -C "$out" --exclude="tarvina-$version/debian" --sort=name --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
    -cf - "tarvina-$version" | xz -9 >"$out/tarvina_$version.orig.tar.xz"
  local options=${DEB_BUILD_OPTIONS:-}
  [[ " $options " == *" parallel="* ]] || options+=" parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
  (cd "$out/tarvina-$version" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc "$@")
}

# The project's own builds treat warnings as errors.
configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DTARVINA_WERROR=ON "$@"
  cmake --build "$dir"
}
