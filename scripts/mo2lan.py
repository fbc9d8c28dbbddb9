#!/usr/bin/env python3
"""Writes the module's language table of one language from its compiled message catalog.

    mo2lan.py CATALOG.mo CODEPAGE OUTPUT.lan

The table is what UILanguageManager::LoadStringTable reads: pairs of lines, the English text
without its "&" marks, then its translation (with its marks), each encoded in the language's
Windows code page (cp1252, cp932, cp936, cp950, cp1251), lines ended by LF, a line break inside
a text written as the two characters backslash and "n". Untranslated texts are left out: an
empty line would be skipped by the reader and shift every later pair. Where two texts differ
only in their marks ("&Cancel", "Cancel"), the one with marks is kept, so the translation shows
its mnemonic. The pairs are written in the order that fills the reader's search tree evenly.
Exits 1 with a message when a text cannot be written in that form.
"""

import struct
import sys


def read_catalog(path):
    """The catalog's (English, translation) pairs, without its header."""
    with open(path, "rb") as catalog:
        data = catalog.read()
    magic = struct.unpack_from("<I", data, 0)[0]
    order = "<" if magic == 0x950412DE else ">"
    count, originals, translations = struct.unpack_from(order + "3I", data, 8)
    pairs = []
    for index in range(count):
        length, offset = struct.unpack_from(order + "2I", data, originals + 8 * index)
        english = data[offset:offset + length].decode("utf-8")
        length, offset = struct.unpack_from(order + "2I", data, translations + 8 * index)
        translation = data[offset:offset + length].decode("utf-8")
        if english and "\x00" not in english:  # the header, plural forms
            pairs.append((english, translation))
    return pairs


def remove_amp(text):
    """The text as the reader looks it up: single "&" dropped, "&&" kept as one."""
    kept = []
    index = 0
    while index < len(text):
        if text[index] == "&":
            if index + 1 < len(text) and text[index + 1] == "&":
                kept.append("&")
                index += 1
        else:
            kept.append(text[index])
        index += 1
    return "".join(kept)


def table_entries(pairs):
    """Key to translation, preferring the text written with marks."""
    entries = {}
    marked = set()
    for english, translation in pairs:
        if not translation:
            continue
        key = remove_amp(english)
        has_marks = "&" in english
        if key in entries and (key in marked or not has_marks):
            continue
        entries[key] = translation
        if has_marks:
            marked.add(key)
    return entries


def balanced_order(keys):
    """Sorted keys reordered so that inserting them one by one builds an even tree."""
    order = []
    spans = [(0, len(keys))]
    while spans:
        low, high = spans.pop(0)
        if low >= high:
            continue
        middle = (low + high) // 2
        order.append(keys[middle])
        spans.append((low, middle))
        spans.append((middle + 1, high))
    return order


def encode_line(text, codepage):
    if "\r" in text or "\\n" in text:
        raise ValueError("holds a carriage return or a written \\n: %r" % text)
    return text.replace("\n", "\\n").encode(codepage)


def write_table(pairs, codepage, output):
    entries = table_entries(pairs)
    lines = []
    for key in balanced_order(sorted(entries)):
        try:
            lines.append(encode_line(key, codepage))
            lines.append(encode_line(entries[key], codepage))
        except (UnicodeEncodeError, ValueError) as error:
            raise SystemExit("%s: %r cannot be written: %s" % (output, key, error))
    with open(output, "wb") as table:
        table.write(b"\n".join(lines) + b"\n")


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    write_table(read_catalog(argv[1]), argv[2], argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
