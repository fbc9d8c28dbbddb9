#!/usr/bin/env python3
"""Writes a placeholder XPM for every image that RuntimeImages.def names.

The placeholders are drawn as the option model's are (QnControlInfo/icons/make-placeholders.py),
each showing the first image id the tables of JPIconTables.cpp give the image. Existing files are
left alone, so real artwork dropped in over a placeholder stays.
"""
import importlib.util
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
MODEL_SCRIPT = HERE.parents[1] / 'JPCC' / 'QnControlInfo' / 'icons' / 'make-placeholders.py'


def model_renderer():
    spec = importlib.util.spec_from_file_location('model_placeholders', MODEL_SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


# Images drawn at their own size: the lock pictures (12 x 12) and the icon frame (38 x 38).
LOCK_BODY = ['############', '#..........#', '#....##....#', '#....##....#', '#..........#',
             '############']
CLOSED_SHACKLE = ['...######...', '..##....##..', '..#......#..', '..#......#..', '..#......#..',
                  '..#......#..']
OPEN_SHACKLE = ['.........###', '........##.#', '........#...', '........#...', '...######...',
                '..#.........']


def frame(size):
    rows = [['.'] * size for _ in range(size)]
    for i in range(size):
        for edge in (0, size - 1):
            rows[edge][i] = rows[i][edge] = '#'
    return [''.join(row) for row in rows]


OWN_SIZE = {  # name: (rows, ink colour)
    'vp_locked': (CLOSED_SHACKLE + LOCK_BODY, '#404040'),
    'vp_locked_focus': (CLOSED_SHACKLE + LOCK_BODY, '#1060c0'),
    'vp_unlocked': (OPEN_SHACKLE + LOCK_BODY, '#404040'),
    'vp_unlocked_focus': (OPEN_SHACKLE + LOCK_BODY, '#1060c0'),
    'icon_frame': (frame(38), '#808080'),
}


def main():
    model = model_renderer()
    names = re.findall(r'RUNTIME_IMAGE\((\w+)\)', (HERE / 'RuntimeImages.def').read_text())
    first_id = {}
    for icon_id, name in re.findall(r'\{(\d+), "(\w+)"\}', (HERE.parent / 'JPIconTables.cpp').read_text()):
        first_id.setdefault(name, int(icon_id))
    for name in names:
        path = HERE / f'{name}.xpm'
        if path.exists():
            continue
        icon_id = first_id[name]
        rows, ink = OWN_SIZE.get(name, (None, '#404040'))
        rows = rows or model.render(icon_id)
        lines = [f'"{len(rows[0])} {len(rows)} 2 1"', '". c None"', f'"# c {ink}"']
        lines += [f'"{row}"' for row in rows]
        body = ',\n'.join(lines)
        path.write_text(f'/* XPM */\n/* Placeholder for image {icon_id}. */\n'
                        f'static const char* const xpm_{name}[] = {{\n{body}}};\n')


if __name__ == '__main__':
    main()
