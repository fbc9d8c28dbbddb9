// The text entry control on the value-controls device: field size and masking from the limit,
// the filters and the character list, the minimum length in each UI type, the folder chooser,
// and a typed text reaching the model through the container.
#include "ValueControls.h"

#include "JPUIEditText.h"

#include "CNTextCtrl.h"
#include "ModalTesting.h"
#include "QnUnknownSetting.h"
#include "TextEntryRules.h"
#include "UserInput.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/valtext.h>

namespace {

// Answers the folder chooser as if the user chose `path` and pressed the button of `answer`.
class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder>
{
public:
    // The optional message receives the chooser's prompt. It goes out through a pointer because
    // OnInvoked is const, and the target must live until the dialog has been answered.
    ExpectFolder(wxString path, int answer, wxString* message = nullptr)
        : m_path(std::move(path)), m_answer(answer), m_message(message)
    {}

protected:
    // Runs in place of showing the chooser; its result is what the code that opened the dialog
    // receives from ShowModal.
    int OnInvoked(wxDirDialog* dialog) const override
    {
        // The native chooser sets its path only when its own OK runs.
        struct PathAccess : wxDirDialog
        {
            // m_path is protected, so it cannot be named on a plain wxDirDialog. Naming it through
            // a derived class is allowed and yields a pointer to the base's member, which works on
            // the real dialog; no PathAccess object is ever created.
            static wxString wxDirDialogBase::*Member() { return &PathAccess::m_path; }
        };
        // The path is set for a cancelled dialog too, so that case shows the answer being obeyed
        // and not merely an empty path.
        dialog->*PathAccess::Member() = m_path;
        if (m_message != nullptr)
            *m_message = dialog->GetMessage();
        return m_answer;
    }

private:
    wxString m_path;
    int m_answer;
    wxString* m_message;
};

// A window without a tooltip gives an empty string, so a table can expect "" for it.
wxString ToolTipOf(wxWindow& window)
{
    return window.GetToolTip() != nullptr ? window.GetToolTip()->GetTip() : wxString();
}

// Adds text entry controls to the value-controls panel, with 257 as the usual style; tests pass
// another style to change the shape of the field.
class EditTextControl : public ValueControlTest
{
protected:
    JPUIEditText* AddText(const wchar_t* key, int style = 257)
    {
        return Add<JPUIEditText>(CStdStr<wchar_t>(key), style);
    }
};

} // namespace

TEST_F(EditTextControl, FieldFollowsTheLimitTheMaskAndTheWideBit)
{
    struct Case
    {
        const wchar_t* key;
        int style;
        bool multiLine;
        bool masked;
        int widthInChars; // 0: 180 pixels
        const char* tip;
    };
    // The second and third rows share a key with a limit of 32. Style 257 makes it a multi-line
    // field, while 65793, which is 257 plus 65536, keeps it on one line and 32 characters wide.
    // With 31 the first row stays a single line even in the plain style.
    const Case cases[] = {
        {L"*QnNotes31", 257, false, false, 0, "31 chars allowed."},
        {L"*QnNotes32", 257, true, false, 0, "32 chars allowed."},
        {L"*QnNotes32", 65793, false, false, 32, "32 chars allowed."},
        {L"*QnSecret40", 257, false, true, 40, "40 chars allowed."},
        {L"PageRange", 20, false, false, 0, ""},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.key) + wxString::Format(" %d", c.style));
        JPUIEditText* control = AddText(c.key, c.style);
        CNTextCtrl* field = control->GetTextCtrl();
        EXPECT_EQ(field->IsMultiLine(), c.multiLine);
        EXPECT_EQ(field->m_bMultiLine, c.multiLine);
        EXPECT_EQ(field->HasFlag(wxTE_PASSWORD), c.masked);
        const int width =
            c.widthInChars == 0 ? 180 : c.widthInChars * UIBase::GetUICharWidth(control);
        // A multi-line field is widened by its vertical scroll bar, so the text keeps the full 180
        // pixels.
        const int scrollBar =
            c.multiLine ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, control) : 0;
        EXPECT_EQ(field->GetMinSize().GetWidth(), width + scrollBar);
        if (c.multiLine) {
            // Six text lines high, measured with the control's own character height.
            EXPECT_EQ(field->GetMinSize().GetHeight(), 6 * UIBase::GetUICharHeight(control));
        }
        EXPECT_EQ(ToolTipOf(*field), c.tip);
        // Holds for all rows, including the one built with style 20.
        EXPECT_EQ(control->GetUIType(), 11);
        EXPECT_EQ(control->GetUIHandle(), field) << "the field carries the control's id";
    }
}

TEST_F(EditTextControl, FiltersFollowTheFlagsAndTheCharacterListRefusesABlank)
{
    struct Case
    {
        const wchar_t* key;
        unsigned filter;
        long validatorStyle;
        const char* typed;
        const char* kept;
    };
    // Each typed text has a character to lose, except in the unfiltered last row. For example
    // "ab1,c" under the letters filter drops the 1 and the comma and leaves "abc", while the
    // character list keeps digit, underscore and comma and drops just the blank.
    const Case cases[] = {
        {L"*QnAccount", FilterAlphaNumeric, wxFILTER_ALPHANUMERIC, "ab1-2", "ab12"},
        {L"*QnPanelTitle", FilterAlpha, wxFILTER_ALPHA, "ab1,c", "abc"},
        {L"*QnPanelText", FilterIncludeCharList, wxFILTER_INCLUDE_CHAR_LIST, "a b_1,Z", "ab_1,Z"},
        {L"*QnNotes31", FilterNone, wxFILTER_NONE, "a b", "a b"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.key));
        JPUIEditText* control = AddText(c.key);
        CNTextCtrl* field = control->GetTextCtrl();
        EXPECT_EQ(field->m_nFilter, c.filter);
        // Gives null when the field has no validator, which is what an unfiltered field must show.
        auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
        ASSERT_EQ(validator != nullptr, c.filter != FilterNone);
        if (validator != nullptr) {
            EXPECT_EQ(validator->GetStyle(), c.validatorStyle);
        }
        field->SetFocus();
        // The simulated keys go to the window that has the focus, so the focus change has to be
        // processed before typing starts.
        PumpEvents();
        // Real key events are needed because the validator filters characters as they are typed;
        // setting the field's value from code would pass it by.
        wxUIActionSimulator().Text(c.typed);
        PumpEvents();
        EXPECT_EQ(field->GetValue(), c.kept);
        EXPECT_EQ(Current(c.key), c.kept) << "typing reaches the model";
    }
}

TEST_F(EditTextControl, MinimumLengthChecksEveryChangedEntry)
{
    struct Case
    {
        const char* what;
        JPUIScope scope;
        // Null stands for the unknown value, which is fetched at run time and so cannot be written
        // as a literal here.
        const char* entry;
        bool valid;
    };
    // Four characters is the shortest entry accepted, so "ab" fails and "abcd" passes. An empty
    // entry and the unknown value are exempt from the minimum.
    const Case cases[] = {
        {"empty, UI type 0", 1, "", true},
        {"two characters", 1, "ab", false},
        {"four characters", 1, "abcd", true},
        {"one character against the unknown default, UI type 1", 3, "a", false},
        {"the unknown value, UI type 1", 3, nullptr, true},
        {"four characters, UI type 1", 3, "abcd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel per row, because the scope is chosen on opening and an earlier entry must
        // not count as the starting value.
        Open(1, c.scope);
        JPUIEditText* control = AddText(L"*QnJobPassword");
        const wxString entry =
            c.entry != nullptr ? wxString(c.entry) : wxString(GetUnknownSetting());
        control->SetUISelection(entry);
        wxControl* failing = nullptr;
        ShownMessage shown;
        bool valid = true;
        if (c.valid) {
            // A valid entry must pass silently; with this hook in place any message fails the
            // test.
            GTestModalHook noDialog;
            valid = control->ValidateSetting(&failing);
        } else {
            wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(shown));
            EXPECT_EQ(shown.message, "Password must be between 4 - 8 digits.");
            EXPECT_EQ(shown.caption, "Error: Job Password");
            // The mask ignores other style bits, so the check covers just the OK button and the
            // error icon.
            EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
            EXPECT_EQ(shown.parent, wxGetTopLevelParent(control));
            // Points to the inner text field and not to the control around it, so the caller can
            // lead the user to the entry.
            EXPECT_EQ(failing, control->GetTextCtrl());
            // The flag for an open dialog is down again once the message has been answered.
            EXPECT_FALSE(control->GetDialogOn());
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(control->GetTextCtrl()->GetValue(), entry) << "the entry stays";
    }
}

TEST_F(EditTextControl, FolderChooserStoresOnlyAnExistingFolder)
{
    // The temporary folder is there on a working system; the path built below it names a child
    // expected not to exist.
    const wxString existing = wxFileName::GetTempDir();
    const wxString missing = existing + "/no-such-folder-here";
    struct Case
    {
        const char* what;
        wxString chosen;
        int answer;
        bool stored;
    };
    // Storing needs both an OK answer and an existing folder. The first three rows each break one
    // of these conditions.
    const Case cases[] = {
        {"cancelled", existing, wxID_CANCEL, false},
        {"empty", "", wxID_OK, false},
        {"missing", missing, wxID_OK, false},
        {"existing", existing, wxID_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        JPUIEditText* control = AddText(L"*QnNotes32", 65793);
        // Text already in the field makes a rejected choice visible: both field and model must
        // still hold "start" afterwards.
        Type(control->GetTextCtrl(), "start");
        // A child of the control, so its click, a command event, travels up from the button to the
        // control's handler.
        auto* browse = new wxButton(control, wxID_ANY, "Browse");
        wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
        click.SetEventObject(browse);
        wxString message;
        wxTEST_DIALOG(browse->GetEventHandler()->ProcessEvent(click),
                      ExpectFolder(c.chosen, c.answer, &message));
        // The chooser's prompt is the option's display text, not its key.
        EXPECT_EQ(message, "Long Note");
        const wxString shown = c.stored ? c.chosen : wxString("start");
        EXPECT_EQ(control->GetTextCtrl()->GetValue(), shown);
        // The model is compared as well as the field, so a stored folder has to go the same way as
        // typed text.
        EXPECT_EQ(Current(L"*QnNotes32"), shown.ToStdWstring());
        EXPECT_FALSE(control->GetDialogOn());
    }
}
