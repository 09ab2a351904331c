#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The software-centre metainfo as the installed appstreamcli validates it,
# offline. The game has no public homepage, which AppStream 1.0 and later
# report as a warning (url-homepage-missing) and fail the file for: that one
# warning passes, and nothing else of the warning or error levels does.
#   tests/metainfo_valid.sh FILE   the metainfo file
#   tests/metainfo_valid.sh DIR    an installed tree, as lintian has it checked
set -u
if [ -d "$1" ]; then
  report=$(appstreamcli validate-tree --no-net --no-color "$1" 2>&1)
else
  report=$(appstreamcli validate --no-net --no-color "$1" 2>&1)
fi
status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] && exit 0
others=$(printf '%s\n' "$report" | grep -E '^ *[EW]: ' | grep -v -E '^ *W: [^ ]+: url-homepage-missing$')
if [ -z "$others" ] && printf '%s\n' "$report" | grep -q -E '^ *W: [^ ]+: url-homepage-missing$'; then
  echo "Passed: the only warning is the homepage the game does not have."
  exit 0
fi
exit 1
