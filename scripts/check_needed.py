#!/usr/bin/env python3
"""Checks that a client library needs (its ELF NEEDED entries) exactly the libraries the map
gives it.

    check_needed.py LIBRARY NAME ARCHITECTURE RPC_PAGE

ARCHITECTURE (docs/architecture.md) has the row "client libraries" in its table of layers:
what every client library links (`ccore`) and, after "also", the libraries that link more
(`c10`). RPC_PAGE (docs/layers/rpc.md) has the table "The libraries" with each library's links
besides `ccore`: the names in backticks, and OpenSSL for its libcrypto. The library NAME must
need `ccore`, what both tables give it and nothing else; the C and C++ runtimes and a
sanitizer's runtime do not count.
"""

import re
import subprocess
import sys

RUNTIMES = re.compile(r"^(libc|libm|libstdc\+\+|libgcc_s|libpthread|libdl|librt|ld-linux[-\w]*|"
                      r"libasan|libubsan|libtsan|liblsan)\.so")
OUTSIDE = {"OpenSSL": "crypto"}


def needed_by(library):
    listed = subprocess.run(["readelf", "-d", library], capture_output=True, text=True,
                            check=True)
    names = set()
    for entry in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", listed.stdout):
        if not RUNTIMES.match(entry):
            names.add(re.sub(r"^lib|\.so.*$", "", entry))
    return names


def backticked(text):
    return set(re.findall(r"`([^`]+)`", text))


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def from_architecture(path, name):
    """What the map's row of the client libraries gives `name`; None without the row."""
    with open(path, encoding="utf-8") as file:
        for line in file:
            row = cells(line) if line.startswith("|") else []
            if len(row) < 2 or row[0] != "client libraries":
                continue
            links = set()
            for clause in row[1].split(";"):
                libraries, also, more = clause.partition(" also ")
                if not also:
                    links |= backticked(clause)
                elif name in backticked(libraries):
                    links |= backticked(more)
            return links
    return None


def from_rpc_page(path, name):
    """What the rpc page's table gives `name` besides ccore; None when it has no row."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    section = text.split("## The libraries", 1)[-1].split("\n## ", 1)[0]
    header = None
    for line in section.splitlines():
        if not line.startswith("|"):
            continue
        row = cells(line)
        if header is None:
            header = row
            continue
        if row[0] != "`%s`" % name:
            continue
        column = next((i for i, title in enumerate(header) if title.startswith("Links")), None)
        if column is None or column >= len(row):
            return None
        cell = row[column]
        links = {"ccore"} | backticked(cell)
        links |= {library for word, library in OUTSIDE.items() if word in cell}
        return links
    return None


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    library, name, architecture, rpc_page = sys.argv[1:]
    needed = needed_by(library)
    mapped = from_architecture(architecture, name)
    listed = from_rpc_page(rpc_page, name)
    if mapped is None:
        print("%s has no row \"client libraries\"" % architecture)
        return 1
    if listed is None:
        print("%s lists no links of %s in its table \"The libraries\"" % (rpc_page, name))
        return 1
    failed = False
    outside = set(OUTSIDE.values())
    if mapped != listed - outside:
        print("the map gives %s %s, the rpc page %s" % (name, sorted(mapped), sorted(listed)))
        failed = True
    for missing in sorted(listed - needed):
        print("%s does not need %s" % (name, missing))
        failed = True
    for extra in sorted(needed - listed):
        print("%s needs %s, which the tables do not give it" % (name, extra))
        failed = True
    if not failed:
        print("%s needs %s" % (name, ", ".join(sorted(needed))))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
