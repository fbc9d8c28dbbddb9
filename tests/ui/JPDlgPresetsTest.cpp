/*
 * Drives the preset manager over a session seeded with the presets A, B and C, and checks that its
 * list, details pane, buttons and changed flag agree with what the model holds. The fixture seeds
 * the session first and then builds the preset object whose pointer it lends to the dialogs.
 * Renaming and deleting raise modal prompts, which are answered by expectations wrapped round the
 * call. Further tests cover the folding of the details, the layout in the shipped languages, and
 * the chooser that opens the manager and refills itself afterwards.
 */
#include "Presets.h"

#include "JPDlgPresets.h"
#include "JPPresets.h"

#include "CNBitmapButton.h"
#include "CNText.h"
#include "Screenshot.h"
#include "StringTables.h"
#include "UIBase.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/settings.h>

namespace {

// Copies the entries in display order as wide strings, so they compare directly with the names the
// session reports.
std::vector<std::wstring> Entries(const wxListBox& list)
{
    std::vector<std::wstring> entries;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        entries.push_back(list.GetString(i).ToStdWstring());
    return entries;
}

// Looks the button up by its id within the dialog; an id that finds no window counts as not
// enabled.
bool IsEnabled(const JPDlgPresets& dialog, int id)
{
    const wxWindow* button = dialog.FindWindow(id);
    return button != nullptr && button->IsEnabled();
}

// The separator stays clear of the scroll bar, and spans the pane.
void ExpectSeparatorSpansThePane(JPDlgPresets& dialog)
{
    // The first two lines are the name and the date, and the separator is the third, so at least
    // three are needed before index 2 is read.
    const wxArrayString& lines = dialog.GetDetails()->m_lines;
    ASSERT_GE(lines.size(), 3u);
    wxClientDC dc(dialog.GetDetails());
    // A fresh device context has its own default font, and the widths measured below depend on the
    // font selected here.
    dc.SetFont(UIResourceManager::GetUIFont());
    // With a pane 400 pixels wide and a scroll bar of 16, room is 374: the separator must be
    // narrower than 374, and four more dashes must take it past 354. So it neither runs under the
    // bar nor stops well short of it.
    const int room = dialog.GetDetails()->GetSize().GetWidth() -
                     wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &dialog) - 10;
    EXPECT_LT(dc.GetTextExtent(lines[2]).GetWidth(), room);
    EXPECT_GT(dc.GetTextExtent(lines[2] + "----").GetWidth(), room - 20) << "and fills it";
    EXPECT_EQ(lines[2].find_first_not_of('-'), wxString::npos);
}

} // namespace

class ManagePresetsTest : public PresetsTest
{
protected:
    // The base set-up comes first because it provides the session; the presets are stored before
    // JPPresets is built over that session.
    void SetUp() override
    {
        PresetsTest::SetUp();
        for (const wchar_t* name : {L"A", L"B", L"C"})
            Session().AddPreset(name, {{L"*Duplex", L"DuplexNoTumble"}});
        m_presets = std::make_unique<JPPresets>(Id(), "", true);
    }

    std::unique_ptr<JPDlgPresets> Open(const wxString& name)
    {
        // The dialog receives a plain pointer and the fixture keeps ownership, so m_presets must
        // not be replaced while a dialog is open.
        return std::make_unique<JPDlgPresets>(Id(), &Frame(), m_presets.get(),
                                              L"Manage Presets", name);
    }
    void Rename(JPDlgPresets& dialog, const wxString& name)
    {
        // wxTEST_DIALOG answers the modal dialog that the call raises, and reports a failure if
        // the expected one does not appear.
        wxTEST_DIALOG(dialog.RenamePreset(), ExpectPresetName(name, wxID_OK));
    }
    // Answers the confirmation with Yes unless told otherwise, and checks its wording and style on
    // each use, so the tests that delete need not repeat that.
    void Delete(JPDlgPresets& dialog, int answer = wxID_YES)
    {
        ShownMessage shown;
        wxTEST_DIALOG(dialog.DeletePreset(), ExpectMessage(shown, answer));
        EXPECT_EQ(shown.message, "Are you sure that you want to delete the preset?");
        // The mask picks out the buttons and the icon; other style bits may vary.
        EXPECT_EQ(shown.style & (wxYES_NO | wxICON_EXCLAMATION), wxYES_NO | wxICON_EXCLAMATION);
    }

    std::unique_ptr<JPPresets> m_presets;
};

TEST_F(ManagePresetsTest, SelectsTheLastChosenPresetAndShowsItsSummary)
{
    // A lower-case name finds preset B at index 1, so the last choice is matched without regard to
    // case.
    auto dialog = Open("b");
    EXPECT_EQ(Entries(*dialog->GetList()), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
    const wxArrayString& lines = dialog->GetDetails()->m_lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Preset Name: B");
    // The expected date goes through the same conversion as the dialog's, which keeps the check
    // independent of the local date format.
    EXPECT_EQ(lines[1], "Last Modified: " + UIBase::ConvertDateTimeToLocalFormat("1700000000"));
    // The seeded DuplexNoTumble appears under its readable name, indented by three spaces.
    EXPECT_NE(lines.Index("   Two-Sided: Long Edge"), wxNOT_FOUND);
    EXPECT_TRUE(IsEnabled(*dialog, dialog->GetDeleteId()));
    EXPECT_TRUE(IsEnabled(*dialog, dialog->GetRenameId()));
    EXPECT_EQ(Open("")->GetList()->GetSelection(), 0) << "no last chosen preset";

    ExpectSeparatorSpansThePane(*dialog);

    dialog->Show();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*dialog, "manage-presets-dialog"));
}

TEST_F(ManagePresetsTest, TheSeparatorSpansThePaneWidenedToALongLine)
{
    // Ninety wide letters make a name line longer than the pane's normal width.
    const std::wstring name(90, L'W');
    Session().AddPreset(name, {{L"*Duplex", L"DuplexNoTumble"}});
    // Builds the preset object again now that the long name is stored; no dialog is holding the
    // old one yet.
    m_presets = std::make_unique<JPPresets>(Id(), "", true);
    auto dialog = Open("A");
    const int narrow = dialog->GetDetails()->GetSize().GetWidth();
    const int entry = dialog->GetList()->FindString(name);
    ASSERT_NE(entry, wxNOT_FOUND);
    dialog->GetList()->SetSelection(entry);
    // SetSelection raises no event, so the dialog would go on showing A's details unless the
    // choice were announced by hand.
    wxCommandEvent chosen(wxEVT_LISTBOX, dialog->GetList()->GetId());
    chosen.SetEventObject(dialog->GetList());
    chosen.SetInt(entry);
    chosen.SetString(name);
    dialog->GetList()->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(dialog->GetDetails()->m_lines[0], "Preset Name: " + wxString(name));
    // Guards the last check: in a pane that kept its width, it would merely repeat the ordinary
    // case.
    ASSERT_GT(dialog->GetDetails()->GetSize().GetWidth(), narrow) << "the pane widened";
    ExpectSeparatorSpansThePane(*dialog);
}

TEST_F(ManagePresetsTest, DeletingSelectsTheNeighbourAndTheLastEmptiesThePane)
{
    auto dialog = Open("C");
    // Answering No has to leave both the list and the changed flag as they were.
    Delete(*dialog, wxID_NO);
    EXPECT_EQ(dialog->GetList()->GetCount(), 3u);
    EXPECT_FALSE(dialog->m_changed);

    // C stood last at index 2, so nothing moves up into its place and the selection falls back to
    // B at index 1.
    Delete(*dialog);
    EXPECT_EQ(Entries(*dialog->GetList()), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
    EXPECT_EQ(dialog->GetDetails()->m_lines[0], "Preset Name: B");
    EXPECT_EQ(Session().Names(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_TRUE(dialog->m_changed);

    // Removes B and then A; with nothing left to act on, the pane empties and both buttons are
    // disabled.
    Delete(*dialog);
    Delete(*dialog);
    EXPECT_EQ(dialog->GetList()->GetCount(), 0u);
    EXPECT_TRUE(dialog->GetDetails()->m_lines.empty());
    EXPECT_FALSE(IsEnabled(*dialog, dialog->GetDeleteId()));
    EXPECT_FALSE(IsEnabled(*dialog, dialog->GetRenameId()));
    EXPECT_TRUE(Session().Names().empty());
}

TEST_F(ManagePresetsTest, RenamingOverAnotherPresetReplacesItAndKeepsThePlace)
{
    // One rename: the preset selected on opening, the name typed, then the expected entries and
    // the index selected afterwards.
    struct Case
    {
        const char* selected;
        const char* newName;
        std::vector<std::wstring> entries;
        int selection;
    };
    // Renaming A to b replaces B because case is ignored, and the renamed preset stays at index 0.
    // Renaming A to a meets only itself, so nothing is replaced. Renaming C to a removes A from
    // above it, so C's place slides from index 2 to 1.
    const Case cases[] = {
        {"A", "b", {L"b", L"C"}, 0},
        {"A", "a", {L"a", L"B", L"C"}, 0},
        // The replaced preset stands above the renamed one.
        {"C", "a", {L"B", L"a"}, 1},
        {"B", "B", {L"A", L"B", L"C"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " to " + c.newName);
        // The previous case has altered the model, so each one starts again from a fresh A, B and
        // C.
        for (const std::wstring& name : Session().Names())
            Model().DeleteJobTemplate(name, TemplatePreset);
        for (const wchar_t* name : {L"A", L"B", L"C"})
            Session().AddPreset(name, {});
        auto dialog = Open(c.selected);
        Rename(*dialog, c.newName);
        EXPECT_EQ(Entries(*dialog->GetList()), c.entries);
        EXPECT_EQ(Session().Names(), c.entries);
        EXPECT_EQ(dialog->GetList()->GetSelection(), c.selection);
        EXPECT_EQ(dialog->GetDetails()->m_lines[0], wxString("Preset Name: ") + c.newName);
        // This holds for B to B as well: an accepted rename counts as a change even when the name
        // stays the same.
        EXPECT_TRUE(dialog->m_changed);
    }
}

TEST_F(ManagePresetsTest, ARenameOrDeleteTheModelRefusesLeavesTheList)
{
    auto dialog = Open("B");
    // Takes B out of the model behind the open dialog, so that the rename and the deletion that
    // follow both fail there.
    ASSERT_EQ(Model().DeleteJobTemplate(L"B", TemplatePreset), kModelResultOk);
    Rename(*dialog, "D");
    Delete(*dialog);
    EXPECT_EQ(Entries(*dialog->GetList()), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    EXPECT_EQ(dialog->GetList()->GetSelection(), 1);
    EXPECT_FALSE(dialog->m_changed);
    // The model holds A and C while the list still shows B: a refused operation does not make the
    // dialog reload.
    EXPECT_EQ(Session().Names(), (std::vector<std::wstring>{L"A", L"C"}));

    wxTEST_DIALOG(dialog->RenamePreset(), ExpectPresetName("D", wxID_CANCEL));
    EXPECT_FALSE(dialog->m_changed) << "a cancelled name dialog";
}

TEST_F(ManagePresetsTest, TheArrowFoldsTheDetailsBy210PixelsAndBack)
{
    auto dialog = Open("A");
    dialog->Show();
    PumpEvents();
    // Measured after the dialog has been shown and its events handled, so later differences come
    // from folding and not from the first layout.
    const wxSize start = dialog->GetSize();
    const wxBitmap down = dialog->GetDetailsButton()->m_bmpNormal;
    dialog->GetDetailsButton()->ButtonClicked();
    PumpEvents();
    EXPECT_FALSE(dialog->AreDetailsShown());
    // Only the height shrinks; the second click has to restore exactly the starting size.
    EXPECT_EQ(dialog->GetSize(), wxSize(start.x, start.y - JPDlgPresets::DetailsHeightPx));
    dialog->GetDetailsButton()->ButtonClicked();
    PumpEvents();
    EXPECT_TRUE(dialog->AreDetailsShown());
    EXPECT_EQ(dialog->GetSize(), start);
    EXPECT_TRUE(dialog->GetDetailsButton()->m_bmpNormal.ConvertToImage().GetData() != nullptr);
    EXPECT_TRUE(dialog->IsShown()) << "the arrow does not close the dialog";
    (void)down;
}

TEST_F(ManagePresetsTest, WithoutPresetsTheDetailsStartFolded)
{
    // Empties the model before the dialog is opened, since the folded state is decided on opening.
    for (const std::wstring& name : Session().Names())
        Model().DeleteJobTemplate(name, TemplatePreset);
    auto dialog = Open("");
    EXPECT_FALSE(dialog->AreDetailsShown());
    EXPECT_FALSE(IsEnabled(*dialog, dialog->GetDeleteId()));
    EXPECT_FALSE(IsEnabled(*dialog, dialog->GetRenameId()));
}

TEST_F(ManagePresetsTest, TheChooserWritesItsFileAndRefillsAfterAChange)
{
    const wxString file = wxString(wxGetenv("XDG_CONFIG_HOME")) + "/presets.xml";
    // A chooser of its own, given a file path, so that the test can check that the file gets
    // written.
    JPPresets presets(Id(), file, true);
    wxChoice* list = presets.CreateUI(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize);
    presets.InitPresetsUI("B");
    presets.OnPresetsSel(&Frame(), 4);

    // Stands in for the user of the manager: wxWidgets calls OnInvoked in place of showing the
    // dialog, and its return value becomes the modal result. It deletes the selected preset and
    // then cancels, so the chooser must refill because of the change and not because of an OK.
    class DeleteShown : public wxExpectModalBase<JPDlgPresets, DeleteShown>
    {
    protected:
        int OnInvoked(JPDlgPresets* dialog) const override
        {
            wxTEST_DIALOG(dialog->DeletePreset(), ExpectMessage(m_shown, wxID_YES));
            return wxID_CANCEL;
        }
        // OnInvoked is const, yet the message expectation writes what it saw into this member.
        mutable ShownMessage m_shown;
    };
    // A real click moves the choice before its handler runs; the handler is called directly here,
    // so the selection is set first.
    list->SetSelection(1);
    wxTEST_DIALOG(presets.OnPresetsSel(&Frame(), 1), DeleteShown());
    EXPECT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetSelection(), 1) << "the chosen preset is gone";
    EXPECT_EQ(presets.m_selection, 1);
    EXPECT_TRUE(wxFileExists(file));
}

TEST_F(ManagePresetsTest, ShowsItsTextsInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : ScreenshotLanguages) {
        SCOPED_TRACE(shown.name);
        // Loaded before the dialog is built, so its texts come from this table, and declared first
        // so that it outlives the dialog in each round.
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        auto dialog = Open("b");
        dialog->Show();
        PumpEvents();
        const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
        for (int id : {dialog->GetDeleteId(), dialog->GetRenameId()}) {
            const wxWindow* button = dialog->FindWindow(id);
            ASSERT_NE(button, nullptr);
            // Translated labels differ in length: the button must lie inside the client area, and
            // the next check wants it at least as wide as its label needs.
            EXPECT_TRUE(client.Contains(button->GetRect())) << id;
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
        }
        EXPECT_TRUE(SaveScreenshot(*dialog, std::string("manage-presets-dialog-") + shown.name));
    }
}

// GTK draws no sunken frame round the details pane: its own background shows where it ends.
TEST_F(ManagePresetsTest, TheDetailsPaneHasTheListsBackground)
{
    auto dialog = Open("b");
    const wxColour pane = dialog->GetDetails()->GetBackgroundColour();
    EXPECT_EQ(pane, wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    EXPECT_NE(pane, dialog->GetBackgroundColour()) << "the pane's edges show";
}
