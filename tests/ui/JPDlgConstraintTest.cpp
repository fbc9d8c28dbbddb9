/*
 * Drives the constraint dialog against a job session: a setting is put in place, a conflicting
 * change is refused, and the dialog built on that session proposes changes that resolve the
 * conflict. Some tests pass a ready-made proposal instead, to fix the number of rows or the
 * outcome. The tests then answer the dialog and compare the session's values, the list of settings
 * handed to the opener and the backup of replaced values. Layout, the automatic case that shows no
 * window, the mixed media warning and translated texts are covered as well.
 */
#include "JobDialogs.h"

#include "CNListCtrl.h"
#include "StringTables.h"

#include "QnModelResult.h"

#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

using ConstraintDialog = JobDialogTest;

// The default height of a resolution table in the dialog's font, as the dialog builds one.
int DefaultTableHeight(wxWindow& parent)
{
    // A local child window: its destructor takes it out of the parent again, so measuring leaves
    // no extra table in the frame.
    CNListCtrl table(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_NO_SORT_HEADER);
    return table.GetSize().y;
}

std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<KeyValue>& list)
{
    // Order and duplicates are kept, because the tests also check in which order the settings are
    // to be applied.
    std::vector<std::pair<std::string, std::string>> out;
    for (const KeyValue& pair : list)
        out.emplace_back(wxString(pair.key).ToStdString(), wxString(pair.value).ToStdString());
    return out;
}

// Twelve proposed changes of real options, each to the bin whose long name makes the table
// wider than the dialog's texts.
JPConstraintProposal TwelveChanges()
{
    JPConstraintProposal proposal;
    proposal.conflicts = {{L"*Duplex", L"DuplexTumble"}, {L"*MediaType", L"Heavyweight"}};
    // Resolutions go in twos, the current pair and then the proposed one, so 12 passes give 24
    // entries but 12 table rows.
    for (int i = 0; i < 12; ++i) {
        proposal.resolutions.emplace_back(L"*QnOutputBin", L"Top");
        proposal.resolutions.emplace_back(L"*QnOutputBin", L"Stacker");
    }
    proposal.solved = true;
    return proposal;
}

} // namespace

TEST_F(ConstraintDialog, ShowsTheConflictAndAppliesTheProposalThenTheRefusedChangeOnOK)
{
    const long id = Open();
    // Heavyweight must be in place first, since it is what makes the two-sided change below
    // conflict.
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    Refuse(L"*Duplex", L"DuplexTumble");

    JPDlgConstraint dialog(id, &Frame(), L"Conflict", /*applyOnOK=*/true);
    ASSERT_FALSE(dialog.IsAutomatic());
    std::vector<KeyValue> settings;
    dialog.GetKeySettings(settings);
    // The order matters: the media type has to leave Heavyweight before the session accepts
    // DuplexTumble.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"*MediaType", "Plain"}, {"*Duplex", "DuplexTumble"}};
    EXPECT_EQ(Pairs(settings), expected) << "the proposals, then the refused change";

    for (const char* text : {"Two-Sided", "Short Edge", "Media Type", "Heavyweight"})
        EXPECT_TRUE(HasLabel(dialog, text)) << text << " among the conflict rows";
    EXPECT_FALSE(HasLabel(dialog, "Custom Page Size"));
    CNListCtrl* table = dialog.GetResolutionTable();
    ASSERT_NE(table, nullptr);
    // The conflict names two settings, but one change resolves it, so the table has a single row.
    // The refused change itself is not listed there.
    EXPECT_EQ(table->GetItemCount(), 1);
    EXPECT_EQ(table->GetColumnItemText(0, 0), "Media Type");
    EXPECT_EQ(table->GetColumnItemText(0, 1), "Heavyweight");
    EXPECT_EQ(table->GetColumnItemText(0, 2), "Plain");
    // A single row leaves the table at its default height.
    EXPECT_EQ(table->GetSize().y, DefaultTableHeight(Frame()));
    EXPECT_TRUE(IsEnabled(dialog, wxID_OK));
    EXPECT_TRUE(HasLabel(
        dialog, "To automatically resolve the conflicts as shown in the table below, click OK."));

    const int result = RunModal(dialog, [&] {
        EXPECT_TRUE(SaveScreenshot(dialog, "constraint-dialog"));
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Current(L"*MediaType"), L"Plain");
    EXPECT_EQ(Current(L"*Duplex"), L"DuplexTumble");
    // The backup holds the value from before the dialog applied its changes, which is what a later
    // Cancel in the opener needs.
    const JPSettingsBackup& backup = dialog.GetBackupSettings();
    ASSERT_EQ(backup.count(L"*MediaType"), 1u);
    EXPECT_EQ(backup.at(L"*MediaType").front(), L"Heavyweight");
    EXPECT_TRUE(Model().GetControlConstraintEnabled(L"*MediaType")) << "enforcement back on";
}

TEST_F(ConstraintDialog, TheConflictRowsStandInsideTheirBoxUnderTheColumnTitles)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    Refuse(L"*Duplex", L"DuplexTumble");
    JPDlgConstraint dialog(id, &Frame(), L"Conflict", /*applyOnOK=*/true);
    // ADD_FAILURE does not end the test and the callers dereference the result, so a missing label
    // yields the dialog instead of null. The cast limits the search to static texts; a button or
    // table is passed over.
    const auto label = [&](const wxString& text) -> wxWindow* {
        for (wxWindow* child : dialog.GetChildren()) {
            auto* shown = dynamic_cast<wxStaticText*>(child);
            if (shown != nullptr && shown->GetLabel() == text)
                return shown;
        }
        ADD_FAILURE() << "no label " << text;
        return &dialog;
    };
    wxStaticBox* box = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* found = dynamic_cast<wxStaticBox*>(child))
            box = found;
    }
    ASSERT_NE(box, nullptr);
    int boxTop = 0;
    int boxSide = 0;
    // The border depends on the platform and theme, so it is asked of the box rather than written
    // as a number.
    box->GetBordersForSizer(&boxTop, &boxSide);
    const wxRect name = label("Media Type")->GetRect();
    const wxRect value = label("Heavyweight")->GetRect();
    // 6 pixels inside the box's own border, the values 12 pixels after the names' column.
    EXPECT_EQ(name.x, box->GetPosition().x + boxSide + 6);
    // GetRight is the last pixel inside the rectangle, so 1 is added to reach the first one past
    // it. A name column at x 10 that is 50 wide ends at 59, and the values start at 72.
    EXPECT_EQ(value.x, name.GetRight() + 1 + 12);
    EXPECT_EQ(label("Two-Sided")->GetPosition().x, name.x);
    EXPECT_EQ(label("Item")->GetPosition().x, name.x);
    EXPECT_EQ(label("Current selection")->GetPosition().x, value.x);
    // The column titles stand above the box, not in it: even their lowest pixel is higher than the
    // box's top.
    EXPECT_LT(label("Current selection")->GetRect().GetBottom(), box->GetPosition().y);
}

TEST_F(ConstraintDialog, CancelAppliesNothing)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    Refuse(L"*Duplex", L"DuplexTumble");
    JPDlgConstraint dialog(id, &Frame(), L"Conflict", /*applyOnOK=*/true);
    EXPECT_EQ(RunModal(dialog, [&] { Click(dialog, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight");
    EXPECT_EQ(Current(L"*Duplex"), L"None");
    // Building and cancelling the dialog replaces no value, so there is nothing to back up.
    EXPECT_TRUE(dialog.GetBackupSettings().empty());
}

TEST_F(ConstraintDialog, ElevenOrMoreChangesScrollInATableElevenRowsHighAndWider)
{
    const long id = Open();
    JPDlgConstraint twelve(id, &Frame(), L"Conflict", true, TwelveChanges());
    JPConstraintProposal tenChanges = TwelveChanges();
    // 20 entries are ten changes, because each change takes a current and a proposed entry.
    tenChanges.resolutions.resize(20);
    JPDlgConstraint ten(id, &Frame(), L"Conflict", true, tenChanges);

    CNListCtrl* table = twelve.GetResolutionTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetItemCount(), 12);
    wxRect row;
    ASSERT_TRUE(table->GetItemRect(0, row));
    // row.y is where the first row starts, below the header. With row.y 25 and rows 20 high, both
    // tables are 25 + 220 = 245 high; ten rows fit into that, while twelve need 265 and have to
    // scroll.
    EXPECT_EQ(table->GetSize().y, row.y + 11 * row.height) << "eleven rows high";
    EXPECT_EQ(ten.GetResolutionTable()->GetSize().y, row.y + 11 * row.height)
        << "ten changes and the header";
    // The same columns: the wider dialog is the scroll bar's width.
    EXPECT_EQ(twelve.GetSize().x - ten.GetSize().x,
              wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &twelve));
    // The extra width must leave room for all three columns, or the vertical bar would bring a
    // horizontal one with it.
    EXPECT_GE(twelve.GetClientSize().x, table->GetColumnWidth(0) + table->GetColumnWidth(1) +
                                           table->GetColumnWidth(2));
    RunModal(twelve, [&] {
        // GTK's overlay bar stayed hidden over the rows: the bar shows beside them now.
        EXPECT_GE(table->GetSize().x - table->GetClientSize().x,
                  wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &twelve) / 2)
            << "the bar takes its room beside the rows";
        EXPECT_TRUE(SaveScreenshot(twelve, "constraint-dialog-twelve-changes"));
        Click(twelve, wxID_CANCEL);
    });
}

TEST_F(ConstraintDialog, OnlyTheRefusedChangeShowsTheCustomPageSizeCell)
{
    const long id = Open();
    JPConstraintProposal proposal;
    // One conflict pair and no resolutions: the refused change stands alone. With a second
    // conflicting setting beside it, as in the first test, the page size label is absent.
    proposal.conflicts = {{L"*MediaType", L"Gloss"}};
    JPDlgConstraint dialog(id, &Frame(), L"Conflict", true, proposal);
    EXPECT_TRUE(HasLabel(dialog, "Custom Page Size"));
    EXPECT_FALSE(IsEnabled(dialog, wxID_OK)) << "no proposal";
    EXPECT_FALSE(dialog.IsAutomatic());
}

TEST_F(ConstraintDialog, DisablesOKForAProposalItCannotApply)
{
    const long id = Open();
    struct Case
    {
        const char* name;
        KeyValue proposed;
        bool solved;
        bool jobLocked; // the loaded job's media option disabled, holding Plain
        bool okEnabled;
    };
    // OK needs a solved proposal whose key is not empty and whose value the loaded job can take. A
    // locked job option blocks Gloss, but not Plain: the job already holds that value, so nothing
    // has to change there.
    const Case cases[] = {
        {"a settable proposal", {L"*MediaType", L"Gloss"}, true, false, true},
        {"a proposal without a key", {L"", L"Gloss"}, true, false, false},
        {"a value the loaded job cannot take", {L"*MediaType", L"Gloss"}, true, true, false},
        {"the value the loaded job holds", {L"*MediaType", L"Plain"}, true, true, true},
        {"no solution", {L"*MediaType", L"Gloss"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is shared by the cases, so the option is set in each pass, which also
        // unlocks it again after a locked case.
        Model().SetJobControlEnabled(0, L"*MediaType", !c.jobLocked);
        JPConstraintProposal proposal;
        proposal.conflicts = {{L"*Duplex", L"DuplexTumble"}, {L"*MediaType", L"Heavyweight"}};
        // The first entry is the current pair and the second the proposed one, so this is one
        // change.
        proposal.resolutions = {{L"*MediaType", L"Heavyweight"}, c.proposed};
        proposal.solved = c.solved;
        JPDlgConstraint dialog(id, &Frame(), L"Conflict", true, proposal);
        EXPECT_FALSE(dialog.IsAutomatic());
        EXPECT_EQ(IsEnabled(dialog, wxID_OK), c.okEnabled);
        EXPECT_TRUE(HasLabel(dialog, "To return to the previous selection, click Cancel."));
    }
}

TEST_F(ConstraintDialog, ADialogOfOnlyAutomaticChangesIsNeverShown)
{
    for (const bool apply : {true, false}) {
        SCOPED_TRACE(apply ? "apply on OK" : "the opener applies");
        // Opened anew in each pass: the first leaves 2UP and True behind, while the second expects
        // to find 1UP and False at its end.
        const long id = Open();
        Refuse(L"*QnNUpOption", L"2UP");
        JPDlgConstraint dialog(id, &Frame(), L"Conflict", apply);
        ASSERT_TRUE(dialog.IsAutomatic());
        EXPECT_FALSE(dialog.IsShown());
        int result = 0;
        // Any modal run would fail the test as unexpected.
        wxTEST_DIALOG(result = dialog.ShowModal(), wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
        EXPECT_EQ(result, wxID_OK);
        std::vector<KeyValue> settings;
        dialog.GetKeySettings(settings);
        // The list comes out the same in both passes, scaling first and then the refused layout.
        // What differs is who applies it.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"*QnAutoScaling", "True"}, {"*QnNUpOption", "2UP"}};
        EXPECT_EQ(Pairs(settings), expected);
        // Without applyOnOK the result is still wxID_OK, but the session keeps its values and no
        // backup is made; the opener has to apply the list from GetKeySettings.
        EXPECT_EQ(Current(L"*QnNUpOption"), apply ? L"2UP" : L"1UP");
        EXPECT_EQ(Current(L"*QnAutoScaling"), apply ? L"True" : L"False");
        EXPECT_EQ(dialog.GetBackupSettings().count(L"*QnAutoScaling"), apply ? 1u : 0u);
    }
}

TEST_F(ConstraintDialog, ACancelledMixedMediaWarningAppliesNothing)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*QnMMInUse", L"True"), 0);
    Refuse(L"*QnOutputBin", L"Stacker");
    JPDlgConstraint dialog(id, &Frame(), L"Conflict", true);
    ASSERT_FALSE(dialog.IsAutomatic());
    ShownMessage warning;
    int result = 0;
    // OK, the warning cancelled: the dialog stays; then Cancel.
    result = RunModal(dialog, [&] {
        // The click opens the warning inside the dialog's own modal run and returns once the
        // warning is answered. Cancelling it must leave the dialog open, so a second click is
        // needed to end the run.
        wxTEST_DIALOG(Click(dialog, wxID_OK), ExpectMessage(warning, wxID_CANCEL));
        EXPECT_TRUE(dialog.IsModal());
        Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(warning.message, "All mixed media settings will be deleted!");
    EXPECT_EQ(warning.caption, "Warning");
    // The mask compares these three flags alone, so further style bits do not matter.
    EXPECT_EQ(warning.style & (wxOK | wxCANCEL | wxICON_QUESTION),
              wxOK | wxCANCEL | wxICON_QUESTION);
    EXPECT_EQ(warning.parent, &dialog);
    EXPECT_EQ(Current(L"*QnMMInUse"), L"True");
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Top");

    // Accepted: mixed media off, then the bin.
    JPDlgConstraint again(id, &Frame(), L"Conflict", true);
    // The cancelled dialog changed nothing, so the same refusal still gives this second one its
    // conflict. Accepting the warning lets OK end the run, with no further click.
    result = RunModal(again, [&] {
        wxTEST_DIALOG(Click(again, wxID_OK), ExpectMessage(warning, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(Current(L"*QnMMInUse"), L"False");
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Stacker");
}

TEST_F(ConstraintDialog, AnAutomaticProposalWithItsMixedMediaWarningCancelledIsCancelled)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*QnMMInUse", L"True"), 0);
    // Both rows count as automatic: their current pairs are the automatic scaling constraint's.
    JPConstraintProposal proposal;
    proposal.conflicts = {{L"*QnNUpOption", L"2UP"}, {L"*QnAutoScaling", L"False"}};
    // Two changes, each as current then proposed: scaling from False to True, and mixed media to
    // False. The second also names scaling as its current pair, which is what makes it count as
    // automatic.
    proposal.resolutions = {{L"*QnAutoScaling", L"False"}, {L"*QnAutoScaling", L"True"},
                            {L"*QnAutoScaling", L"False"}, {L"*QnMMInUse", L"False"}};
    proposal.solved = true;
    struct Case
    {
        int answer;
        int result;
        const wchar_t* scaling;
        const wchar_t* mixedMedia;
    };
    // Cancel comes first because it leaves the session as it was. After the OK pass scaling is
    // True and mixed media False, so the cancelled case could no longer find its expected values.
    for (const Case& c : {Case{wxID_CANCEL, wxID_CANCEL, L"False", L"True"},
                          Case{wxID_OK, wxID_OK, L"True", L"False"}}) {
        ShownMessage warning;
        // Held by pointer because the warning already appears in the constructor: the dialog has
        // to be created inside wxTEST_DIALOG and still be there for the checks after it.
        std::unique_ptr<JPDlgConstraint> dialog;
        wxTEST_DIALOG(dialog = std::make_unique<JPDlgConstraint>(id, &Frame(), L"Conflict", true,
                                                                 proposal),
                      ExpectMessage(warning, c.answer));
        ASSERT_TRUE(dialog->IsAutomatic());
        EXPECT_EQ(warning.count, 1);
        int result = 0;
        // The warning's answer was kept from construction, so ShowModal returns it at once and
        // applies the changes if it was OK.
        wxTEST_DIALOG(result = dialog->ShowModal(),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
        EXPECT_EQ(result, c.result) << "not shown";
        EXPECT_EQ(Current(L"*QnAutoScaling"), c.scaling);
        EXPECT_EQ(Current(L"*QnMMInUse"), c.mixedMedia);
    }
}

TEST_F(ConstraintDialog, AJobsDialogIsTitledWithItsNameAmongSeveralJobsAndAppliesNothing)
{
    struct Case
    {
        int jobs;
        const char* title;
    };
    // With one job the title stays as it was given; with two, the job's name follows it after a
    // colon.
    for (const Case& c : {Case{1, "Conflict"}, Case{2, "Conflict: Job"}}) {
        SCOPED_TRACE(c.jobs);
        const long id = Open(c.jobs);
        ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
        Refuse(L"*Duplex", L"DuplexTumble");
        RecordingContainer* container = AddContainer(id);
        wxString title;
        std::vector<KeyValue> resolved;
        bool accepted = false;
        // The container runs the dialog itself, so the test cannot click in it directly; the
        // expectation answers it with OK and records the title.
        wxTEST_DIALOG(accepted = container->OpenJobConstraintDlg(id, &Frame(), 0, resolved),
                      AnswerConstraintDialog(wxID_OK, nullptr, &title));
        EXPECT_TRUE(accepted);
        EXPECT_EQ(title, c.title);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"*MediaType", "Plain"}, {"*Duplex", "DuplexTumble"}};
        EXPECT_EQ(Pairs(resolved), expected);
        EXPECT_EQ(Current(L"*MediaType"), L"Heavyweight") << "the caller applies the list";
        // The assertion that can leave the test early stands before the container is added, so a
        // failed check after that still reaches this call.
        container->Destroy();
    }
}

TEST_F(ConstraintDialog, ShowsItsTextsInTheShippedLanguages)
{
    const long id = Open();
    ASSERT_EQ(Model().SetControlSetting(L"*MediaType", L"Heavyweight"), 0);
    Refuse(L"*Duplex", L"DuplexTumble");
    for (const ScreenshotLanguage& shown : ScreenshotLanguages) {
        SCOPED_TRACE(shown.name);
        // Declared before the dialog, so the language is in place when the dialog builds its texts
        // and is given back only after the dialog is gone.
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        JPDlgConstraint dialog(id, &Frame(), L"Conflict", /*applyOnOK=*/true);
        EXPECT_FALSE(HasLabel(dialog, "Item")) << "the table's heading is translated";
        const int result = RunModal(dialog, [&] {
            EXPECT_TRUE(SaveScreenshot(dialog, std::string("constraint-dialog-") + shown.name));
            // Cancel leaves the conflict as it is, so the next language shows the same dialog.
            Click(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
}
