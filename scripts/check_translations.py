#!/usr/bin/env python3
"""Checks that the module's translations keep up with its code.

    check_translations.py ROOT

- The template ROOT/po/propdeck.pot holds exactly the texts that extract_texts.py finds in the
  code and the run-time list now: a text the code translates but the template lacks (or one the
  code no longer has) fails, with the command that brings the template up to date.
- Every language's catalog (ROOT/po/*.po) translates every text of the template, none fuzzy,
  none left over, and compiles with `msgfmt --check` (format directives kept).
- The print-dialog extension's bundle has a strings folder (ROOT/pde/bundle/Contents/Resources/
  <language>.lproj) for every language of po/, and each of its tables translates every key that
  any language's table of that name translates (English keeps most texts as their keys).
- A translation has a keyboard mnemonic ("&" before a character) exactly when its English text
  has one, and within one window (WINDOWS: the source files whose texts it shows together) no
  two translations share a mnemonic.
- One rendering per concept: each language's glossary (ROOT/po/glossary/<language>.txt) names,
  for English terms, the one rendering of the term in that language, and every entry whose
  English text holds the term has a translation that holds the rendering. Each glossary covers
  at least the terms of GLOSSARY_TERMS.
- Every group and sub-group name that the description files of ROOT/samples and of the window
  tests (ROOT/tests/fixtures/ui) declare is in the template: the window translates group and
  sub-group names, also a description file's, so none may stay English beside translated ones.
Prints every fault and exits 1 when there is one.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from extract_texts import extract  # noqa: E402
from po_catalog import messages  # noqa: E402

SOURCES = "clientapp/jp/jobproperties/"
BUNDLE_RESOURCES = "pde/bundle/Contents/Resources"
STRINGS_ENTRY = re.compile(r'"((?:[^"\\]|\\.)*)"\s*=\s*"((?:[^"\\]|\\.)*)"\s*;')

# Windows whose mnemonics must not collide: the source files whose texts show together. The job
# window shows one feature panel at a time beside its own buttons.
WINDOWS = {
    "job window with its group panel": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                        "ui/panels/JPGroupPanelBase.cpp"],
    "job window with its job view": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                     "ui/frame/JPUIJobViewPanel2.cpp"],
    "paper catalog dialog": ["ui/frame/JPDlgPaperCatalog.cpp", "ui/controls/JPPCListCtrl.cpp",
                             "ui/framework/UIBase.cpp"],
    "preset name dialog": ["ui/presets/DlgPresetName.cpp"],
    "manage presets dialog": ["ui/presets/JPDlgPresets.cpp"],
    "constraint dialog": ["ui/frame/JPDlgConstraint.cpp", "ui/framework/UIBase.cpp"],
    "custom page size dialog": ["ui/frame/JPDlgCustomPageSize.cpp", "ui/framework/UIBase.cpp"],
    "job window with its basic panel": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                        "ui/panels/JPBasicPanel.cpp"],
    "job window with its details panel": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                          "ui/panels/JPDetailsPanel.cpp"],
    "job window with its printer panel": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                          "ui/panels/JPPrinterPanel.cpp"],
    "job window with its stamping list": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                          "ui/preview/JPStampingControls.cpp"],
    "job window with its mixed-media control": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                                "ui/mixedmedia/JPUIMixedMedia.cpp"],
    "job window with its master preview": ["ui/frame/JPFrame.cpp", "ui/framework/UIBase.cpp",
                                           "ui/controls/JPUIPreview.cpp"],
    "watermark dialog": ["ui/preview/JPDlgWatermark.cpp", "ui/framework/UIBase.cpp"],
    "expert colour dialog": ["ui/controls/TintwellExpertDlg.cpp", "ui/framework/UIBase.cpp"],
    "Customize Basic dialog": ["ui/panels/JPDlgBasicView.cpp", "ui/framework/UIBase.cpp"],
    "tab dialog": ["ui/mixedmedia/JPDlgMMTab.cpp", "ui/framework/UIBase.cpp"],
    "cover dialog": ["ui/mixedmedia/JPDlgMMCover.cpp", "ui/framework/UIBase.cpp"],
}

GLOSSARIES = "po/glossary"
# English texts of the concepts every glossary names.
GLOSSARY_TERMS = ["Job", "Tab", "New Insert", "Sheet", "Media", "Paper", "Creep", "Gutter",
                  "Binding", "Booklet", "Front Cover", "Back Cover", "Simplex", "Gang-up",
                  "Darkness", "Settings", "Basic", "Spot"]
# Description files whose group and sub-group names the window shows, and the lines naming them.
DESCRIPTION_FOLDERS = ["samples", "tests/fixtures/ui"]
GROUP_NAME = re.compile(r"^\*%Quarn(?:Sub)?GroupName [^/:]+/([^:]+):", re.M)


def mnemonics(text):
    """The characters marked by a single "&" ("&&" is a literal "&")."""
    marked = []
    index = 0
    while index < len(text):
        if text[index] == "&":
            if index + 1 < len(text) and text[index + 1] != "&":
                marked.append(text[index + 1].lower())
            index += 1
        index += 1
    return marked


def without_marks(text):
    """The text as shown where no mnemonic is taken: single "&" dropped, "&&" kept as one."""
    return re.sub(r"&(.)", r"\1", text)


class Msg:
    """An English text standing in for its own translation."""
    def __init__(self, text):
        self.msgstr = text


class Term:
    def __init__(self, line, english, rendering):
        self.line = line
        self.english_text = english
        self.rendering_text = rendering
        self.english = re.compile(r"\b(?:%s)\b" % english, re.I)
        self.rendering = re.compile(rendering, re.I)


def read_glossary(path):
    """The terms of a glossary file: lines "English = rendering", both regular expressions
    matched in any case, the English one over whole words; "#" starts a comment line."""
    terms = []
    with open(path, encoding="utf-8") as glossary:
        for number, line in enumerate(glossary, start=1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            english, separator, rendering = line.partition(" = ")
            if not separator or not english.strip() or not rendering.strip():
                raise ValueError("%s:%d: not \"English = rendering\"" % (path, number))
            terms.append(Term(number, english.strip(), rendering.strip()))
    return terms


def check_glossary(name, glossary, entries, faults):
    """Every translated entry whose English text holds a term holds the term's rendering."""
    where = os.path.relpath(glossary)
    if not os.path.exists(glossary):
        faults.append("%s: no glossary %s" % (name, where))
        return
    try:
        terms = read_glossary(glossary)
    except ValueError as error:
        faults.append(str(error))
        return
    for required in GLOSSARY_TERMS:
        if not any(term.english.search(required) for term in terms):
            faults.append("%s does not name the term %r" % (where, required))
    for term in terms:
        for msgid, entry in sorted(entries.items()):
            if not entry.msgstr or not term.english.search(without_marks(msgid)):
                continue
            if not term.rendering.search(without_marks(entry.msgstr)):
                faults.append("%s: %r is %r, without the glossary's %r (%s:%d)" % (
                    name, msgid, entry.msgstr, term.rendering_text, where, term.line))


def description_group_names(root):
    """(name, file) of every group and sub-group name the description files declare."""
    names = []
    for folder in DESCRIPTION_FOLDERS:
        for path in sorted(glob.glob(os.path.join(root, folder, "*.p[pd]d"))):
            with open(path, encoding="latin-1") as description:
                for name in GROUP_NAME.findall(description.read()):
                    names.append((name.strip(), os.path.relpath(path, root)))
    return names


def check_description_groups(root, template, faults):
    known = {without_marks(entry.msgid) for entry in template}
    reported = set()
    for name, path in description_group_names(root):
        if name not in known and name not in reported:
            reported.add(name)
            faults.append("po/runtime-texts.txt lacks the group name %r of %s" % (name, path))


def check_template(root, faults):
    template = os.path.join(root, "po", "propdeck.pot")
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "propdeck.pot")
        extract(root, fresh)
        found = {entry.msgid for entry in messages(fresh)}
    kept = {entry.msgid for entry in messages(template)}
    for text in sorted(found - kept):
        faults.append("po/propdeck.pot lacks %r" % text)
    for text in sorted(kept - found):
        faults.append("po/propdeck.pot holds %r, which the code no longer translates" % text)
    if found != kept:
        faults.append("bring it up to date: python3 scripts/extract_texts.py . po/propdeck.pot, "
                      "then msgmerge --update --no-fuzzy-matching po/<language>.po po/propdeck.pot")
    return messages(template)


def check_catalog(path, template, faults):
    name = os.path.relpath(path)
    entries = {entry.msgid: entry for entry in messages(path)}
    for text in sorted(set(entries) - {entry.msgid for entry in template}):
        faults.append("%s: %r is not in the template" % (name, text))
    for source in template:
        entry = entries.get(source.msgid)
        if entry is None or not entry.msgstr:
            faults.append("%s: %r is not translated" % (name, source.msgid))
        elif entry.is_fuzzy:
            faults.append("%s: %r is fuzzy" % (name, source.msgid))
        elif len(mnemonics(entry.msgstr)) != len(mnemonics(source.msgid)):
            faults.append("%s: %r has %d mnemonics in %r" % (
                name, source.msgid, len(mnemonics(entry.msgstr)), entry.msgstr))
    result = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", path],
                            capture_output=True, text=True)
    if result.returncode != 0:
        faults.append("%s: msgfmt --check fails:\n%s" % (name, result.stderr.strip()))
    check_window_mnemonics(name, template, entries, faults)
    language = os.path.basename(path)[:-len(".po")]
    check_glossary(name, os.path.join(os.path.dirname(path), "glossary", language + ".txt"),
                   entries, faults)


def check_window_mnemonics(name, template, entries, faults):
    for window, files in WINDOWS.items():
        owners = {}
        for source in template:
            shown = any(reference.split(":")[0] == SOURCES + file
                        for reference in source.references for file in files)
            entry = entries.get(source.msgid)
            if not shown or entry is None or not entry.msgstr:
                continue
            for key in mnemonics(entry.msgstr):
                owners.setdefault(key, []).append(entry.msgstr)
        for key, texts in sorted(owners.items()):
            if len(texts) > 1:
                faults.append("%s: %s: mnemonic %r in %s" % (name, window, key, texts))


def strings_table(path):
    """The key/value entries of a strings table, comments left out."""
    with open(path, encoding="utf-8") as table:
        text = re.sub(r"/\*.*?\*/", "", table.read(), flags=re.S)
    return dict(STRINGS_ENTRY.findall(text))


def check_bundle_tables(root, languages, faults):
    resources = os.path.join(root, BUNDLE_RESOURCES)
    tables = {}  # table name -> {language: entries}
    for folder in sorted(glob.glob(os.path.join(resources, "*.lproj"))):
        language = os.path.basename(folder)[:-len(".lproj")]
        for path in glob.glob(os.path.join(folder, "*.strings")):
            name = os.path.basename(path)[:-len(".strings")]
            tables.setdefault(name, {})[language] = strings_table(path)
    for name, by_language in sorted(tables.items()):
        keys = set().union(*(entries for language, entries in by_language.items()
                              if language != "en"))
        for language in languages:
            entries = by_language.get(language)
            where = "%s/%s.lproj/%s.strings" % (BUNDLE_RESOURCES, language, name)
            if entries is None:
                faults.append("%s is missing" % where)
                continue
            for key in sorted(keys - {key for key, value in entries.items() if value}):
                faults.append("%s does not translate %r" % (where, key))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.abspath(argv[1])
    faults = []
    template = check_template(root, faults)
    check_description_groups(root, template, faults)
    catalogs = sorted(glob.glob(os.path.join(root, "po", "*.po")))
    english = {entry.msgid: Msg(entry.msgid) for entry in template}
    check_window_mnemonics("English (WINDOWS)", template, english, faults)
    for path in catalogs:
        check_catalog(path, template, faults)
    check_bundle_tables(root, [os.path.basename(path)[:-len(".po")] for path in catalogs], faults)
    for fault in faults:
        print(fault)
    print("%d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
