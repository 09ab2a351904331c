#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a touch reader finds under a finger, and what its activation does,
asked of a browser through AT-SPI as a reader asks it (Orca's mouse review and
its activation use the same calls), on the session bus of tests/with_orca.sh.

  touch_reader.py APP find POINTS   POINTS: JSON [[x, y], ...] in the page's
                                     pixels; prints JSON [[role, name], ...]
  touch_reader.py APP act ROLE NAME  activates the element of that role and name

APP is a part of the browser's name on the bus ("Chromium", "Firefox"). The
page's pixels are turned into the screen's from the document's own place.
Each point is asked twice, a moment apart: chromium answers the first time from
what it last told the reader, and from the page's own hit test after that.
"""
import json
import sys
import time

import pyatspi


def find(accessible, wanted, depth=0):
    if accessible is None or depth > 60:
        return None
    try:
        if wanted(accessible):
            return accessible
        for i in range(accessible.childCount):
            found = find(accessible.getChildAtIndex(i), wanted, depth + 1)
            if found is not None:
                return found
    except Exception:  # an object gone meanwhile
        pass
    return None


def holder(hit):
    """What a reader tells for a run of text under the finger: the control that
    holds it (a button's caption, the status bar's text), else the text."""
    if hit is not None and hit.getRoleName() in ("static", "text"):
        parent = hit.parent
        if parent is not None and parent.getRoleName() not in ("section", "embedded", "document web", "paragraph"):
            return parent
    return hit


def document_of(app_name):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.time() + 30
    while time.time() < deadline:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app_name.lower() in (app.name or "").lower():
                document = find(app, lambda a: a.getRole() == pyatspi.ROLE_DOCUMENT_WEB and
                                find(a, lambda b: b.getRole() == pyatspi.ROLE_PUSH_BUTTON) is not None)
                if document is not None:
                    return document
        time.sleep(0.5)
    sys.exit(f"no web document of {app_name} with buttons on the accessibility bus in 30 s")


def main():
    app_name, command = sys.argv[1], sys.argv[2]
    document = document_of(app_name)
    if command == "find":
        origin = document.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found = []
        for x, y in json.loads(sys.argv[3]):
            at = (origin.x + round(x), origin.y + round(y))
            hit = None
            for _ in range(2):
                hit = document.queryComponent().getAccessibleAtPoint(at[0], at[1], pyatspi.DESKTOP_COORDS)
                time.sleep(0.3)
            hit = holder(hit)
            found.append([hit.getRoleName(), hit.name] if hit is not None else [None, None])
        print(json.dumps(found, ensure_ascii=False))
    elif command == "act":
        role, name = sys.argv[3], sys.argv[4]
        element = find(document, lambda a: a.getRoleName() == role and a.name == name)
        if element is None:
            sys.exit(f"no {role} named {name}")
        element.queryAction().doAction(0)
    else:
        sys.exit(f"unknown command {command}")


main()
