#!/usr/bin/env python3
"""Checks that a module exports exactly the functions its header marks PPDX_EXPORT.

    check_exports.py MODULE HEADER

The module's defined dynamic symbols (nm -D) must be the header's exported names; symbols that
the compiler or the sanitizer runtimes reserve (a leading "__") do not count.
"""

import re
import subprocess
import sys


def exported_by_module(module):
    listed = subprocess.run(["nm", "-D", "--defined-only", module], capture_output=True,
                            text=True, check=True)
    names = set()
    for line in listed.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and not fields[2].startswith("__"):
            names.add(fields[2].split("@")[0])
    return names


def declared_in_header(header):
    with open(header, encoding="utf-8") as file:
        text = file.read()
    return set(re.findall(r"^PPDX_EXPORT\s[^;(]*?\**\s*(\w+)\s*\(", text, re.MULTILINE))


def main():
    module, header = sys.argv[1], sys.argv[2]
    exported = exported_by_module(module)
    declared = declared_in_header(header)
    if not declared:
        print("no PPDX_EXPORT declaration found in", header)
        return 1
    missing = sorted(declared - exported)
    extra = sorted(exported - declared)
    for name in missing:
        print("declared but not exported:", name)
    for name in extra:
        print("exported but not declared:", name)
    print(f"{len(exported & declared)} exported functions checked")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main())
