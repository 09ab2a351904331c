#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources as a release tarball unpacks them, with no .git of their own:
# first inside some other repository, where the package must still take its
# date from debian/changelog, not from that repository; then on a machine
# with no git at all, where the build, the core tests and the licence check
# must pass as in a checkout, in the Release build a packager makes first.
#   tests/release_tree_test.sh SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs dpkg-buildpackage:dpkg-dev dh:debhelper reuse
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Some other repository, whose one commit is from long before the game's.
outer=$work/outer
tree=$outer/unpacked/tarvina-1.0.0
source "$here/../scripts/project.sh"
copy_sources "$source_dir" "$tree"
if command -v git >/dev/null; then
  git init -q "$outer"
  GIT_AUTHOR_DATE=@1000000000 GIT_COMMITTER_DATE=@1000000000 \
    git -C "$outer" -c user.name=other -c user.email=other@example.invalid commit -q --allow-empty -m other
  unset SOURCE_DATE_EPOCH
  # scripts/package.sh's recipe, without its installing.
  (source "$tree/scripts/project.sh" && DEB_BUILD_OPTIONS=nocheck build_package "$tree" "$work/package" -b) \
    >"$work/package.log" 2>&1 || { tail -n 60 "$work/package.log" >&2; fail "packaging failed"; }
  expected=$(dpkg-parsechangelog -l "$tree/debian/changelog" -STimestamp)
  stamp=$(dpkg-deb --fsys-tarfile "$work"/package/tarvina_*.deb | tar -tv --full-time ./usr/games/tarvina |
    awk '{print $4 " " $5}')
  [ "$(date -u -d "$stamp" +%s)" = "$expected" ] ||
    fail "the package's files are dated $stamp, not the changelog's $(date -u -d "@$expected" '+%F %T')"
  rm -rf "$work/package"
else
  echo "git is not installed: the tree inside another repository is not tried"
fi

# No git: a PATH of everything on it but git.
bin=$work/bin
mkdir "$bin"
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
  for program in "$folder"/*; do
    name=${program##*/}
    [ "$name" = git ] || [ -e "$bin/$name" ] || [ ! -x "$program" ] || ln -s "$program" "$bin/$name"
  done
done
PATH=$bin
! command -v git >/dev/null || fail "git is still on the PATH"
source "$tree/scripts/project.sh"
configure_and_build "$tree/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "building without git failed"; }
ctest --test-dir "$tree/build" --output-on-failure -R '^(reuse_lint|tst_convert|tst_game|desktop_files_valid)$' ||
  fail "tests without git failed"
echo "built, packaged and checked as a release tree: inside another repository, and with no git"
