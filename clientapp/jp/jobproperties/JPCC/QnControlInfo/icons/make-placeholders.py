#!/usr/bin/env python3
"""Writes a placeholder XPM for every image that OptionIconImages.def names.

The module's icon artwork is not ours to ship. Each placeholder is a 40 by 40 pixel framed square
showing the icon id, so a window built with them still tells the options apart. The files are
checked in; run this again after adding rows to the table. Existing files are left alone, so
real artwork dropped in over a placeholder stays.
"""
import pathlib
import re

SIZE = 40
DIGITS = {  # 3 by 5 pixel digits
    '0': ['###', '#.#', '#.#', '#.#', '###'],
    '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'],
    '3': ['###', '..#', '###', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'],
    '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'],
    '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'],
    '9': ['###', '#.#', '###', '..#', '###'],
}
SCALE = 2


def render(icon_id):
    pixels = [['.'] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        for edge in (0, SIZE - 1):
            pixels[edge][i] = pixels[i][edge] = '#'
    text = str(icon_id)
    width = len(text) * (3 * SCALE + SCALE) - SCALE
    left, top = (SIZE - width) // 2, (SIZE - 5 * SCALE) // 2
    for n, digit in enumerate(text):
        for row, bits in enumerate(DIGITS[digit]):
            for col, bit in enumerate(bits):
                if bit != '#':
                    continue
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        x = left + n * 4 * SCALE + col * SCALE + dx
                        pixels[top + row * SCALE + dy][x] = '#'
    return [''.join(row) for row in pixels]


def main():
    here = pathlib.Path(__file__).resolve().parent
    rows = re.findall(r'OPTION_ICON_IMAGE\((\d+), xpm_(\w+)\)',
                      (here / 'OptionIconImages.def').read_text())
    first_id = {}
    for icon_id, name in rows:
        first_id.setdefault(name, int(icon_id))
    for name, icon_id in first_id.items():
        path = here / f'{name}.xpm'
        if path.exists():
            continue
        lines = [f'"{SIZE} {SIZE} 2 1"', '". c None"', '"# c #404040"']
        lines += [f'"{row}"' for row in render(icon_id)]
        body = ',\n'.join(lines)
        path.write_text(f'/* XPM */\n/* Placeholder for option icon {icon_id}. */\n'
                        f'static const char* const xpm_{name}[] = {{\n{body}}};\n')


if __name__ == '__main__':
    main()
