#!/usr/bin/env python3
"""Checks that the folders of the window layer and of the print-dialog extension include only
their own folder and the folders below.

    check_include_order.py ROOT [--edges]

Each layer's order lives in LAYERS, lowest first; folders on one level are peers and do not
include each other. A folder is a top folder of the layer, with everything under it; "." stands
for the files at the layer's root. An include is resolved to the file it names: by its path from
the including file's folder, then from the layer's root, and for a bare name by the one file of
that name in the layer (the window layer's headers and the engine's are included by bare name). A
bare name that two folders of the layer hold is an error of its own: the compiler, with those
folders on its include path, takes the first by the order of the paths, which the check cannot
see. Includes of files outside the layer are left alone. Prints each include against the order,
and each ambiguous one, with its file and line and exits 1 when there is one; --edges prints the
number of includes between each pair of folders instead.
"""

import collections
import os
import re
import sys

LAYER = "clientapp/jp/jobproperties/ui"

# The order docs/layers/ui.md states, lowest first.
LEVELS = [
    ["framework"],
    ["widgets"],
    ["items"],
    ["controls", "jobinfo"],
    ["panels", "presets"],
    ["booklet", "mixedmedia", "preview"],
    ["frame"],
]

# The order docs/layers/pde.md states, lowest first: the engine, the extension, its views and
# the module's entry at the root.
EXTENSION_LEVELS = [
    ["QuarnUtils"],
    ["PPDX"],
    ["support"],
    ["helper", "output", "printers"],
    ["jobnotes"],
    ["panel"],
    ["pane", "quickaccess"],
    ["ui"],
    ["."],
]

LAYERS = {LAYER: LEVELS, "pde": EXTENSION_LEVELS}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = (".h", ".cpp")


def level_of(folder, levels=LEVELS):
    for level, folders in enumerate(levels):
        if folder in folders:
            return level
    return None


def layer_files(layer_root):
    """Returns the layer's sources as paths relative to its root."""
    found = []
    for folder, _, names in os.walk(layer_root):
        for name in names:
            if name.endswith(SOURCE):
                found.append(os.path.relpath(os.path.join(folder, name), layer_root))
    return sorted(found)


def directory_of(relative):
    parts = relative.split(os.sep)
    return os.sep.join(parts[:-1]) if len(parts) > 1 else "."


def folder_of(relative):
    """The top folder of the layer that holds the file, "." for a file at the root."""
    parts = relative.split(os.sep)
    return parts[0] if len(parts) > 1 else "."


AMBIGUOUS = "ambiguous"


def resolver(files):
    by_name = collections.defaultdict(list)
    for relative in files:
        by_name[os.path.basename(relative)].append(relative)
    known = set(files)

    def resolve(including, target):
        """The file the include names, AMBIGUOUS for a bare name several folders hold, or None
        for a file outside the layer."""
        for base in (directory_of(including), "."):
            candidate = os.path.normpath(os.path.join(base, target))
            if candidate in known:
                return candidate
        if "/" in target:
            return None
        holders = by_name.get(target, [])
        if len(holders) > 1:
            return AMBIGUOUS
        return holders[0] if holders else None

    return resolve


def resolved_includes(layer_root, files):
    """Yields (including file, line number, included name, resolved file or AMBIGUOUS) for each
    include of a file inside the layer."""
    resolve = resolver(files)
    for relative in files:
        with open(os.path.join(layer_root, relative), encoding="utf-8") as source:
            for number, line in enumerate(source, start=1):
                match = INCLUDE.match(line)
                if match:
                    target = resolve(relative, match.group(1))
                    if target:
                        yield relative, number, match.group(1), target


def includes(layer_root, files):
    """Yields (including file, line number, included file) for each include inside the layer
    that names one file."""
    for relative, number, _, target in resolved_includes(layer_root, files):
        if target != AMBIGUOUS:
            yield relative, number, target


def ambiguous_includes(layer_root, files):
    """Returns (including file, line number, bare name) for each include of a name that several
    folders of the layer hold."""
    return [(relative, number, name)
            for relative, number, name, target in resolved_includes(layer_root, files)
            if target == AMBIGUOUS]


def against_order(edges, levels=LEVELS):
    """Returns the includes of a folder that is not lower than the including one."""
    wrong = []
    for including, number, target in edges:
        here, there = folder_of(including), folder_of(target)
        if here == there:
            continue
        mine, theirs = level_of(here, levels), level_of(there, levels)
        if mine is None or theirs is None or theirs >= mine:
            wrong.append((including, number, target))
    return wrong


def check_layer(root, layer, levels, edges_only):
    """Prints the layer's faults (or its edges); whether it has none."""
    layer_root = os.path.join(root, layer)
    files = layer_files(layer_root)
    edges = list(includes(layer_root, files))
    if edges_only:
        counts = collections.Counter(
            (folder_of(a), folder_of(b)) for a, _, b in edges if folder_of(a) != folder_of(b))
        for (here, there), count in sorted(counts.items()):
            print(f"{layer}: {here} -> {there}: {count}")
        return True
    wrong = against_order(edges, levels)
    for including, number, target in wrong:
        print(f"{layer}/{including}:{number}: includes {target}, which is not below "
              f"{folder_of(including)}")
    ambiguous = ambiguous_includes(layer_root, files)
    for including, number, name in ambiguous:
        print(f"{layer}/{including}:{number}: includes {name}, which several folders of the "
              "layer hold (the compiler takes the first on its include path)")
    return not wrong and not ambiguous


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--edges"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    results = [check_layer(argv[1], layer, levels, len(argv) == 3)
               for layer, levels in LAYERS.items()]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
