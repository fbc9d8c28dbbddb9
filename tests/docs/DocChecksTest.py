#!/usr/bin/env python3
"""Tests of the document and structure checkers (scripts/check_doc_paths.py,
check_readme_deliverables.py, check_include_order.py) on small trees made in a temporary folder."""

import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")


def load(name):
    found = importlib.util.spec_from_file_location(name, os.path.join(SCRIPTS, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


doc_paths = load("check_doc_paths")
readme = load("check_readme_deliverables")
include_order = load("check_include_order")


class DocPaths(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for path in ("src/lib/Thing.cpp", "docs/layers/lib.md"):
            os.makedirs(os.path.join(self.root, os.path.dirname(path)), exist_ok=True)
            open(os.path.join(self.root, path), "w").close()

    def tearDown(self):
        self.folder.cleanup()

    def missing(self, text, document="docs/map.md"):
        path = os.path.join(self.root, document)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return [found for _, found in doc_paths.missing_paths(self.root, path)]

    def test_reports_each_missing_path_and_link(self):
        cases = [
            ("`src/lib/Gone.cpp`", ["src/lib/Gone.cpp"]),
            ("`lib/Thing.cpp`", ["lib/Thing.cpp"]),
            ("[page](layers/gone.md)", ["layers/gone.md"]),
            ("[page](layers/lib.md#folders) and `src/gone/`", ["src/gone/"]),
            ("[root](../README.md)", ["../README.md"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(self.missing(text), expected)

    def test_accepts_existing_paths_and_what_names_no_file(self):
        cases = [
            "`src/lib/Thing.cpp`, `src/lib/` and [page](layers/lib.md#folders)",
            "`layers/lib.md` beside the document",
            "`rpc/<library>/api/*.ops`, `$HOME/x`, `build/bench/Bench`, `./build-asan/x`",
            "`/dev/shm`, `a b/c`, `Thing.cpp`, `\"Settings\"/\"Key\"`",
            "[site](https://example.org/x) and [here](#top)",
            "```\n`src/gone.cpp` [x](gone.md)\n```",
        ]
        for text in cases:
            with self.subTest(text=text):
                self.assertEqual(self.missing(text), [])

    def test_walks_the_readme_and_every_page_under_docs(self):
        with open(os.path.join(self.root, "README.md"), "w", encoding="utf-8") as file:
            file.write("`src/gone.cpp`\n")
        listed = [os.path.relpath(path, self.root) for path in doc_paths.documents(self.root)]
        self.assertEqual(listed, ["README.md", "docs/layers/lib.md"])

    def untested_records(self, text, document="docs/layers/lib.md"):
        path = os.path.join(self.root, document)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return doc_paths.records_without_test(path)

    def test_reports_each_difference_record_of_a_layer_page_without_a_test(self):
        page = (
            "# Lib\n\n- not a record: `src/lib/Thing.cpp`\n\n## Differences\n\n"
            "- **Named.** Pinned by `tests/lib/ThingTest.cpp`.\n"
            "- **Wrapped.** What it does and why, pinned by\n  `tests/lib/ThingTest.cpp`.\n"
            "- **Bare.** Pinned by tests/lib/ThingTest.cpp, outside a code span.\n\n"
            "### Group\n\n- **Untested.** Says what and why only.\n"
            "```\n- **Fenced.** no test\n```\n\n## Later\n\n- **After.** no test either\n"
        )
        self.assertEqual(self.untested_records(page), [10, 14])

    def test_reports_each_test_case_a_record_names_that_its_tests_do_not_define(self):
        tests = {
            "tests/lib/ThingTest.cpp":
                "TEST(Thing, Reads) {}\nTEST_F(ThingFile,\n  Writes) {}\nTEST_P(Thing, Grows) {}\n",
            "tests/lib/more/OtherTest.cpp": "TEST(Other, Waits) {}\n// Thing.Gone\n",
        }
        for path, text in tests.items():
            os.makedirs(os.path.join(self.root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.root, path), "w", encoding="utf-8") as file:
                file.write(text)
        page = (
            "# Lib\n\n`Thing.Gone` outside the records\n\n## Differences\n\n"
            "- **Found.** Pinned by `tests/lib/ThingTest.cpp` (`Thing.Reads`, `ThingFile.Writes`,\n"
            "  `Thing.Grows`), `Thing.cpp`, `tests/lib/more/` (`Other.Waits`).\n"
            "- **Renamed.** Pinned by `tests/lib/ThingTest.cpp` (`Thing.ReadsAll`).\n"
            "- **Elsewhere.** Pinned by `tests/lib/more/OtherTest.cpp` (`Thing.Reads`, `Thing.Gone`).\n"
            "- **No file.** Pinned by `tests/lib/GoneTest.cpp` (`Gone.Case`).\n"
        )
        path = os.path.join(self.root, "docs/layers/lib.md")
        with open(path, "w", encoding="utf-8") as file:
            file.write(page)
        self.assertEqual(doc_paths.unknown_cases(self.root, path), [
            (9, "Thing.ReadsAll"), (10, "Thing.Reads"), (10, "Thing.Gone"), (11, "Gone.Case")])

    def test_checks_difference_records_on_layer_pages_only(self):
        page = "## Differences\n\n- **Untested.** no test\n"
        self.assertEqual(self.untested_records(page, "docs/map.md"), [])
        self.assertEqual(self.untested_records(page), [3])


class ReadmeDeliverables(unittest.TestCase):
    README = (
        "# deck\n\n## Deliverables\n\n- `propdeck`, the module\n- the clients `cbasic`,\n"
        "  `cquarn`\n\n## Commands\n\n`cscan` is named here only\n")

    def test_reports_targets_missing_from_the_deliverables_section(self):
        cases = [
            (["propdeck", "cbasic", "cquarn"], []),
            (["propdeck", "cscan"], ["cscan"]),
            (["cpreview", "cbasic"], ["cpreview"]),
        ]
        for targets, expected in cases:
            with self.subTest(targets=targets):
                self.assertEqual(readme.missing_deliverables(self.README, targets), expected)

    def test_a_readme_without_the_section_fails(self):
        self.assertIsNone(readme.missing_deliverables("# deck\n\n- `propdeck`\n", ["propdeck"]))


class IncludeOrder(unittest.TestCase):
    FILES = {
        "framework/UIBase.h": "",
        "widgets/CNText.h": '#include "UIBase.h"\n',
        "items/JPUIBase.h": '#include "CNText.h"\n#include "framework/UIBase.h"\n',
        "panels/JPGroupPanel.h": '#include "JPUIBase.h"\n#include <wx/panel.h>\n',
        "presets/JPPresets.h": '#include "QnControlInfo.h"\n',
        "frame/JPFrame.h": '#include "JPGroupPanel.h"\n#include "JPPresets.h"\n',
    }

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.layer = os.path.join(self.folder.name, include_order.LAYER)

    def tearDown(self):
        self.folder.cleanup()

    def wrong(self, extra):
        for path, text in {**self.FILES, **extra}.items():
            os.makedirs(os.path.join(self.layer, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.layer, path), "w", encoding="utf-8") as file:
                file.write(text)
        files = include_order.layer_files(self.layer)
        return [(including, target) for including, _, target in
                include_order.against_order(include_order.includes(self.layer, files))]

    def test_accepts_includes_of_lower_folders_and_of_files_outside_the_layer(self):
        self.assertEqual(self.wrong({}), [])

    def test_reports_each_include_of_a_folder_on_the_same_level_or_above(self):
        cases = [
            ({"framework/UIBase.cpp": '#include "CNText.h"\n'},
             [("framework/UIBase.cpp", "widgets/CNText.h")]),
            ({"widgets/CNText.cpp": '#include "frame/JPFrame.h"\n'},
             [("widgets/CNText.cpp", "frame/JPFrame.h")]),
            ({"panels/JPGroupPanel.cpp": '  #  include "JPPresets.h"\n'},
             [("panels/JPGroupPanel.cpp", "presets/JPPresets.h")]),
            ({"spare/Thing.h": '#include "UIBase.h"\n'},
             [("spare/Thing.h", "framework/UIBase.h")]),
        ]
        for extra, expected in cases:
            with self.subTest(extra=extra):
                self.assertEqual(self.wrong(extra), expected)
                for path in extra:
                    os.remove(os.path.join(self.layer, path))

    def test_reports_a_bare_name_that_two_folders_hold(self):
        self.wrong({"frame/CNText.h": ""})
        files = include_order.layer_files(self.layer)
        self.assertEqual(include_order.ambiguous_includes(self.layer, files),
                         [("items/JPUIBase.h", 1, "CNText.h")])
        self.assertEqual(include_order.main(["check", self.folder.name]), 1)
        os.remove(os.path.join(self.layer, "frame/CNText.h"))
        self.assertEqual(include_order.main(["check", self.folder.name]), 0)


class ExtensionIncludeOrder(unittest.TestCase):
    """The print-dialog extension's folders: the sub-folders of PPDX count as one, headers of the
    extension are included by path and the engine's by bare name, and the module's entry at the
    top of pde/ may include every folder."""
    FILES = {
        "QuarnUtils/CString.h": "",
        "PPDX/PPDObjects/QuarnPPD.h": '#include "CString.h"\n#include "PPDXGroup.h"\n',
        "PPDX/PPDObjects/Groups/PPDXGroup.h": '#include "QuarnPPD.h"\n',
        "support/ExtensionLog.h": '#include "QuarnPPD.h"\n',
        "helper/HelperApplication.h": '#include "support/ExtensionLog.h"\n',
        "output/QuarnJobTicket.h": '#include "support/ExtensionLog.h"\n',
        "jobnotes/QuarnJobNoteList.h": '#include "output/QuarnJobTicket.h"\n',
        "panel/PDEData.h": '#include "helper/HelperApplication.h"\n'
                           '#include "jobnotes/QuarnJobNoteList.h"\n',
        "pane/CalderFeaturesPDE.h": '#include "panel/PDEData.h"\n',
        "quickaccess/QuickAccessLayout.h": '#include "panel/PDEData.h"\n',
        "ui/CalderFeaturesPDEView.h": '#include "pane/CalderFeaturesPDE.h"\n'
                                      '#include "quickaccess/QuickAccessLayout.h"\n',
        "CalderFeaturesPDEModule.cpp": '#include "ui/CalderFeaturesPDEView.h"\n',
    }

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.layer = os.path.join(self.folder.name, "pde")

    def tearDown(self):
        self.folder.cleanup()

    def check(self, extra):
        """Writes the tree with the extra files; returns the check's status and its lines."""
        for path, text in {**self.FILES, **extra}.items():
            os.makedirs(os.path.join(self.layer, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(self.layer, path), "w", encoding="utf-8") as file:
                file.write(text)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            status = include_order.main(["check", self.folder.name])
        for path in extra:
            os.remove(os.path.join(self.layer, path))
        return status, printed.getvalue().splitlines()

    def test_accepts_the_stated_order(self):
        self.assertEqual(self.check({}), (0, []))

    def test_reports_each_include_of_a_folder_on_the_same_level_or_above(self):
        cases = [
            ({"QuarnUtils/Settings.cpp": '#include "QuarnPPD.h"\n'},
             "pde/QuarnUtils/Settings.cpp:1: includes PPDX/PPDObjects/QuarnPPD.h, which is not "
             "below QuarnUtils"),
            ({"output/PDEDataPostScript.cpp": '#include "panel/PDEData.h"\n'},
             "pde/output/PDEDataPostScript.cpp:1: includes panel/PDEData.h, which is not below "
             "output"),
            ({"output/QuarnJobTicket.cpp": '#include "helper/HelperApplication.h"\n'},
             "pde/output/QuarnJobTicket.cpp:1: includes helper/HelperApplication.h, which is not "
             "below output"),
            ({"pane/CalderFeaturesPDEModule.cpp": '#include "ui/CalderFeaturesPDEView.h"\n'},
             "pde/pane/CalderFeaturesPDEModule.cpp:1: includes ui/CalderFeaturesPDEView.h, which "
             "is not below pane"),
        ]
        for extra, expected in cases:
            with self.subTest(extra=extra):
                self.assertEqual(self.check(extra), (1, [expected]))

    def test_reports_a_bare_name_that_two_folders_hold(self):
        status, lines = self.check({"ui/QuarnPPD.h": ""})
        self.assertEqual(status, 1)
        self.assertEqual(lines, [
            f"pde/{including}:1: includes QuarnPPD.h, which several folders of the layer hold "
            "(the compiler takes the first on its include path)"
            for including in ("PPDX/PPDObjects/Groups/PPDXGroup.h", "support/ExtensionLog.h")])


if __name__ == "__main__":
    unittest.main()
