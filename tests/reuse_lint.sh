#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file states its licence, and that debian/copyright
# gives each file the licence the file states: tests/reuse_lint.sh SOURCE_DIR
# In a git checkout reuse asks git which files are the sources. Without one (a
# release tarball, or no git installed) reuse would look at every file, build
# folders included, so it looks at a copy without what .gitignore leaves out.
set -euo pipefail
source "$(dirname "$0")/needs.sh"
needs reuse python3
source "$(dirname "$0")/../scripts/project.sh"
source_dir=$(cd "$1" && pwd -P)
sources=$source_dir
if ! own_checkout "$source_dir"; then
  sources=$(mktemp -d)
  trap 'rm -rf "$sources"' EXIT
  copy_sources "$source_dir" "$sources"
fi
reuse --root "$sources" lint
# debian/copyright's stanzas in order, the last whose Files pattern matches a
# file naming its licence (Debian's short names, GPL-3+ for GPL-3.0-or-later).
reuse --root "$sources" spdx | python3 -c '
import fnmatch, re, sys
debian_names = {"GPL-3+": "GPL-3.0-or-later"}
stanzas, current = [], {}
for line in open(sys.argv[1], encoding="utf-8").read().split("\n") + [""]:
    if not line.strip():
        if "Files" in current and "License" in current:
            stanzas.append((current["Files"].split(), current["License"].split("\n")[0].strip()))
        current = {}
    elif not line[0].isspace():
        field, _, value = line.partition(":")
        current[field], last = value.strip(), field
    else:
        current[last] += "\n" + line
wrong = []
for name, licences in re.findall(r"^FileName: \./(.*)\n(?:.*\n)*?LicenseInfoInFile: (.*)", sys.stdin.read(), re.M):
    given = None
    for patterns, licence in stanzas:
        if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
            given = debian_names.get(licence, licence)
    if given != licences:
        wrong.append(f"{name}: the file says {licences}, debian/copyright {given}")
if wrong:
    sys.exit("FAIL: debian/copyright disagrees with the files:\n" + "\n".join(wrong))
print(f"debian/copyright gives every file the licence it states")
' "$sources/debian/copyright"
