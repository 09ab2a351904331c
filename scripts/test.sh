#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then tests every build the project makes, round by
# round, and prints each round's time at the end:
#   scripts/test.sh           every round, as CI runs it
#   scripts/test.sh --quick   the Linux suite as shipped alone (build/), for a developer's loop
# Warnings are errors in every build. Set TARVINA_FUZZ_SECONDS to fuzz for
# other than 60 seconds; on a machine shared with other work,
# CMAKE_BUILD_PARALLEL_LEVEL, TARVINA_QT_JOBS and CTEST_PARALLEL_LEVEL limit the
# parallel compiles, Qt's and the tests run at once (all cores by default).
set -euo pipefail
source "$(dirname "$0")/setup.sh"

case ${1:-} in
  "") rounds=(fuzz sanitized shipped package clang debian windows web) ;;
  --quick) rounds=(shipped) ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

declare -A about=(
  [fuzz]="Fuzzing the entry text through the rules (build-fuzz/)"
  [sanitized]="Every Linux test, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
  [shipped]="Every Linux test, built as shipped, with the package, the screen reader and real windows (build/)"
  [package]="The Debian package built in clean Debian 12 and 13 roots, its tests run, linted, installed and purged (build-debian/)"
  [clang]="Every Linux test, built with Clang (build-clang/)"
  [debian]="Every Linux test on Debian 13 and unstable, in cached roots of theirs (build-trixie/, build-sid/)"
  [windows]="The Windows build, the .exe, the zip and the setup program, and its tests under wine (build-windows/)"
  [web]="The browser build and its tests in chromium, firefox-esr and WebKitGTK (build-web/)"
)
tests_at_once=${CTEST_PARALLEL_LEVEL:-$(nproc)}

round_fuzz() { bash "$root/scripts/fuzz.sh" "${TARVINA_FUZZ_SECONDS:-60}"; }

round_sanitized() {
  configure_and_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DTARVINA_SANITIZED=ON
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$tests_at_once"
}

round_shipped() {
  configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
  ctest --test-dir "$root/build" --output-on-failure -j "$tests_at_once"
}

round_clang() {
  CXX=clang++ configure_and_build "$root/build-clang" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
  # The developers' own checks (the package, the release tree, the licences and
  # the caches) and valgrind's were run with GCC's build.
  ctest --test-dir "$root/build-clang" --output-on-failure -j "$tests_at_once" \
    --label-exclude developer -E '_valgrind$'
}

# Today's Debian releases, each with its own compiler, CMake, Qt and Orca,
# one build as shipped each (scripts/debian_today.sh).
round_debian() { bash "$root/scripts/debian_today.sh" trixie sid; }

round_package() { bash "$root/scripts/debian_build.sh"; }

# The Linux programs that look at the .exe from outside are the shipped round's.
round_windows() { TARVINA_HOST_BUILD="$root/build" bash "$root/scripts/windows.sh" --test; }

round_web() { bash "$root/scripts/web.sh" --test; }

echo "scripts/test.sh${1:+ $1} runs ${#rounds[@]} rounds:"
for name in "${rounds[@]}"; do echo "  $name: ${about[$name]}"; done

install_missing "${packages[@]}"
ensure_locale

# Each round's time, printed at the end whether the run passes or not.
report=()
current=
summary() {
  local status=$?
  [ -z "$current" ] || report+=("$(printf '  %-10s failed after %d s' "$current" $(($(date +%s) - started)))")
  echo "== Rounds"
  printf '%s\n' "${report[@]}"
  return "$status"
}
trap summary EXIT
for name in "${rounds[@]}"; do
  echo "== ${about[$name]}"
  current=$name
  started=$(date +%s)
  "round_$name"
  report+=("$(printf '  %-10s passed in %d s' "$name" $(($(date +%s) - started)))")
  current=
done
