#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The cache of Qt builds (scripts/qt_cache.sh) shared by runs at once, with a
# fake build of a few seconds in place of Qt's and a fake source: two runs
# asking for one Qt get one fetch and one build, and the one that waits says
# for whom; an interrupted build is built again, not taken for finished; a
# build of another recipe that a run uses or is building is not removed.
#   tests/qt_cache_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs flock:util-linux setsid:util-linux
source_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/cache_runs.sh"

# A run (start_run in cache_runs.sh) that asks for the Qt of recipe RECIPE (for
# the platform "fake", or PLATFORM), then holds it while HOLD=1; the folder it
# got is in WORK/NAME.entry.
run() {
  local name=$1 recipe=$2 platform=${3:-fake}
  start_run "$name" '
    set -euo pipefail
    source "$1/scripts/project.sh"
    source "$1/scripts/qt_cache.sh"
    fake_fetch() {
      echo "$$" >>"$WORK/fetches"
      sleep 2
      mkdir -p "$1/src"
      echo "set(QT_REPO_MODULE_VERSION \"$(qt_host_upstream_version)\")" >"$1/src/.cmake.conf"
    }
    fake_build() {
      local src=$1 build=$2 prefix=$3
      shift 3
      echo "$$" >>"$WORK/builds"
      [ ! -e "$build" ] && [ ! -e "$prefix" ] || { echo "an earlier build left $build or $prefix"; return 1; }
      mkdir -p "$build" "$prefix"
      sleep "${BUILD_SECONDS:-3}"
      echo "$@" >"$prefix/arguments"
    }
    qt_fetch_step=fake_fetch
    qt_build_step=fake_build
    ensure_cached_qt "$4" -- "-DRECIPE=$3"
    echo "$qt_entry" >"$WORK/$2.entry"
    hold "$2"
  ' "$source_dir" "$name" "$recipe" "$platform"
}

echo "== Two runs at once, and one for another platform, an empty cache"
run first a
run second a
run other a other
finish "$first" first
finish "$second" second
finish "$other" other
[ "$(count fetches)" = 1 ] || fail "the source was fetched $(count fetches) times, not once"
[ "$(count builds)" = 2 ] || fail "Qt was built $(count builds) times, not once for each platform"
[ "$(cat "$work/first.entry")" = "$(cat "$work/second.entry")" ] || fail "the two runs used different folders"
entry=$(cat "$work/first.entry")
[ "$(cat "$entry/qt/arguments")" = "-DRECIPE=a" ] || fail "the build's result is not in place"
[ -f "$entry/done" ] || fail "the finished build has no stamp"
grep -hE "^Waiting for process [0-9]+ \(.*\) since [0-9-]+ [0-9:]+, which is building Qt for fake" \
  "$work/first.log" "$work/second.log" >/dev/null ||
  { cat "$work/first.log" "$work/second.log" >&2; fail "neither run said whose build it waited for"; }

echo "== A build interrupted, then asked for again"
: >"$work/builds"
BUILD_SECONDS=60 run interrupted b
started() { [ "$(count builds)" != 0 ]; }
wait_until "the build to start" started
kill -KILL -- "-$interrupted"
wait "$interrupted" 2>/dev/null || true
run again b
finish "$again" again
[ "$(count builds)" = 2 ] || { cat "$work/again.log" >&2; fail "the interrupted build was taken for finished"; }
[ "$(cat "$(cat "$work/again.entry")/qt/arguments")" = "-DRECIPE=b" ] || fail "the build after the interrupted one is not in place"

echo "== Builds of other recipes, one in use and one being built, while another recipe's run drops them"
HOLD=1 run user c
BUILD_SECONDS=15 run builder d
holding_and_building() { [ -e "$work/user.entry" ] && [ "$(count builds)" -ge 4 ]; }
wait_until "one run to hold its Qt and another to build one" holding_and_building
run newer e
finish "$newer" newer
[ "$(grep -c "^Left .*: another run uses it" "$work/newer.log")" = 2 ] ||
  { cat "$work/newer.log" >&2; fail "the builds in use and in progress were not both left in place"; }
[ -d "$(cat "$work/user.entry")" ] || fail "the build another run uses was removed"
finish "$builder" builder
[ "$(cat "$(cat "$work/builder.entry")/qt/arguments")" = "-DRECIPE=d" ] || fail "the build in progress was removed"
touch "$work/release-user"
finish "$user" user
run last e
finish "$last" last
for name in user builder first again; do
  [ ! -e "$(cat "$work/$name.entry")" ] || fail "$name's build of another recipe, used by no run, was left"
done
[ -f "$(cat "$work/last.entry")/done" ] || fail "the current recipe's build was removed"
echo "one fetch and one build for two runs, an interrupted build built again, builds in use kept"
