#!/usr/bin/env python3
"""Writes the template of the module's translations.

    extract_texts.py ROOT OUTPUT.pot

Runs xgettext over the sources of the job-properties module (ROOT/clientapp/jp/jobproperties)
for the calls that translate (KEYWORDS): the module's one translating call Tr and the language
manager's Localize1 and Localize it uses, the option model's QnLocalize, the toolkit's _() and
wxGetTranslation, and the marker wxTRANSLATE for a literal translated later. A helper that takes
a text to show takes it translated: its caller calls Tr. Texts the code builds or picks at run
time (table rows, group titles, unit names) cannot be seen that way: they are listed one a line
in ROOT/po/runtime-texts.txt ("#" starts a comment line, a line break inside a text is written as
the two characters backslash and "n") and are added to the template with that file as their
reference.
"""

import os
import subprocess
import sys
import tempfile

from po_catalog import read_catalog

SOURCES = "clientapp/jp/jobproperties"
RUNTIME_TEXTS = "po/runtime-texts.txt"
PACKAGE = "propdeck"

# Function (and argument number) whose literal argument is a translated English text.
KEYWORDS = ["Tr", "Localize1", "Localize", "QnLocalize", "_", "wxGetTranslation", "wxTRANSLATE"]


def source_files(root):
    found = []
    for folder, _, files in os.walk(os.path.join(root, SOURCES)):
        for name in files:
            if name.endswith((".cpp", ".h")):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def po_quote(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped + '"'


def runtime_texts(root):
    """(text, line number) of the list file, in its order."""
    texts = []
    path = os.path.join(root, RUNTIME_TEXTS)
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, start=1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            texts.append((line.replace("\\n", "\n"), number))
    return texts


def run_xgettext(root, output):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as listing:
        listing.write("\n".join(source_files(root)) + "\n")
    try:
        command = ["xgettext", "--language=C++", "--from-code=UTF-8", "--no-wrap",
                   "--sort-by-file", "--package-name=" + PACKAGE, "--keyword",
                   "--add-comments=TRANSLATORS:", "--directory=" + root,
                   "--files-from=" + listing.name, "--output=" + output, "--force-po"]
        command += ["--keyword=" + keyword for keyword in KEYWORDS]
        subprocess.run(command, check=True)
    finally:
        os.unlink(listing.name)


def add_runtime_texts(root, template):
    """Appends the listed texts that the code does not already give, with their list line."""
    known = {entry.msgid for entry in read_catalog(template)}
    with open(template, "a", encoding="utf-8") as out:
        for text, number in runtime_texts(root):
            if text in known:
                continue
            known.add(text)
            out.write("\n#: %s:%d\nmsgid %s\nmsgstr \"\"\n" % (RUNTIME_TEXTS, number,
                                                               po_quote(text)))


def extract(root, output):
    run_xgettext(root, output)
    add_runtime_texts(root, output)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    extract(os.path.abspath(argv[1]), argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
