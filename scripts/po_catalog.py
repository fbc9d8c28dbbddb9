"""Reads gettext catalogs (.po, .pot) as the translation scripts need them.

Knows the parts of the format that xgettext and msgmerge write: comments ("#:" references,
"#," flags), msgctxt, msgid, msgstr and their continuation lines. Plural forms and obsolete
entries ("#~") are kept out: the module's texts have neither.
"""

import ast


class Entry:
    def __init__(self):
        self.msgid = ""
        self.msgstr = ""
        self.flags = set()
        self.references = []  # "file:line"

    @property
    def is_header(self):
        return self.msgid == ""

    @property
    def is_fuzzy(self):
        return "fuzzy" in self.flags


def _unquote(text):
    return ast.literal_eval(text) if text.startswith('"') else ""


def read_catalog(path):
    """The entries of the file, in its order, header first when it has one."""
    entries = []
    current = None
    field = None

    def start():
        nonlocal current
        if current is None:
            current = Entry()
        return current

    with open(path, encoding="utf-8") as catalog:
        for line in catalog:
            line = line.strip()
            if not line:
                if current is not None and field is not None:
                    entries.append(current)
                    current, field = None, None
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#:"):
                start().references.extend(line[2:].split())
            elif line.startswith("#,"):
                start().flags.update(flag.strip() for flag in line[2:].split(","))
            elif line.startswith("#"):
                continue
            elif line.startswith("msgid "):
                field = "msgid"
                start().msgid = _unquote(line[6:])
            elif line.startswith("msgstr "):
                field = "msgstr"
                start().msgstr = _unquote(line[7:])
            elif line.startswith("msgctxt "):
                field = "msgctxt"
            elif line.startswith('"') and current is not None and field in ("msgid", "msgstr"):
                setattr(current, field, getattr(current, field) + _unquote(line))
    if current is not None and field is not None:
        entries.append(current)
    return entries


def messages(path):
    """The file's entries other than its header."""
    return [entry for entry in read_catalog(path) if not entry.is_header]
