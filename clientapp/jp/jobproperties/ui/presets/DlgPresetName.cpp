/*
 * Asks for a preset name in an editable combo box that lists the existing names. While the user
 * types, OnComboText holds the text to the maximum length by putting back the last one that
 * fitted. Save goes through OnButton, which checks the trimmed name for validity, then for a
 * duplicate, and ends the dialog with IdSave. Storing the preset is left to the caller.
 */
#include "DlgPresetName.h"

#include "CNTextCtrl.h"
#include "MessageBox.h"
#include "UIBase.h"

#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The message with the quoted name in place of "%s" (a name may hold '%').
wxString WithName(const wxString& text, const wxString& quotedName)
{
    wxString message = text;
    message.Replace("%s", quotedName, /*replaceAll=*/false);
    return message;
}

} // namespace

DlgPresetName::DlgPresetName(wxWindow* parent, const wxString& title,
                             const wxArrayString& names, const wxString& proposal)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_names(names)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(8);
    column->Add(UIBase::CreateStaticUI(this, Tr("Please enter a name for this preset."), false),
                wxSizerFlags(0).Border(wxLEFT | wxRIGHT, 10));
    column->AddSpacer(4);
    m_combo = new wxComboBox(this, wxID_ANY, proposal, wxDefaultPosition,
                             wxSize(38 * UIBase::GetUICharWidth(this), -1), 0, nullptr, 0);
    m_combo->SetToolTip(CNTextCtrl::GetCharAllowedTip(static_cast<int>(MaxNameLength)));
    // Needs the combo box to exist, and may replace the proposal's text, so m_lastText is taken
    // from the control afterwards.
    InitPresets(proposal);
    // The proposal is the text a surplus puts back until the user changes it.
    if (m_combo->GetValue().length() <= MaxNameLength)
        m_lastText = m_combo->GetValue();
    column->Add(m_combo, wxSizerFlags(0).Border(wxLEFT | wxRIGHT, 10));
    column->AddSpacer(8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = UIBase::CreateButtonUI(this, IdSave, Tr("&Save"));
    save->SetDefault();
    buttons->Add(save, wxSizerFlags(0).Border(wxLEFT, 60));
    buttons->Add(UIBase::CreateButtonUI(this, IdCancel, Tr("&Cancel")),
                 wxSizerFlags(0).Border(wxLEFT | wxRIGHT, 8));
    column->Add(buttons, wxSizerFlags(0).Border(wxBOTTOM, 8));
    SetSizerAndFit(column);

    // Bound last, so text events raised while the combo box is being filled do not reach
    // OnComboText. Both handlers sit on the dialog and receive the events that its child controls
    // pass up.
    Bind(wxEVT_BUTTON, &DlgPresetName::OnButton, this);
    Bind(wxEVT_TEXT, &DlgPresetName::OnComboText, this);
}

void DlgPresetName::InitPresets(const wxString& name)
{
    int selection = wxNOT_FOUND;
    for (const wxString& existing : m_names) {
        const int index = m_combo->Append(existing);
        // Case is ignored, so a proposal "draft" selects an existing "Draft" and takes on its
        // spelling. Without a match the proposal stays as typed text.
        if (existing.CmpNoCase(name) == 0)
            selection = index;
    }
    if (selection != wxNOT_FOUND)
        m_combo->SetSelection(selection);
}

// Strips spaces at both ends and keeps inner ones. For two spaces, "A B" and one space, first is 2
// and the last match 4, so 3 characters are taken. A text of spaces only gives an empty name.
wxString DlgPresetName::GetName() const
{
    wxString name = m_combo->GetValue();
    const std::size_t first = name.find_first_not_of(' ');
    if (first == wxString::npos)
        return wxString();
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

wxString DlgPresetName::GetNameString() const
{
    return "\"(" + GetName() + ")\"";
}

bool DlgPresetName::IsValidName() const
{
    const wxString name = GetName();
    if (name.empty())
        return false;
    // These texts are reserved in their translated form and without regard to case, so the names
    // refused depend on the interface language.
    for (const char* fixed : {"Save Preset", "Manage Presets", "Printer's Default"}) {
        if (name.CmpNoCase(Tr(fixed)) == 0)
            return false;
    }
    return true;
}

bool DlgPresetName::IsDuplicatedName(const wxString& earlier) const
{
    const wxString name = GetName();
    // A name that differs from the earlier one at most in case is not a duplicate, even though the
    // list holds it.
    if (name.CmpNoCase(earlier) == 0)
        return false;
    for (const wxString& existing : m_names) {
        if (name.CmpNoCase(existing) == 0)
            return true;
    }
    return false;
}

void DlgPresetName::OnComboText(wxCommandEvent& event)
{
    // Text events of other controls in the dialog arrive here too.
    if (event.GetEventObject() != m_combo)
        return;
    const wxString text = m_combo->GetValue();
    if (text.length() <= MaxNameLength) {
        m_lastText = text;
        return;
    }
    // The caret stands behind the inserted text, so stepping back by the surplus returns it to
    // where the insertion began if the last text was full: caret 10 with 2 characters too many
    // gives 8. The lower bound keeps the position from going negative.
    const long caret = m_combo->GetInsertionPoint();
    const long surplus = static_cast<long>(text.length() - MaxNameLength);
    const long keep = std::max(0L, caret - surplus);
    // ChangeValue sends no text event, so this handler is not entered again. The whole insertion
    // is dropped, not just the part that is too long.
    m_combo->ChangeValue(m_lastText);
    m_combo->SetInsertionPoint(keep);
    // GTK moves the caret past an inserted text after this handler: place it again after that.
    CallAfter([this, keep] { m_combo->SetInsertionPoint(keep); });
}

void DlgPresetName::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == IdCancel) {
        // Passes the event on to the dialog's own handling of the button.
        event.Skip();
        return;
    }
    if (event.GetId() != IdSave)
        return;
    if (!IsValidName()) {
        (void)ShowMessageBox(WithName(Tr("Invalid preset name %s!"), GetNameString()), Tr("Error"),
                             wxOK | wxICON_HAND, this);
        m_combo->SetFocus();
        return;
    }
    // No earlier name is exempt here: the validity test has already refused an empty name, so the
    // empty argument matches nothing.
    if (IsDuplicatedName(wxString())) {
        if (ShowMessageBox(WithName(Tr("Preset %s already exists. Do you want to replace it?"),
                                    GetNameString()),
                           GetTitle(), wxOK | wxCANCEL, this) != wxOK) {
            // Declining the replacement keeps the dialog open with the typed name, ready to be
            // changed.
            m_combo->SetFocus();
            return;
        }
    }
    // Close(force) followed by setting the result can come back as a cancel on wx 3.2.
    EndModal(IdSave);
}
