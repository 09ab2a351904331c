#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a test runs that a build may not have installed. Sourced, it gives
#   needs PROGRAM[:PACKAGE]...
# which ends the test as skipped (status 77, CTest's SKIP_RETURN_CODE) when
# any PROGRAM is not installed, naming each one missing and the Debian package
# it comes in (PACKAGE, or PROGRAM's own name). Run, it checks the same before
# a command:
#   tests/needs.sh PROGRAM[:PACKAGE]... -- COMMAND...
# The programs of the screen reader's session (tests/with_orca.sh) are in
# $screen_reader_programs.

screen_reader_programs=(
  orca speech-dispatcher dbus-daemon dbus-send:dbus-bin /usr/libexec/at-spi-bus-launcher:at-spi2-core
  openbox pgrep:procps unshare:util-linux setpriv:util-linux
)

needs() {
  local missing=() wanted program
  for wanted in "$@"; do
    program=${wanted%%:*}
    command -v "$program" >/dev/null 2>&1 || missing+=("$program (${wanted#*:})")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local IFS=,
  echo "Skipped: not installed:${missing[*]/#/ }" >&2
  exit 77
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  wanted=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do wanted+=("$1"); shift; done
  [ $# -gt 1 ] || { echo "usage: $0 PROGRAM[:PACKAGE]... -- COMMAND..." >&2; exit 2; }
  shift
  needs "${wanted[@]}"
  exec "$@"
fi
