#!/usr/bin/env python3
"""Checks that a shared library exports exactly the functions (and constant tables) its headers
mark for export.

    check_exports.py [--marker MACRO] LIBRARY HEADER [HEADER ...]

The library's defined dynamic symbols (nm -D) must be the names the headers (and the headers
they include from their own folders) declare after the marker (default PPDX_EXPORT; the client
libraries use CONCORD_EXPORT); symbols that the compiler or the sanitizer runtimes reserve (a
leading "__") do not count.
"""

import argparse
import os
import re
import subprocess
import sys


def exported_by_library(library):
    listed = subprocess.run(["nm", "-D", "--defined-only", library], capture_output=True,
                            text=True, check=True)
    names = set()
    for line in listed.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and not fields[2].startswith("__"):
            names.add(fields[2].split("@")[0])
    return names


def declared_in_header(header, marker, seen=None):
    """The names a header declares, with those of the headers it includes from its own folder
    (a client library's header includes one generated header per table)."""
    seen = set() if seen is None else seen
    if header in seen:
        return set()
    seen.add(header)
    with open(header, encoding="utf-8") as file:
        text = file.read()
    functions = r"^%s\s[^;(]*?\**\s*(\w+)\s*\(" % re.escape(marker)
    tables = r"^%s\s[^;(=]*?(\w+)\s*\[[^\]]*\]\s*;" % re.escape(marker)
    names = set(re.findall(functions, text, re.MULTILINE))
    names |= set(re.findall(tables, text, re.MULTILINE))
    for included in re.findall(r'^#include "([^"]+)"', text, re.MULTILINE):
        path = os.path.join(os.path.dirname(header), included)
        if os.path.isfile(path):
            names |= declared_in_header(path, marker, seen)
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--marker", default="PPDX_EXPORT")
    parser.add_argument("library")
    parser.add_argument("headers", nargs="+")
    options = parser.parse_args()
    exported = exported_by_library(options.library)
    declared = set()
    for header in options.headers:
        declared |= declared_in_header(header, options.marker)
    if not declared:
        print("no %s declaration found in %s" % (options.marker, " ".join(options.headers)))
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
