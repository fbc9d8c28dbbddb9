#!/usr/bin/env python3
"""Writes one SVG for every picture the two image tables name.

The tables are QnControlInfo/icons/OptionIconImages.def (option icons, 40 x 40) and
runtime/icons/RuntimeImages.def (the runtime's own pictures, each row with its size). Each SVG goes
beside its table as <name>.svg. A file whose first line is HAND_DRAWN is drawn by hand and left
alone. Exits non-zero when a table names a picture that neither a drawing nor a hand-drawn file
gives, so a new table row cannot go without its picture.

Run it after changing a drawing or adding a table row, and check the SVGs in. With --check it
writes nothing and exits non-zero when a checked-in SVG differs from what it would write.
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # nothing but the SVGs lands in the tree

import option_pictures  # noqa: E402
import runtime_pictures  # noqa: E402

OPTION_ICONS = HERE.parent / 'JPCC' / 'QnControlInfo' / 'icons'
RUNTIME_ICONS = HERE.parent / 'runtime' / 'icons'
HAND_DRAWN = '<!-- hand-drawn -->'


def option_rows():
    text = (OPTION_ICONS / 'OptionIconImages.def').read_text()
    names = re.findall(r'^OPTION_ICON_IMAGE\(\d+, (\w+)\)', text, re.M)
    return sorted({(name, 40, 40) for name in names})


def runtime_rows():
    text = (RUNTIME_ICONS / 'RuntimeImages.def').read_text()
    rows = re.findall(r'^RUNTIME_IMAGE\((\w+), (\d+), (\d+)\)', text, re.M)
    return [(name, int(width), int(height)) for name, width, height in rows]


def is_hand_drawn(path):
    return path.exists() and path.read_text().startswith(HAND_DRAWN)


def write(folder, rows, draw, check):
    """Writes (or with `check` compares) the pictures; returns the names without one and the
    names whose file differs."""
    missing, stale = [], []
    for name, width, height in rows:
        path = folder / f'{name}.svg'
        if is_hand_drawn(path):
            continue
        picture = draw(name, width, height)
        if picture is None:
            missing.append(name)
            continue
        if (picture.width, picture.height) != (width, height):
            sys.exit(f'{name}: drawn at {picture.width} x {picture.height}, '
                     f'the table says {width} x {height}')
        if not check:
            path.write_text(picture.svg())
        elif not path.exists() or path.read_text() != picture.svg():
            stale.append(name)
    return missing, stale


def main():
    check = '--check' in sys.argv[1:]
    missing, stale = write(OPTION_ICONS, option_rows(),
                           lambda name, w, h: option_pictures.draw(name), check)
    more_missing, more_stale = write(RUNTIME_ICONS, runtime_rows(), runtime_pictures.draw, check)
    missing += more_missing
    stale += more_stale
    if missing:
        sys.exit('no picture for: ' + ', '.join(missing))
    if stale:
        sys.exit('not as drawn (run draw-pictures.py): ' + ', '.join(stale))


if __name__ == '__main__':
    main()
