/*
 * Filters typed characters before they reach the text and checks the whole text after each change.
 * OnChar lets a key through by its class; OnTextChange then tests the result with IsWrongFormat
 * and either keeps it as m_strLastValue or writes that value back. Both stages read the limit,
 * filter and line mode, so the owner sets these before the user types.
 */
#include "CNTextCtrl.h"

#include "TextEntryRules.h"

#include "UILanguageManager.h"

#include <wx/valtext.h>

CNTextCtrl::CNTextCtrl(wxWindow* parent, int id, wxPoint position, wxSize size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, position, size, style)
{
    Bind(wxEVT_KILL_FOCUS, &CNTextCtrl::OnKillFocus, this);
    Bind(wxEVT_CHAR, &CNTextCtrl::OnChar, this);
    Bind(wxEVT_TEXT, &CNTextCtrl::OnTextChange, this);
}

void CNTextCtrl::SetMaxLength(unsigned long length)
{
    m_nMaxLength = length;
}

wxString CNTextCtrl::GetCharAllowedTip(int count)
{
    return wxString::Format("%d", count) + " " + UILanguageManager::Localize1("chars allowed.");
}

void CNTextCtrl::SetNumValidator(wxControl* control, wxArrayString& extra)
{
    // Works on a copy, so the caller's list does not gain the digits.
    wxArrayString allowed = extra;
    for (char digit = '0'; digit <= '9'; ++digit)
        allowed.Add(wxString(digit));
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    validator.SetIncludes(allowed);
    control->SetValidator(validator);
}

bool CNTextCtrl::IsWrongFormat(const wxString& text) const
{
    return BreaksTextRules(text, m_nMaxLength, m_nFilter, m_bMultiLine);
}

void CNTextCtrl::QueueTextEvent()
{
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    GetParent()->GetEventHandler()->AddPendingEvent(changed);
}

void CNTextCtrl::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool isReturn = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    m_bReturnPressed = isReturn;
    if (isReturn && !m_bMultiLine)
        return;
    QueueTextEvent();
    // Keys without a character (arrows, function and page keys) always pass.
    const wxChar character = event.GetUnicodeKey();
    if (character == WXK_NONE || PassesTextFilter(m_nFilter, character))
        event.Skip();
}

void CNTextCtrl::OnTextChange(wxCommandEvent& event)
{
    if (m_bChanging) {
        event.Skip();
        return;
    }
    if (!IsWrongFormat(event.GetString())) {
        m_strLastValue = event.GetString();
        event.Skip();
        return;
    }
    // SetValue raises wxEVT_TEXT again at once. The flag sends that nested event through the early
    // exit above, whose Skip lets the parent see the restored text.
    m_bChanging = true;
    long from = 0;
    long to = 0;
    // Read before SetValue, which moves the insertion point.
    GetSelection(&from, &to);
    SetValue(m_strLastValue);
    SetSelection(from, to);
    m_bChanging = false;
}

void CNTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    // Focus events do not climb to the parent by themselves, so this one is handed over.
    GetParent()->GetEventHandler()->ProcessEvent(event);
    QueueTextEvent();
}
