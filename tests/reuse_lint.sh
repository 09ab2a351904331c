#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file states its licence: tests/reuse_lint.sh SOURCE_DIR
# In a git checkout reuse asks git which files are the sources. Without one (a
# release tarball, or no git installed) reuse would look at every file, build
# folders included, so it looks at a copy without what .gitignore leaves out.
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs reuse
source "$(dirname "$0")/../scripts/setup.sh"
source_dir=$(cd "$1" && pwd -P)
if own_checkout "$source_dir"; then
  exec reuse --root "$source_dir" lint
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
copy_sources "$source_dir" "$copy"
reuse --root "$copy" lint
