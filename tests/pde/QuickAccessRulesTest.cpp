// The rules behind the quick-access grid and its customisation window, without a display: what a
// job-note field keeps of an edit, the chosen list and its buttons, the outline's selection.
#include "jobnotes/JobNoteTextRules.h"

#include "PPDXJobNote.h"
#include "PaneSetUp.h"
#include "QuickAccessPPD.h"
#include "panel/PDEData.h"
#include "panel/PPDTree.h"
#include "panel/UI_Panel.h"
#include "printers/QuarnConcordPrinterPList.h"
#include "quickaccess/CustomizeQuickAccessDialogController.h"
#include "quickaccess/TableViewControllerDB.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Only the length limit and the character flags vary between cases; the rest is fixed filler that
// the edit rules are not being asked about.
PPDXJobNote Note(int64_t maxLength, JobNoteFlag flags)
{
    return PPDXJobNote("*Notes1", CFString(L"Note"), ControlFlags(), PostScriptCode(),
                       CString(nullptr), "ISOLatin1", true, maxLength, flags, 0);
}

// Reduces the rows to their keywords in list order, so that one vector comparison checks both
// content and order.
Strings Keywords(const std::vector<TableViewControllerDB::Chosen>& chosen)
{
    Strings keywords;
    for (const TableViewControllerDB::Chosen& c : chosen)
        keywords.push_back(c.keyword);
    return keywords;
}

// The same reduction for the shortcuts held by the panel's tree, which lets them be compared
// directly with the chosen list.
Strings Keywords(const std::vector<PPDTree::Shortcut>& shortcuts)
{
    Strings keywords;
    for (const PPDTree::Shortcut& shortcut : shortcuts)
        keywords.push_back(shortcut.keyword);
    return keywords;
}

// A panel over the features fixture: groups FPPaper (*PageSize, *QnPrintSize, *QnTray,
// *QnMedia), FPFinishing (*QnDuplex, *QnCollate) and FPQnNotes (six notes); its shortcuts
// *PageSize, *QnCollate, *QnDuplex, *Notes1.
struct FeaturesPanel
{
    // Takes other PPD text as well, so a generated description can stand in for the fixture.
    explicit FeaturesPanel(const std::string& ppd = PaneSetUp::ReadFixture("quarn-features.ppd"))
        : pane(ppd)
    {}
    // The order of these members matters: data is initialised from the model and host inside pane,
    // and panel from data. Members are built in declaration order and destroyed in reverse, so
    // each one exists for as long as a later one may refer to it.
    PaneSetUp pane;
    PDEData data{*pane.model, "Calder", pane.host};
    UI_Panel panel{data};
};

// What the list holds right after Open on the features fixture. It is also the expected result of
// each step below that must change nothing or must undo its changes.
const Strings OpenedList = {"*PageSize", "*QnCollate", "*QnDuplex", "*Notes1"};

} // namespace

TEST(JobNoteTextRules, AnEditKeepsTheNotesLengthAndCharacterClass)
{
    using namespace JobNoteFlags;
    struct Case
    {
        const char* name;
        int64_t maxLength;
        JobNoteFlag flags;
        const char* editingBegan; // the field's text when its editing began; null: not begun
        int32_t tag;              // the edited field (editing began in field 1)
        const char* text;
        bool japanese;
        const char* field;
        const char* stored; // null: the note is left as it was
    };
    // An accented letter here takes two bytes in UTF-8, so three of them are six bytes and still
    // fit a length of 3. Under digits only, one edit takes out a single character, the last one
    // not allowed: "1a2b3" loses the b and keeps the a. An over-long text has two outcomes: the
    // field being edited returns to its earlier text with nothing stored, while in the other
    // situations the text is cut to the length and stored.
    const Case cases[] = {
        {"text within the length", 5, 0, nullptr, 1, "abc", false, "abc", "abc"},
        {"lengths count characters", 3, 0, nullptr, 1, "\xC3\xA9\xC3\xA9\xC3\xA9", false,
         "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"too long in the field being edited: back to its text", 3, 0, "ab", 1, "abcd", false, "ab",
         nullptr},
        {"too long on a Japanese PPD: cut and stored", 3, 0, "ab", 1, "abcd", true, "abc", "abc"},
        {"too long in another field: cut and stored", 3, 0, "ab", 2, "abcd", false, "abc", "abc"},
        {"an empty text does not begin the editing", 3, 0, "", 1, "abcd", false, "abc", "abc"},
        {"no length: nothing is stored", 0, 0, nullptr, 1, "a", false, "a", nullptr},
        {"digits only: the last other character goes", 9, Numeric, nullptr, 1, "1a2b3", false,
         "1a23", "1a23"},
        {"digits only: a multibyte character goes whole", 9, Numeric, nullptr, 1, "12\xC3\xA9",
         false, "12", "12"},
        {"digits only: a comma goes without MultiComma", 9, Numeric, nullptr, 1, "1,2", false, "12",
         "12"},
        {"digits only: commas stay with MultiComma", 9, Numeric | MultiComma, nullptr, 1, "1,2",
         false, "1,2", "1,2"},
        {"digits only: hyphens stay with Hyphen", 9, Numeric | Hyphen, nullptr, 1, "1-2", false,
         "1-2", "1-2"},
        {"letters and digits: nothing goes", 9, Numeric | Alpha, nullptr, 1, "1a2", false, "1a2",
         "1a2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PPDXJobNote note = Note(c.maxLength, c.flags);
        // Fresh rules for each case, because they remember which field is being edited and its
        // text.
        JobNoteTextRules rules;
        // Editing begins in field 1 whatever the case's tag, so a tag of 2 stands for an edit
        // arriving from another field. A null skips the call, while an empty string still makes
        // it.
        if (c.editingBegan != nullptr)
            rules.BeginEditing(1, c.editingBegan);
        const JobNoteTextRules::Result result = rules.Edit(note, c.tag, c.text, c.japanese);
        EXPECT_EQ(result.fieldText, c.field);
        // The optional keeps "nothing stored" apart from "an empty text stored"; comparing plain
        // strings would merge the two.
        EXPECT_EQ(result.stored, c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
    }
}

TEST(JobNoteTextRules, AnAcceptedEditIsTheTextAnOverLongOneFallsBackTo)
{
    const PPDXJobNote note = Note(3, 0);
    JobNoteTextRules rules;
    // The text to fall back to moves with each accepted edit. It starts as "a", "xyz" fits the
    // length of 3 and replaces it, and the four characters of "xyzw" then return the field to
    // "xyz" and not to "a".
    rules.BeginEditing(1, "a");
    rules.Edit(note, 1, "xyz", false);
    EXPECT_EQ(rules.Edit(note, 1, "xyzw", false).fieldText, "xyz");
}

TEST(TableViewControllerDB, TheButtonsChangeTheChosenList)
{
    using Step = std::function<void(TableViewControllerDB&)>;
    struct Case
    {
        const char* name;
        Step step;
        Strings chosen;
    };
    const Case cases[] = {
        {"open takes the pane's shortcuts", [](TableViewControllerDB&) {}, OpenedList},
        {"add appends the known keywords not yet chosen",
         [](TableViewControllerDB& db) {
             // Only *QnTray and *QnMedia are new: *PageSize is chosen already, *QnNoSuchOption is
             // not in the PPD, and the second *QnTray repeats the first. The additions go to the
             // end in the order given.
             db.Add({"*QnTray", "*PageSize", "*QnNoSuchOption", "*QnMedia", "*QnTray"});
         },
         {"*PageSize", "*QnCollate", "*QnDuplex", "*Notes1", "*QnTray", "*QnMedia"}},
        {"remove takes rows in any order, each once",
         [](TableViewControllerDB& db) {
             // Row numbers refer to the list as it was before the call. Rows 0 and 2 are *PageSize
             // and *QnDuplex; were the numbers applied one after another to a shrinking list, the
             // repeated 2 could hit a different row.
             db.Remove({2, 0, 2});
         },
         {"*QnCollate", "*Notes1"}},
        {"remove passes over rows past the end",
         [](TableViewControllerDB& db) {
             // With four rows the last valid index is 3, so 4 tests the boundary itself and 9 a
             // row well beyond it.
             db.Remove({4, 9});
         },
         OpenedList},
        {"move up",
         [](TableViewControllerDB& db) { EXPECT_TRUE(db.MoveUp(1)); },
         {"*QnCollate", "*PageSize", "*QnDuplex", "*Notes1"}},
        {"the first row does not move up",
         [](TableViewControllerDB& db) { EXPECT_FALSE(db.MoveUp(0)); }, OpenedList},
        {"move down",
         [](TableViewControllerDB& db) { EXPECT_TRUE(db.MoveDown(2)); },
         {"*PageSize", "*QnCollate", "*Notes1", "*QnDuplex"}},
        {"the last row does not move down",
         [](TableViewControllerDB& db) { EXPECT_FALSE(db.MoveDown(3)); }, OpenedList},
        {"defaults: the PPD's shortcuts the pane may show",
         [](TableViewControllerDB& db) {
             // Two rows are removed first so that Defaults has something to restore.
             db.Remove({0, 1});
             db.Defaults();
         },
         OpenedList},
        {"cancel: back to the list of the last open",
         [](TableViewControllerDB& db) {
             db.Remove({0});
             db.Add({"*QnTray"});
             db.Cancel();
         },
         OpenedList},
        {"cancel after OK: back to the list OK stored",
         [](TableViewControllerDB& db) {
             // OK moves the point that Cancel returns to. The removal of *PageSize therefore
             // survives, and only the later *QnTray is dropped.
             db.Remove({0});
             db.OK();
             db.Add({"*QnTray"});
             db.Cancel();
         },
         {"*QnCollate", "*QnDuplex", "*Notes1"}},
        {"OK of an empty list: the duplex and sort popups the PPD has",
         [](TableViewControllerDB& db) {
             // Emptying the list and pressing OK does not leave it empty: *QnDuplex comes back as
             // the only row.
             db.Remove({0, 1, 2, 3});
             db.OK();
         },
         {"*QnDuplex"}},
    };
    // Each case gets its own panel, since OK rewrites the panel's shortcuts and a shared one would
    // open the next case with a different list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeaturesPanel features;
        TableViewControllerDB db(features.panel);
        db.Open();
        c.step(db);
        EXPECT_EQ(Keywords(db.ChosenControls()), c.chosen);
    }
}

TEST(TableViewControllerDB, OKRewritesThePanesShortcutsAndStoresThem)
{
    FeaturesPanel features;
    TableViewControllerDB db(features.panel);
    db.Open();
    // Row 1 is *QnCollate. After it goes, *QnTray is appended as row 3, and moving that row up
    // swaps it with *Notes1, which gives the order expected below.
    db.Remove({1});
    db.Add({"*QnTray"});
    ASSERT_TRUE(db.MoveUp(3));
    // Edits stay in the dialog's own list until OK, so the tree must still hold the opened list at
    // this point.
    EXPECT_EQ(Keywords(features.panel.Tree().Shortcuts()), OpenedList) << "before OK";
    db.OK();
    const Strings chosen = {"*PageSize", "*QnDuplex", "*QnTray", "*Notes1"};
    EXPECT_EQ(Keywords(features.panel.Tree().Shortcuts()), chosen);
    Strings stored;
    // Read through a separate object under the printer name the panel was made with, so this
    // checks the stored record and not a list held by the dialog.
    QuarnConcordPrinterPList().GetDataBlob("Calder", ShortcutBlockType, stored);
    EXPECT_EQ(stored, chosen) << "the printer's record";
}

TEST(TableViewControllerDB, TheMoveButtonsNeedOneRowThatCanMove)
{
    struct Case
    {
        std::vector<std::size_t> selection;
        bool up;
        bool down;
    };
    // Four rows are open, numbered 0 to 3. The end rows can each move one way only; an empty
    // selection, two rows at once, or row 4 just past the end allow neither move.
    const Case cases[] = {
        {{}, false, false}, {{0}, false, true},     {{1}, true, true},
        {{3}, true, false}, {{1, 2}, false, false}, {{4}, false, false},
    };
    FeaturesPanel features;
    TableViewControllerDB db(features.panel);
    db.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selection));
        EXPECT_EQ(db.CanMoveUp(c.selection), c.up);
        EXPECT_EQ(db.CanMoveDown(c.selection), c.down);
    }
}

TEST(TableViewControllerDB, AFullListTakesNoMore)
{
    // Two groups of 60 popups with 120 shortcut lines ask for more than the list may hold, so it
    // is already full when opened.
    FeaturesPanel features(MakeQuickAccessPPD(2, 60, 120));
    TableViewControllerDB db(features.panel);
    db.Open();
    ASSERT_EQ(db.ChosenControls().size(), PPDTree::MaxShortcuts);
    EXPECT_FALSE(db.CanAdd());
    // This is the very last popup, beyond the shortcuts that fitted. The refusal therefore comes
    // from the limit and not from the keyword being chosen already.
    db.Add({"*QnG2C60"});
    EXPECT_EQ(db.ChosenControls().size(), PPDTree::MaxShortcuts);
    // One removal frees one place. Of the two keywords offered next, the first takes it and the
    // second is left out, so an Add may be carried out in part.
    db.Remove({0});
    EXPECT_TRUE(db.CanAdd());
    db.Add({"*QnG2C59", "*QnG2C60"});
    EXPECT_EQ(db.ChosenControls().back().keyword, "*QnG2C59") << "only while there is room";
}

TEST(CustomizeQuickAccessDialogController, ASelectionGivesEachKeywordOnceInItemOrder)
{
    using Item = CustomizeQuickAccessDialogController::Item;
    // Used in place of a control index, this value makes an item mean the whole group.
    constexpr std::size_t Group = Item::GroupItem;
    struct Case
    {
        const char* name;
        std::vector<Item> selection;
        Strings keywords;
    };
    // An item is a group index followed by a control index: {1, 1} is the second control of
    // FPFinishing, *QnCollate. When the whole group follows it, only *QnDuplex is added, because
    // *QnCollate keeps its earlier place. Indexes past the groups, or past the four controls of
    // group 0, are passed over.
    const Case cases[] = {
        {"nothing selected", {}, {}},
        {"a group gives its controls in tree order",
         {{0, Group}},
         {"*PageSize", "*QnPrintSize", "*QnTray", "*QnMedia"}},
        {"a control gives its own keyword", {{1, 1}}, {"*QnCollate"}},
        {"a control inside a selected group comes once",
         {{0, Group}, {0, 2}},
         {"*PageSize", "*QnPrintSize", "*QnTray", "*QnMedia"}},
        {"items keep their order", {{1, 1}, {1, Group}}, {"*QnCollate", "*QnDuplex"}},
        {"items past the tree give nothing", {{9, Group}, {0, 9}}, {}},
    };
    FeaturesPanel features;
    const CustomizeQuickAccessDialogController controller(features.panel.Tree());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controller.SelectedKeywords(c.selection), c.keywords);
    }
    // Four, two and six controls in the fixture's three groups.
    EXPECT_EQ(controller.numberOfAvailableShortcuts(), 12u) << "every control of every group";
}
