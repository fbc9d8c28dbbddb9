#!/usr/bin/env python3
"""Checks that the README lists every deliverable library.

    check_readme_deliverables.py README TARGET [TARGET ...]

The targets are the ones CMake records as deliverables (deck_add_deliverable). Each must appear
as a code span (`name`) in the README's "Deliverables" section. Prints what is missing and exits
1 when something is.
"""

import re
import sys

HEADING = re.compile(r"#{1,6}\s+(.*?)\s*#*\s*$")


def section(text, title):
    """Returns the lines under the heading `title`, up to the next heading of any level."""
    lines = []
    inside = False
    for line in text.splitlines():
        heading = HEADING.fullmatch(line)
        if heading:
            if inside:
                break
            inside = heading.group(1) == title
            continue
        if inside:
            lines.append(line)
    return "\n".join(lines) if inside else None


def missing_deliverables(text, targets):
    listed = section(text, "Deliverables")
    if listed is None:
        return None
    named = set(re.findall(r"`([^`\s]+)`", listed))
    return [target for target in targets if target not in named]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as file:
        text = file.read()
    missing = missing_deliverables(text, sys.argv[2:])
    if missing is None:
        print(f"{sys.argv[1]}: no \"## Deliverables\" section")
        sys.exit(1)
    for target in missing:
        print(f"{sys.argv[1]}: the Deliverables section does not name `{target}`")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
