# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""web_font.py SOURCE OUTPUT FAMILY [LAYOUT_JSON CONTROL]

One face of the layout's serif for the browser build, under a family name of
our own: with LAYOUT_JSON and CONTROL, only the glyphs that CONTROL's text
draws (the font's licence lets a changed font ship only under another name
than its reserved one). Its names say what it is now; its copyright and
licence names stay.
"""
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The names kept from the source: its copyright notice, and its licence and
# where to read it.
KEPT_NAMES = (0, 13, 14)


def main(source, output, family, text=None):
    # The source's own date, so that a build makes the same file every time.
    font = TTFont(source, recalcTimestamp=False)
    style = font["name"].getDebugName(2)
    version = font["name"].getDebugName(5)
    if text is not None:
        options = subset.Options()
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.drop_tables.append("FFTM")
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
    names = font["name"]
    names.names = [n for n in names.names if n.nameID in KEPT_NAMES and n.platformID == 3]
    for name_id, value in ((1, family), (2, style), (3, f"{family} {style}"), (4, f"{family} {style}"),
                           (5, version), (6, f"{family.replace(' ', '')}-{style}")):
        names.setName(value, name_id, 3, 1, 0x409)
    font.save(output)


def text_of(layout_json, control):
    with open(layout_json, encoding="utf-8") as layout:
        return next(each["text"] for each in json.load(layout)["controls"] if each["name"] == control)


if __name__ == "__main__":
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    main(*sys.argv[1:4], text_of(*sys.argv[4:]) if len(sys.argv) == 6 else None)
