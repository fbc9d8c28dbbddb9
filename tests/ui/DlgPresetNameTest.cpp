/*
 * Drives the preset name dialog through its combo box and buttons and checks the name it yields,
 * the messages it raises and the code it closes with. Dialogs that must react to input run modally
 * with a callback acting inside the loop; the others are only built and queried. In a modal run
 * the callback has to end the dialog unless the click or key it sends closes it. Expected message
 * boxes are answered by hooks, which also record their text, caption, style and parent. The fixed
 * list of existing names decides what counts as a duplicate.
 */
#include "Presets.h"

#include "Screenshot.h"
#include "StringTables.h"
#include "UserInput.h"

#include <wx/button.h>

namespace {

// The order matters: "Beta" stands at index 1, which is the selection expected for the proposal
// "beta".
const wxArrayString Existing()
{
    wxArrayString names;
    names.Add("Alpha");
    names.Add("Beta");
    return names;
}

} // namespace

TEST_F(PresetsTest, TheNameDialogSelectsTheProposalIgnoringCase)
{
    DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "beta");
    EXPECT_EQ(dialog.GetCombo()->GetCount(), 2u);
    EXPECT_EQ(dialog.GetCombo()->GetSelection(), 1);
    DlgPresetName unknown(&Frame(), "Save Preset", Existing(), "Gamma");
    // A proposal that matches no entry selects nothing, yet its text stays in the field and is
    // returned as the name.
    EXPECT_EQ(unknown.GetCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(unknown.GetName(), "Gamma");
}

TEST_F(PresetsTest, TheNameDialogRefusesA33rdCharacterKeepingTheCaret)
{
    // 26 small letters and 6 capitals make exactly the longest accepted text, so one more
    // character is already too many.
    const wxString full = "abcdefghijklmnopqrstuvwxyzABCDEF"; // 32
    DlgPresetName dialog(&Frame(), "Save Preset", Existing(), full);
    wxComboBox& combo = *dialog.GetCombo();
    RunModal(dialog, [&] {
        combo.SetFocus();
        combo.SetInsertionPoint(5);
        PumpEvents();
        // If the key were accepted, the text would have 33 characters and the caret would stand at
        // 6 instead of 5.
        PressKey('X');
        PumpUntil([&] { return combo.GetInsertionPoint() == 5; });
        EXPECT_EQ(combo.GetValue(), full) << "typed";
        EXPECT_EQ(combo.GetInsertionPoint(), 5);
        combo.SetInsertionPoint(7);
        // WriteText inserts at the caret as a paste does. Three more characters would make 35, and
        // the whole insertion is refused instead of being cut to fit.
        combo.WriteText("xyz");
        PumpEvents();
        EXPECT_EQ(combo.GetValue(), full) << "pasted";
        dialog.EndModal(wxID_CANCEL);
    });
    // The dialog object outlives its modal loop, so the field can still be used. Inserting "x" at
    // 2 splits "short" into "sh" and "ort".
    combo.SetValue("short");
    combo.SetInsertionPoint(2);
    combo.WriteText("x");
    EXPECT_EQ(combo.GetValue(), "shxort") << "within the limit a text stands";
}

TEST_F(PresetsTest, TheNameDialogTrimsSpacesAndChecksTheTrimmedName)
{
    DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "  beta \t ");
    // Trimming stops at the tab: two leading spaces and the one after the tab go, the space before
    // the tab stays.
    EXPECT_EQ(dialog.GetName(), "beta \t") << "only spaces are trimmed";
    dialog.GetCombo()->SetValue("  beta  ");
    EXPECT_EQ(dialog.GetName(), "beta");
    EXPECT_EQ(dialog.GetNameString(), "\"(beta)\"");
    // The argument is the name the preset already has. With none, "beta" clashes with "Beta"; with
    // "BETA" the match, made without regard to case, is the preset itself and no duplicate.
    EXPECT_TRUE(dialog.IsDuplicatedName(""));
    EXPECT_FALSE(dialog.IsDuplicatedName("BETA")) << "the preset's own earlier name";
}

TEST_F(PresetsTest, TheNameDialogRefusesEmptyNamesAndTheFixedEntries)
{
    struct Case
    {
        const char* typed;
        const char* message; // empty: accepted
    };
    // Fixed entries are compared after trimming and without regard to case, but as whole texts:
    // "manage PRESETS" is refused, while "Manage Presets..." with its dots is accepted. A name of
    // spaces alone trims to nothing and is reported as empty.
    const Case cases[] = {
        {"   ", "Invalid preset name \"()\"!"},
        {"", "Invalid preset name \"()\"!"},
        {"manage PRESETS", "Invalid preset name \"(manage PRESETS)\"!"},
        {" Save Preset ", "Invalid preset name \"(Save Preset)\"!"},
        {"printer's default", "Invalid preset name \"(printer's default)\"!"},
        {"Manage Presets...", ""},
        {"100% draft", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "");
        dialog.GetCombo()->SetValue(c.typed);
        ShownMessage shown;
        const int result = RunModal(dialog, [&] {
            if (*c.message == '\0') {
                // An accepted name closes the dialog through the button itself, so this branch
                // returns without ending the modal loop.
                ClickButton(dialog, wxID_OK);
                return;
            }
            wxTEST_DIALOG(ClickButton(dialog, wxID_OK), ExpectMessage(shown));
            EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
            EXPECT_EQ(wxWindow::FindFocus(), dialog.GetCombo());
            // A refusal leaves the dialog open, so the callback must end it, or RunModal would not
            // return.
            dialog.EndModal(wxID_ABORT);
        });
        if (*c.message == '\0') {
            EXPECT_EQ(result, DlgPresetName::IdSave);
            continue;
        }
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.caption, "Error");
        EXPECT_EQ(shown.style & (wxOK | wxICON_HAND), wxOK | wxICON_HAND);
        EXPECT_EQ(shown.parent, &dialog);
    }
}

TEST_F(PresetsTest, TheNameDialogAsksBeforeTakingAnExistingName)
{
    DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "");
    dialog.GetCombo()->SetValue(" alpha");
    ShownMessage cancelled, accepted;
    const int result = RunModal(dialog, [&] {
        // The same dialog is asked twice. Cancelling the question keeps it open with the focus
        // back in the field; confirming it closes the dialog as a save, so no EndModal follows.
        wxTEST_DIALOG(ClickButton(dialog, wxID_OK), ExpectMessage(cancelled, wxID_CANCEL));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(wxWindow::FindFocus(), dialog.GetCombo());
        wxTEST_DIALOG(ClickButton(dialog, wxID_OK), ExpectMessage(accepted, wxID_OK));
    });
    EXPECT_EQ(result, DlgPresetName::IdSave);
    EXPECT_EQ(cancelled.message, "Preset \"(alpha)\" already exists. Do you want to replace it?");
    EXPECT_EQ(cancelled.caption, "Save Preset");
    // The mask takes in the icon bits, so equality also shows that the question asks for no icon.
    EXPECT_EQ(cancelled.style & (wxOK | wxCANCEL | wxICON_MASK), wxOK | wxCANCEL);
    EXPECT_EQ(accepted.count, 1);
    EXPECT_EQ(dialog.GetName(), "alpha");
}

TEST_F(PresetsTest, TheNameDialogsCloseBoxAndEscapeAreNoSave)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "  Kept  ");
        const int result = RunModal(dialog, [&] {
            if (!escape) {
                dialog.Close();
                return;
            }
            // The key is sent as a char hook event from the field, which travels up the parents to
            // the dialog as a real Escape would.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(dialog.GetCombo());
            dialog.GetCombo()->GetEventHandler()->ProcessEvent(key);
        });
        EXPECT_NE(result, DlgPresetName::IdSave);
        EXPECT_EQ(dialog.GetName(), "Kept");
    }
}

TEST_F(PresetsTest, TheNameDialogFitsItsFieldAndButtons)
{
    DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "Beta");
    dialog.Show();
    PumpEvents();
    // A child's rectangle is relative to its parent's client area, so the area to compare with
    // starts at (0, 0).
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    for (int id : {wxID_OK, wxID_CANCEL}) {
        const wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(client.Contains(button->GetRect())) << id;
    }
    EXPECT_TRUE(client.Contains(dialog.GetCombo()->GetRect()));
    EXPECT_TRUE(SaveScreenshot(dialog, "preset-name-dialog"));
}

TEST_F(PresetsTest, TheNameDialogFitsItsTextsInTheShippedLanguages)
{
    for (const ScreenshotLanguage& shown : ScreenshotLanguages) {
        SCOPED_TRACE(shown.name);
        // Declared before the dialog, so the table is loaded while the dialog is built and goes
        // away after it.
        const ScopedStringTable table(shown.language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        DlgPresetName dialog(&Frame(), "Save Preset", Existing(), "Beta");
        dialog.Show();
        PumpEvents();
        const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
        for (int id : {wxID_OK, wxID_CANCEL}) {
            const wxWindow* button = dialog.FindWindow(id);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(client.Contains(button->GetRect())) << id;
            // A button narrower than its best size would cut off a longer translated label.
            EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << id;
        }
        EXPECT_TRUE(SaveScreenshot(dialog, std::string("preset-name-dialog-") + shown.name));
    }
}
