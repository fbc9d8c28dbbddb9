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
        lines = [f'"{model.SIZE} {model.SIZE} 2 1"', '". c None"', '"# c #404040"']
        lines += [f'"{row}"' for row in model.render(icon_id)]
        body = ',\n'.join(lines)
        path.write_text(f'/* XPM */\n/* Placeholder for image {icon_id}. */\n'
                        f'static const char* const xpm_{name}[] = {{\n{body}}};\n')


if __name__ == '__main__':
    main()
