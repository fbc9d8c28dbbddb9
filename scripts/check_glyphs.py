#!/usr/bin/env python3
"""Checks that the fonts the set-up installs can draw every character of every translation.

    check_glyphs.py ROOT

The font packages are the lines of ROOT/scripts/packages.txt that start with "fonts-"; their
font files (dpkg -L) are read with fontconfig (fc-query), and the union of their character sets
must hold every character of every msgstr of ROOT/po/*.po. A character no font has shows as a
box. Prints each language's missing characters and exits 1 when there is one.
"""

import glob
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from po_catalog import messages  # noqa: E402

FONT_FILES = (".ttf", ".otf", ".ttc", ".pfb")


def font_packages(root):
    with open(os.path.join(root, "scripts", "packages.txt"), encoding="utf-8") as listing:
        return [line.strip() for line in listing
                if line.strip().startswith("fonts-")]


def font_files(package):
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True)
    if listed.returncode != 0:
        return None
    return [path for path in listed.stdout.split()
            if path.endswith(FONT_FILES) and os.path.isfile(path)]


def parse_charset(text):
    """The code points of fontconfig's charset form: hexadecimal numbers and ranges."""
    points = set()
    for item in text.split():
        first, _, last = item.partition("-")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    return points


def charset(path):
    queried = subprocess.run(["fc-query", "--format", "%{charset}\n", path],
                             capture_output=True, text=True, check=True)
    points = set()
    for line in queried.stdout.splitlines():  # a collection has one line per face
        points |= parse_charset(line)
    return points


def missing_characters(texts, drawable):
    """The characters of the texts no font draws; line breaks and tabs need no glyph."""
    return sorted({c for text in texts for c in text if c not in "\n\t" and
                   ord(c) not in drawable})


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(argv[1])
    drawable = set()
    faults = []
    for package in font_packages(root):
        files = font_files(package)
        if not files:
            faults.append("%s: not installed, or it has no font file" % package)
            continue
        for path in files:
            drawable |= charset(path)
    for path in sorted(glob.glob(os.path.join(root, "po", "*.po"))):
        missing = missing_characters([entry.msgstr for entry in messages(path)], drawable)
        if missing:
            faults.append("%s: %d characters no installed font draws: %s" % (
                os.path.relpath(path, root), len(missing), "".join(missing)))
    for fault in faults:
        print(fault)
    print("%d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
