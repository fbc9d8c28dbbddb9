/*
 * Tests the base class of the job dialogs through a small dialog that holds one choice for each
 * key it is given. Its constructor fills the controls from the session and backs up their values;
 * a simulated pick then sends a change to the session, and OK keeps it while Cancel puts the
 * backup back. Other tests turn controls into setting pairs and pairs into control selections. The
 * last ones load a small paper catalog and check when an entry is blocked and which size control
 * it fills.
 */
#include "JobDialogs.h"

#include "JPUIChoice.h"
#include "JPUIComboBox.h"

#include <wx/sizer.h>

namespace {

// A job dialog with a choice of each key, laid out and backed up as a subclass does.
class ChoiceDialog : public JPDlgContainer
{
public:
    // The order counts: the choices must be added before SetUISettings and BackupSettings, which
    // work on the controls the dialog knows. A key that is not listed here has no backup at first.
    ChoiceDialog(long session, wxWindow* parent, const std::vector<std::wstring>& keys)
        : JPDlgContainer(session, parent, L"Options")
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (const std::wstring& key : keys) {
            // The dialog is the parent window and destroys the control with itself; m_choices
            // merely points to it.
            auto* choice = new JPUIChoice(session, this, key, /*style=*/0);
            AddUIBase(choice);
            column->Add(choice, 0, wxALL, 4);
            m_choices.push_back(choice);
        }
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        CreateOKCancelUIs(buttons, wxLEFT, 10);
        column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
        SetSizerAndFit(column);
        SetUISettings();
        BackupSettings();
    }

    // The user picks the text: the widget changes, then its event reaches the dialog.
    void Choose(std::size_t index, const wxString& text)
    {
        JPUIChoice* choice = m_choices.at(index);
        // Setting a selection from code sends no event, so the dialog would not hear of the pick
        // without the one made below.
        choice->SetUISelection(text);
        // The id and the event object tell the dialog's handler which control changed.
        wxCommandEvent event(wxEVT_CHOICE, choice->GetUIId());
        event.SetEventObject(choice->GetUIHandle());
        // ProcessEvent runs the handler before it returns, so a constraint dialog opened by the
        // pick is already closed when Choose ends.
        GetEventHandler()->ProcessEvent(event);
    }

    std::vector<JPUIChoice*> m_choices;
};

using JobDialogBase = JobDialogTest;

} // namespace

TEST_F(JobDialogBase, CancelRestoresEveryBackedUpKeyAlsoThoseAChildConstraintDialogChanged)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    // The dialog has a control for *Duplex alone, so *MediaType can get into its backup only
    // through the constraint dialog.
    ChoiceDialog dialog(id, &Frame(), {L"*Duplex"});
    EXPECT_EQ(dialog.GetBackupSettings().count(L"*MediaType"), 0u);

    int opened = 0;
    // Short Edge conflicts with Heavyweight. The constraint dialog is answered with OK and sets
    // the media type to Plain, then the two-sided change.
    wxTEST_DIALOG(dialog.Choose(0, "Short Edge"), AnswerConstraintDialog(wxID_OK, &opened));
    ASSERT_EQ(opened, 1) << "the refused change opened the constraint dialog";
    EXPECT_EQ(Current(L"*Duplex"), L"DuplexTumble");
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    ASSERT_EQ(dialog.GetBackupSettings().count(L"*MediaType"), 1u) << "the child's backup merged";

    // Heavyweight is refused while DuplexTumble stands, so *Duplex has to be back at None before
    // the media type can be restored.
    EXPECT_EQ(RunModal(dialog, [&] { Click(dialog, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_EQ(Current(L"*Duplex"), L"None");
    EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight");
}

TEST_F(JobDialogBase, KeepsTheFirstBackupOfAKeyAndIgnoresAnEmptyKey)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {});
    // Records Plain. The second call below finds Gloss, and the merged map brings Heavyweight;
    // neither may replace the first value, or Cancel would restore a state from the middle of the
    // dialog.
    dialog.BackupSetting(L"*MediaType");
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Gloss"), 0);
    dialog.BackupSetting(L"*MediaType");
    dialog.BackupSetting(L"");
    JPSettingsBackup other;
    other[L"*MediaType"] = {L"Heavyweight"};
    other[L"*Duplex"] = {L"DuplexNoTumble"};
    dialog.UpdateBackupSettings(other);

    const JPSettingsBackup& backup = dialog.GetBackupSettings();
    // *MediaType and the merged *Duplex: the merge adds keys that were lacking, and the empty key
    // left no entry.
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_EQ(backup.at(L"*MediaType"), std::vector<CStdStr<wchar_t>>{L"Plain"});
    EXPECT_EQ(backup.at(L"*Duplex"), std::vector<CStdStr<wchar_t>>{L"DuplexNoTumble"});
}

TEST_F(JobDialogBase, OKKeepsTheValuesAndRefreshesTheWindowsControlsOfTheBackedUpKeys)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {L"*MediaType", L"*Duplex"});
    // Drops the calls logged while the dialog was built, so a match below comes from the run
    // itself.
    Calls().clear();
    const int result = RunModal(dialog, [&] {
        dialog.Choose(0, "Gloss");
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Current(L"*MediaType"), L"Gloss");
    // *Duplex was not touched, yet its refresh is expected too: OK refreshes the keys in the
    // backup, not just the changed ones.
    for (const char* call : {"Update *MediaType everywhere", "Update *Duplex everywhere"})
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), call), Calls().end()) << call;
}

TEST_F(JobDialogBase, SetsAControlFromPairsAndSelectsItsFirstItemForAValueItLacks)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {L"*MediaType"});
    JPUIChoice* choice = dialog.m_choices[0];
    struct Case
    {
        std::vector<KeyValue> pairs;
        const char* shown;
    };
    const Case cases[] = {
        {{{L"*Duplex", L"None"}, {L"*MediaType", L"Heavyweight"}}, "Heavyweight"},
        {{{L"*MediaType", L"Cardboard"}}, "Plain"},
        {{{L"*Duplex", L"None"}}, "Plain"}, // no pair of the key: unchanged
    };
    for (const Case& c : cases) {
        // Back to the first item, so Heavyweight from the first case does not carry over into the
        // next. The suffix makes the argument a long, an item index rather than a text.
        choice->SetUISelection(0L);
        dialog.SetUIFromSettings(c.pairs, choice);
        wxString shown;
        choice->GetUISelection(shown);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(JobDialogBase, TurnsControlsIntoPairsKeepingATextNobodyConverts)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {L"*MediaType"});
    // This box brings its own texts, and Metallic has no option name to be turned into, so the
    // pair takes the text as shown.
    auto* listed =
        new JPUIComboBox(id, &dialog, L"*MediaType", L"Media", {L"Gloss", L"Metallic"}, 0);
    std::vector<KeyValue> pairs;
    dialog.m_choices[0]->SetUISelection(wxString("Heavyweight"));
    dialog.SetSettingsFromUI(pairs, dialog.m_choices[0]);
    listed->SetUISelection(wxString("Metallic"));
    // The pair is appended to the list, so the two calls leave two pairs with the same key.
    dialog.SetSettingsFromUI(pairs, listed);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].value, L"Heavyweight");
    EXPECT_EQ(pairs[1].key, L"*MediaType");
    EXPECT_EQ(pairs[1].value, L"Metallic") << "the display text itself";
}

TEST_F(JobDialogBase, ACustomPageSizeControlGivesTwoPairs)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {});
    auto* pageSize = new JPUIPageSize(id, &dialog, L"*PageSize", 257);
    dialog.AddUIBase(pageSize);
    CStdStr<wchar_t> name;
    // Turns the dimensions into the option's display name, the form in which the control takes a
    // custom size.
    Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), L"300 400", name, -1);
    pageSize->UpdateCustomPageSize(name);
    std::vector<KeyValue> pairs;
    dialog.SetSettingsFromUI(pairs, pageSize);
    // The first pair selects the custom size and the second carries its dimensions, written with
    // two decimals: 300 400 becomes 300.00 400.00.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].key, L"*PageSize");
    EXPECT_EQ(pairs[0].value, L"CustomPageSize0");
    EXPECT_EQ(pairs[1].key, L"*CustomPageSize");
    EXPECT_EQ(pairs[1].value, L"300.00 400.00");
}

TEST_F(JobDialogBase, APaperCatalogEntryWithoutPairsOrAnOpenPageRangePasses)
{
    const long id = Open();
    ChoiceDialog dialog(id, &Frame(), {L"*MediaType"});
    // Disabled, because an enabled control would not block an entry anyway. An unknown entry has
    // no pairs to compare, so even this control lets it pass.
    dialog.m_choices[0]->Enable(false);
    std::vector<KeyValue> blockers;
    EXPECT_TRUE(dialog.CanPaperCatalogPopulated(L"no such entry", blockers, 0));
    EXPECT_TRUE(blockers.empty());
}

TEST_F(JobDialogBase, ACancelWhoseRestoreIsRefusedStillCancelsAndLeavesTheLaterKeys)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    ChoiceDialog dialog(id, &Frame(), {L"*MediaType", L"*QnOutputBin"});
    int opened = 0;
    const int result = RunModal(dialog, [&] {
        // Plain replaces the Heavyweight held in the backup, which makes room for the two-sided
        // setting made further down.
        dialog.Choose(0, "Plain");
        dialog.Choose(1, "High-capacity stacker with offset output for long production runs");
        // A key the dialog did not back up now forbids the first backed-up value.
        ASSERT_EQ(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), 0);
        // Cancel tries to bring Heavyweight back, which DuplexTumble forbids, so a constraint
        // dialog opens. Cancelling that ends the restore: the media type stays Plain and
        // *QnOutputBin is not reached, but the dialog still closes with wxID_CANCEL.
        wxTEST_DIALOG(Click(dialog, wxID_CANCEL), AnswerConstraintDialog(wxID_CANCEL, &opened));
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Stacker") << "the restore stopped before it";
}

namespace {

// Catalog entries: a custom size written with decimals, one a point lower, and Letter. The
// catalog gives a custom size its "Dimension" column.
const wchar_t* const Catalog =
    L"<PaperCatalog Checksum=\"1\"><PCColumn value=\"name\" displayvalue=\"Name\"/>"
    L"<PCColumn value=\"Dimension\" displayvalue=\"Size\"/>"
    L"<PCMedia mid=\"pc-1\" name=\"Decimal\" TrayNo=\"1\">"
    L"<PCPPDKeyValue key=\"PageSize\" value=\"CustomPageSize0\"/>"
    L"<ColumnValue key=\"name\" value=\"Decimal\"/>"
    L"<ColumnValue key=\"Dimension\" value=\"612.0 792.0\"/></PCMedia>"
    L"<PCMedia mid=\"pc-2\" name=\"Short\" TrayNo=\"1\">"
    L"<PCPPDKeyValue key=\"PageSize\" value=\"CustomPageSize0\"/>"
    L"<ColumnValue key=\"name\" value=\"Short\"/>"
    L"<ColumnValue key=\"Dimension\" value=\"612 791\"/></PCMedia>"
    L"<PCMedia mid=\"pc-3\" name=\"Letter\" TrayNo=\"1\">"
    L"<PCPPDKeyValue key=\"PageSize\" value=\"Letter\"/>"
    L"<ColumnValue key=\"name\" value=\"Letter\"/></PCMedia>"
    L"</PaperCatalog>\n";

// A page-range item showing a fixed text.
class ShownRange : public UIBase
{
public:
    ShownRange(wxWindow* parent, const wxString& shown) : UIBase(parent, "PageRange"), m_shown(shown)
    {}
    // Returns the stored text, so a test can present a range such as 1- without anybody typing it.
    void GetUISelection(wxString& text) const override { text = m_shown; }

private:
    wxString m_shown;
};

} // namespace

TEST_F(JobDialogBase, ACatalogEntryIsBlockedOnlyByADisabledControlShowingAnotherValue)
{
    const long id = Open(1, 1, L"KRD", Catalog);
    std::vector<KeyValue> entry;
    // Makes sure the catalog was loaded. An entry without pairs passes the check, so the cases
    // below would mean little with an empty catalog.
    ASSERT_GE(Model().GetPaperCatalogItemPPDvalues(L"pc-1", entry), 0);
    ASSERT_EQ(entry.size(), 2u) << "the catalog reached the model";
    ChoiceDialog dialog(id, &Frame(), {});
    auto* pageSize = new JPUIPageSize(id, &dialog, L"*PageSize", 257);
    dialog.AddUIBase(pageSize);
    CStdStr<wchar_t> name;
    Model().GetControlOptionNameFromKey(QnControlInfo::GetCustomPageSizeKey(), L"612 792", name, -1);
    pageSize->UpdateCustomPageSize(name);

    struct Case
    {
        const char* name;
        const wchar_t* entry;
        bool enabled;
        bool passes;
    };
    // Sizes are compared as numbers: 612 and 612.0 are equal, so pc-1 passes, while 792 against
    // 791 blocks pc-2. The same pc-2 passes once the control is enabled, since the control can
    // then take the new size.
    const Case cases[] = {
        {"612 x 792 against 612.0 x 792.0", L"pc-1", false, true},
        {"612 x 792 against 612 x 791", L"pc-2", false, false},
        {"an enabled control takes any entry", L"pc-2", true, true},
        {"an entry without pairs", L"pc-9", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pageSize->Enable(c.enabled);
        std::vector<KeyValue> blockers;
        EXPECT_EQ(dialog.CanPaperCatalogPopulated(c.entry, blockers, 0), c.passes);
        if (c.passes) {
            EXPECT_TRUE(blockers.empty());
        } else {
            // Stops before an empty list is indexed. A blocker pairs the key with the control's
            // title, Page Size, not with the value that is in the way.
            ASSERT_EQ(blockers.size(), 1u);
            EXPECT_EQ(blockers[0].key, L"*PageSize");
            EXPECT_EQ(blockers[0].value, L"Page Size");
        }
    }

    // The same disabled control and entry that were blocked in the second case; the open range 1-
    // alone lets the entry pass now.
    pageSize->Enable(false);
    dialog.AddUIBase(new ShownRange(&dialog, "1-"));
    std::vector<KeyValue> blockers;
    EXPECT_TRUE(dialog.CanPaperCatalogPopulated(L"pc-2", blockers, 0)) << "an open page range";
    EXPECT_TRUE(blockers.empty());
}

TEST_F(JobDialogBase, TheDriverPutsACatalogEntrysPageSizeOnThePrintSize)
{
    const long id = Open(1, 3, L"Driver", Catalog);
    ChoiceDialog dialog(id, &Frame(), {});
    auto* pageSize = new JPUIPageSize(id, &dialog, L"*PageSize", 257);
    auto* printSize = new JPUIPageSize(id, &dialog, L"*QnPrintSize", 257);
    dialog.AddUIBase(pageSize);
    dialog.AddUIBase(printSize);
    // Both controls start at A4, so the checks show which of the two the entry changed.
    pageSize->SetUISelection(wxString("A4"));
    printSize->SetUISelection(wxString("A4"));

    // Letter goes to the print size although the entry names PageSize, and the page size control
    // keeps A4.
    dialog.PopulatePaperCatalog(id, L"pc-3", nullptr);
    wxString shown;
    printSize->GetUISelection(shown);
    EXPECT_EQ(shown, "Letter");
    pageSize->GetUISelection(shown);
    EXPECT_EQ(shown, "A4");

    // A custom size takes the same way: the entry's 612.0 792.0 arrives in the print size as
    // 612.00 792.00, and the page size control is again left alone.
    dialog.PopulatePaperCatalog(id, L"pc-1", nullptr);
    EXPECT_TRUE(printSize->IsCustomPageSizeSelected());
    EXPECT_EQ(printSize->GetCustomPageSizeSetting(), L"612.00 792.00");
    EXPECT_FALSE(pageSize->IsCustomPageSizeSelected());
}
