#!/usr/bin/env python3
"""Tests of the translation checkers' own rules: the glossary, the mnemonics of one window and
the description files' group names (scripts/check_translations.py), and the glyph coverage of
the installed fonts (scripts/check_glyphs.py), on small catalogs and trees made in a temporary
folder."""

import importlib.util
import os
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)


def load(name):
    found = importlib.util.spec_from_file_location(name, os.path.join(SCRIPTS, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


checks = load("check_translations")
glyphs = load("check_glyphs")


class Entry:
    def __init__(self, msgid, msgstr, references=()):
        self.msgid = msgid
        self.msgstr = msgstr
        self.references = list(references)


def catalog(pairs):
    return {msgid: Entry(msgid, msgstr) for msgid, msgstr in pairs}


class Glossary(unittest.TestCase):
    LINES = ("# German\n"
             "jobs? = auftr\n"
             "(?<!slip )sheets? = bl(a|ä)tt\n"
             "tabs? = register\n")

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "de.txt")
        self.write(self.LINES)
        self.required = checks.GLOSSARY_TERMS
        checks.GLOSSARY_TERMS = ["Job", "Sheet", "Tab"]

    def tearDown(self):
        checks.GLOSSARY_TERMS = self.required
        self.folder.cleanup()

    def write(self, text):
        with open(self.path, "w", encoding="utf-8") as glossary:
            glossary.write(text)

    def faults(self, pairs):
        faults = []
        checks.check_glossary("de.po", self.path, catalog(pairs), faults)
        return faults

    def test_an_entry_holding_a_term_needs_its_rendering(self):
        cases = [
            (("Jobs", "Aufträge"), 0),
            (("multiple jobs selected", "mehrere AUFTRÄGE ausgewählt"), 0),  # any case
            (("Job View", "Taskansicht"), 1),
            (("Pages per Sheet", "Seiten pro Blatt"), 0),
            (("Blank Sheets", "Leerblätter"), 0),  # a form of the rendering
            (("Sheets", "Bögen"), 1),
            (("Slip Sheets", "Trennbögen"), 0),  # the term excludes slip sheets
            (("&New Tab", "Neues Re&gister"), 0),  # marks do not split a word
            (("Table", "Tabelle"), 0),  # whole words only
            (("Tab", ""), 0),  # untranslated entries are another check's
        ]
        for pair, count in cases:
            with self.subTest(pair=pair):
                self.assertEqual(len(self.faults([pair])), count, self.faults([pair]))

    def test_every_required_term_has_a_line(self):
        self.write("jobs? = auftr\n")
        faults = self.faults([])
        self.assertEqual(len(faults), 2, faults)
        self.assertIn("'Sheet'", faults[0])
        self.assertIn("'Tab'", faults[1])

    def test_a_broken_line_or_a_missing_file_is_a_fault(self):
        self.write("jobs? auftr\n")
        self.assertIn("de.txt:1", self.faults([])[0])
        os.unlink(self.path)
        self.assertIn("no glossary", self.faults([])[0])


class WindowMnemonics(unittest.TestCase):
    def setUp(self):
        self.windows = checks.WINDOWS
        checks.WINDOWS = {"dialog": ["ui/Dialog.cpp", "ui/Buttons.cpp"],
                          "other": ["ui/Other.cpp"]}

    def tearDown(self):
        checks.WINDOWS = self.windows

    def test_two_texts_of_one_window_may_not_share_a_mnemonic(self):
        source = checks.SOURCES
        template = [Entry("&Update", "", [source + "ui/Dialog.cpp:3"]),
                    Entry("&Cancel", "", [source + "ui/Buttons.cpp:9"]),
                    Entry("&Apply", "", [source + "ui/Other.cpp:1"])]
        cases = [
            ({"&Update": "&Aktualisieren", "&Cancel": "&Abbrechen", "&Apply": "&Anwenden"}, 1),
            ({"&Update": "Aktua&lisieren", "&Cancel": "&Abbrechen", "&Apply": "&Anwenden"}, 0),
            ({"&Update": "更新(&A)", "&Cancel": "キャンセル(&a)", "&Apply": "適用(&A)"}, 1),
        ]
        for translations, count in cases:
            with self.subTest(translations=translations):
                faults = []
                entries = catalog(translations.items())
                checks.check_window_mnemonics("de.po", template, entries, faults)
                self.assertEqual(len(faults), count, faults)


class DescriptionGroups(unittest.TestCase):
    def test_reports_each_group_name_the_template_lacks_once(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "samples"))
            os.makedirs(os.path.join(root, "tests", "fixtures", "ui"))
            for path, text in [
                    ("samples/a.ppd", "*%QuarnGroupName FPMedia/Media: \"\"\n"
                                      "*%QuarnGroupName Extras/Extras: \"\"\n"),
                    ("tests/fixtures/ui/b.ppd", "*%QuarnSubGroupName QnSGTray/Tray: Box\n"
                                                "*%QuarnGroupName Extras/Extras: \"\"\n"),
                    ("tests/fixtures/ui/notes.txt", "*%QuarnGroupName X/Ignored: \"\"\n")]:
                with open(os.path.join(root, path), "w", encoding="latin-1") as file:
                    file.write(text)
            faults = []
            checks.check_description_groups(root, [Entry("Media", "")], faults)
            self.assertEqual(len(faults), 2, faults)
            self.assertIn("'Extras' of samples/a.ppd", faults[0])
            self.assertIn("'Tray' of tests/fixtures/ui/b.ppd", faults[1])


class GlyphCoverage(unittest.TestCase):
    def test_reads_fontconfigs_charset_of_numbers_and_ranges(self):
        self.assertEqual(glyphs.parse_charset("20-22 41 4e00-4e01"),
                         {0x20, 0x21, 0x22, 0x41, 0x4E00, 0x4E01})
        self.assertEqual(glyphs.parse_charset(""), set())

    def test_names_each_character_no_font_draws_once(self):
        drawable = glyphs.parse_charset("20-7e 4e00")
        texts = ["Tab\tText\n", "\u4e00\u4e8c", "\u4e8c\u00e9"]
        self.assertEqual(glyphs.missing_characters(texts, drawable), ["\u00e9", "\u4e8c"])


if __name__ == "__main__":
    unittest.main()
