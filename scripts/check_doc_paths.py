#!/usr/bin/env python3
"""Checks that every path the documents name exists.

    check_doc_paths.py ROOT

Reads ROOT/README.md and every Markdown file under ROOT/docs. A link target that is no URL and
no anchor of the same page must exist relative to the document's folder. A code span that reads
as a relative path (names joined by "/", nothing else) must exist relative to ROOT or to the
document's folder. Spans with placeholders or globs ("<", "*", "{", "$") and paths into a build
folder ("build/", "build-asan/", ...) name no file of the tree and are left alone.

A layer page (docs/layers/*.md) ends with its "## Differences": records, each a list item, that
say what the layer does differently from the first platform, why, and which test pins it. Every
record names at least one test as a code span starting with "tests/" (which must exist, as any
path). A test case a record names as a code span "Suite.Case" must be defined (TEST, TEST_F,
TEST_P, TYPED_TEST) in a test file or folder the record names. Prints each missing path, each
record without a test and each case that is not defined, with its document and line, and exits 1
when there is one.
"""

import os
import re
import sys

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
PATH = re.compile(r"[A-Za-z0-9_.+-]+(?:/[A-Za-z0-9_.+-]+)+/?|[A-Za-z0-9_.+-]+/")
URL = re.compile(r"[a-z][a-z0-9+.-]*:")
BUILD_FOLDER = re.compile(r"build(-[a-z]+)?/")
TEST_SPAN = re.compile(r"`tests/[^`]+`")
TEST_CASE = re.compile(r"([A-Za-z_]\w*)\.([A-Z]\w*)")
TEST_DEFINITION = re.compile(
    r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
DIFFERENCES = "## Differences"


def documents(root):
    found = [os.path.join(root, "README.md")]
    for folder, _, files in os.walk(os.path.join(root, "docs")):
        found.extend(os.path.join(folder, name) for name in files if name.endswith(".md"))
    return sorted(path for path in found if os.path.isfile(path))


def without_fences(lines):
    """Yields (line number, text) of the lines outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(lines, start=1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def link_targets(line):
    for match in LINK.finditer(line):
        target = match.group(1)
        if URL.match(target) or target.startswith("#"):
            continue
        yield target.split("#", 1)[0]


def code_paths(line):
    for match in CODE_SPAN.finditer(line):
        span = match.group(2).strip()
        if PATH.fullmatch(span) and not BUILD_FOLDER.match(span.removeprefix("./")):
            yield span


def missing_paths(root, document):
    """Returns (line number, path) for each path of the document that does not exist."""
    here = os.path.dirname(document)
    with open(document, encoding="utf-8") as file:
        lines = file.read().splitlines()
    missing = []
    for number, line in without_fences(lines):
        for target in link_targets(line):
            if not os.path.exists(os.path.join(here, target)):
                missing.append((number, target))
        for path in code_paths(line):
            if not any(os.path.exists(os.path.join(base, path)) for base in (root, here)):
                missing.append((number, path))
    return missing


def difference_records(lines):
    """Yields (line number, text) of each record of the page's "## Differences" section."""
    inside = False
    record = None
    for number, line in without_fences(lines):
        if line.startswith("## "):
            inside = line.strip() == DIFFERENCES
            continue
        if not inside:
            continue
        if line.startswith("- "):
            if record:
                yield record
            record = (number, line)
        elif record and line.startswith("  ") and line.strip():
            record = (record[0], record[1] + " " + line.strip())
        else:
            if record:
                yield record
            record = None
    if record:
        yield record


def layer_page_records(document):
    if os.path.basename(os.path.dirname(document)) != "layers":
        return []
    with open(document, encoding="utf-8") as file:
        return list(difference_records(file.read().splitlines()))


def records_without_test(document):
    """Returns the line numbers of the layer page's difference records that name no test."""
    return [number for number, text in layer_page_records(document)
            if not TEST_SPAN.search(text)]


def defined_cases(root, test_paths):
    """Returns the (suite, case) pairs the named test files, or the files under named folders,
    define."""
    files = []
    for path in test_paths:
        full = os.path.join(root, path)
        if os.path.isdir(full):
            files.extend(os.path.join(folder, name)
                         for folder, _, names in os.walk(full) for name in names)
        elif os.path.isfile(full):
            files.append(full)
    cases = set()
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as file:
            cases.update(TEST_DEFINITION.findall(file.read()))
    return cases


def unknown_cases(root, document):
    """Returns (line number, "Suite.Case") for each test case a difference record names that no
    test file or folder of the record defines."""
    unknown = []
    for number, text in layer_page_records(document):
        named = [span.strip("`") for span in TEST_SPAN.findall(text)]
        cases = defined_cases(root, named)
        for match in CODE_SPAN.finditer(text):
            case = TEST_CASE.fullmatch(match.group(2).strip())
            if case and (case.group(1), case.group(2)) not in cases:
                unknown.append((number, case.group(0)))
    return unknown


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1])
    failed = False
    for document in documents(root):
        for number, path in missing_paths(root, document):
            print(f"{os.path.relpath(document, root)}:{number}: no such path: {path}")
            failed = True
        for number in records_without_test(document):
            print(f"{os.path.relpath(document, root)}:{number}: difference record names no test")
            failed = True
        for number, case in unknown_cases(root, document):
            print(f"{os.path.relpath(document, root)}:{number}: no test defines {case}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
