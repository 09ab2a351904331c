# SPDX-FileCopyrightText: 2026 The Tarvina developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""web_texts.py LCONVERT SOURCE.qm OUTPUT.qm CONTEXT...

Qt's own texts for the browser build: only the messages of the named contexts
(the classes whose texts a player can meet), from Qt's full translation, which
is four times the size and mostly dialogs, networking and databases the game
never shows.
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def main(lconvert, source, output, *contexts):
    with tempfile.TemporaryDirectory() as folder:
        full, kept = os.path.join(folder, "full.ts"), os.path.join(folder, "kept.ts")
        subprocess.run([lconvert, "-i", source, "-o", full], check=True)
        tree = ElementTree.parse(full)
        root = tree.getroot()
        found = set()
        for context in list(root.findall("context")):
            name = context.findtext("name")
            if name in contexts:
                found.add(name)
            else:
                root.remove(context)
        missing = sorted(set(contexts) - found)
        if missing:
            sys.exit(f"{source} has no texts for {', '.join(missing)}")
        tree.write(kept, encoding="utf-8", xml_declaration=True)
        subprocess.run([lconvert, "-i", kept, "-o", output], check=True)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
