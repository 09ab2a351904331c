#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as scripts/package.sh does (its recipe,
# build_package in scripts/project.sh, with the tests left out: the suite runs
# them), from a copy of the sources, and checks them: the version is the
# project's, the Depends and the files are as they should be, lintian finds
# nothing at the error and warning levels in the source and binary packages
# but the ITP a package of the project's own does not close, and AppStream's
# homepage where that is all AppStream reports (below), the
# program is hardened, the desktop files are valid, the unpacked program opens
# its window, and every Build-Depends is among the packages that
# scripts/project.sh lists for the scripts to install. Nothing is installed: the clean Debian roots of
# scripts/debian_build.sh install, play and purge the package, and build it
# twice.
#   tests/package_test.sh SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/needs.sh"
needs dpkg-buildpackage:dpkg-dev dh:debhelper lintian hardening-check:devscripts \
  desktop-file-validate:desktop-file-utils appstreamcli:appstream Xvfb:xvfb xdotool
source_dir=$1
id=ua.tarvina.Tarvina
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../scripts/project.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$work/a folder/out"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" build_package "$source_dir" "$out" >"$work/package.log" 2>&1 ||
  { tail -n 60 "$work/package.log" >&2; fail "packaging failed"; }
deb=$(ls "$out"/tarvina_*.deb)
changes=$(ls "$out"/tarvina_*.changes)

# One version: the changelog's, whose upstream part is CMake's project version.
cmake_version=$(sed -n 's/^project(tarvina VERSION \([^ )]*\).*/\1/p' "$source_dir/CMakeLists.txt")
version=$(dpkg-deb -f "$deb" Version)
[ "${version%-*}" = "$cmake_version" ] || fail "the package's version $version is not CMake's project version $cmake_version"

depends=$(dpkg-deb -f "$deb" Depends)
# A library may carry the suffix of Debian 13's move to a 64-bit time_t (libqt6core6t64).
has_dependency() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for need in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libfontconfig1 libxcb1 libc6; do
  has_dependency "$need" || has_dependency "${need}t64" || fail "Depends lacks $need: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/games/tarvina "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/32x32/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/tarvina.6.gz ./usr/share/man/uk/man6/tarvina.6.gz \
  ./usr/share/doc/tarvina/copyright ./usr/share/doc/tarvina/changelog.Debian.gz ./usr/share/doc/tarvina/README.md.gz |
  sort)
[ "$files" = "$expected" ] || fail "unexpected files in the package:"$'\n'"$(diff <(echo "$expected") <(echo "$files"))"

# Debian's own checks, with no overrides, on the source and binary packages.
# A first upload to Debian closes the bug that announced it (an ITP); the
# project's own package is no upload to Debian and closes none, so lintian
# warns of that, which passes.
findings=$(lintian --no-override "$changes" 2>&1 | grep -E '^[EW]: ' | grep -v ': initial-upload-closes-no-bugs ' || true)
dpkg-deb -x "$deb" "$work/root"
# From Debian 13 on lintian has AppStream 1.0 validate the installed tree, which
# fails it for the homepage the game does not have (README, "For packagers"):
# that warning passes when AppStream finds nothing else.
validation_failed='W: tarvina: appstream-metadata-validation-failed '
if grep -q "^$validation_failed" <<<"$findings" && "$here/metainfo_valid.sh" "$work/root" >/dev/null; then
  findings=$(grep -v "^$validation_failed" <<<"$findings" || true)
fi
[ -z "$findings" ] || fail "lintian:"$'\n'"$findings"

# Built with Debian's hardening flags.
hardening=$(hardening-check "$work/root/usr/games/tarvina" 2>&1) || true
for need in 'Position Independent Executable: yes' 'Stack protected: yes' 'Read-only relocations: yes' \
  'Immediate binding: yes'; do
  grep -qF "$need" <<<"$hardening" || fail "hardening-check:"$'\n'"$hardening"
done
# hardening-check sees fortify only in calls whose sizes the compiler could
# bound; where there were none it says so, and the flag is looked for in the build.
if ! grep -qF 'Fortify Source functions: yes' <<<"$hardening"; then
  grep -qF 'Fortify Source functions: no, only unprotected functions found' <<<"$hardening" ||
    fail "hardening-check:"$'\n'"$hardening"
  build=$(ls "$out"/tarvina-*/obj-*/build.ninja)
  compiles=$(grep -c '^  FLAGS = ' "$build")
  fortified=$(grep -c '^  FLAGS = .*-D_FORTIFY_SOURCE=2' "$build")
  [ "$compiles" -gt 0 ] && [ "$compiles" = "$fortified" ] ||
    fail "only $fortified of $compiles compile steps have -D_FORTIFY_SOURCE=2"
fi

desktop-file-validate "$work/root/usr/share/applications/$id.desktop"
"$here/metainfo_valid.sh" "$work/root/usr/share/metainfo/$id.metainfo.xml" >/dev/null
bash "$here/under_xvfb.sh" bash "$here/shows_window.sh" "$work/root/usr/games/tarvina"

# What a package build takes is what the project's scripts install.
build_depends=$(cd "$source_dir" && perl -MDpkg::Control::Info -MDpkg::Deps -e '
  my $deps = deps_parse(Dpkg::Control::Info->new("debian/control")->get_source->{"Build-Depends"},
                        reduce_restrictions => 1, build_profiles => [], build_dep => 1);
  print join("\n", map { $_->{package} } $deps->get_deps), "\n";')
for package in $build_depends; do
  [ "$package" = debhelper-compat ] && continue
  [[ " ${packages[*]} " == *" $package "* ]] ||
    fail "debian/control's Build-Depends has $package, which scripts/project.sh lists for no job"
done
echo "package checked: $(basename "$deb"), built from debian/, $(wc -w <<<"$build_depends") Build-Depends installed by scripts/project.sh"
