/*
 * Holds one value as text and steps, checks and formats it. Keys, and the spin button by way of
 * the owner, lead to NextValue or PreviousValue, which read the text with GetCurrentValue, bring
 * the result within the limits with GetWrapValue and write it with SetCurrentValue. The text is
 * the only store of the value, so whatever was typed last is the base of the next step.
 */
#include "CNTimeTextCtrl.h"

#include <wx/valtext.h>

CNTimeTextCtrl::CNTimeTextCtrl(wxWindow* parent, int id, const wxPoint& position,
                               const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxEmptyString, position, size, style)
{
    Bind(wxEVT_KEY_DOWN, &CNTimeTextCtrl::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CNTimeTextCtrl::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &CNTimeTextCtrl::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNTimeTextCtrl::OnFocus, this);
}

void CNTimeTextCtrl::SetValidator(const wxArrayString& list, bool listMode)
{
    if (listMode) {
        m_bListMode = true;
        m_listValues = list;
        m_nMin = 0;
        m_nMax = static_cast<int>(list.size()) - 1;
        // No validator is set for a list; PassOtherKey holds typed keys back instead.
        return;
    }
    wxTextValidator characters(wxFILTER_INCLUDE_CHAR_LIST);
    characters.SetIncludes(list);
    SetValidator(characters);
}

bool CNTimeTextCtrl::IsValidValue(long value) const
{
    return value >= m_nMin && value <= m_nMax;
}

long CNTimeTextCtrl::GetWrapValue(long value) const
{
    // With limits 0 and 59, 60 becomes 0 and -1 becomes 59. The distance past the limit does not
    // count: 76 also becomes 0.
    if (value > m_nMax)
        return m_bWrap ? m_nMin : m_nMax;
    if (value < m_nMin)
        return m_bWrap ? m_nMax : m_nMin;
    return value;
}

long CNTimeTextCtrl::GetCurrentValue() const
{
    const wxString text = GetValue();
    if (m_bListMode) {
        const int index = m_listValues.Index(text, /*bCase=*/true);
        // The count is one past the last index. For an unlisted text, a step down therefore gives
        // the last entry, a step up wraps to the first, and ValidateSetting refuses it.
        return index == wxNOT_FOUND ? static_cast<long>(m_listValues.size()) : index;
    }
    long value = 0;
    return text.ToLong(&value) ? value : 0;
}

void CNTimeTextCtrl::SetCurrentValue(long value)
{
    if (m_bListMode) {
        const bool listed = value >= 0 && static_cast<std::size_t>(value) < m_listValues.size();
        SetValue(listed ? m_listValues[static_cast<std::size_t>(value)] : wxString());
    } else {
        SetValue(wxString::Format(m_strFormat, static_cast<int>(value)));
    }
    SelectAll();
}

void CNTimeTextCtrl::NextValue()
{
    // Neighbouring fields are not touched: a minute going from 59 to 0 does not advance the hour.
    SetCurrentValue(GetWrapValue(GetCurrentValue() + 1));
}

void CNTimeTextCtrl::PreviousValue()
{
    SetCurrentValue(GetWrapValue(GetCurrentValue() - 1));
}

void CNTimeTextCtrl::UpdateValue()
{
    if (m_bUp)
        NextValue();
    else
        PreviousValue();
    SelectAll();
}

bool CNTimeTextCtrl::ValidateSetting(long& value) const
{
    // Tested first, because an empty text reads as 0 and would pass in a field whose minimum is 0.
    if (GetValue().empty()) {
        value = m_nMin;
        return false;
    }
    value = GetCurrentValue();
    if (value < m_nMin) {
        value = m_nMin;
        return false;
    }
    if (value > m_nMax) {
        value = m_nMax;
        return false;
    }
    return true;
}

bool CNTimeTextCtrl::IsArrowKey(const wxKeyEvent& event) const
{
    return event.GetKeyCode() == WXK_UP || event.GetKeyCode() == WXK_DOWN;
}

void CNTimeTextCtrl::PassOtherKey(wxKeyEvent& event) const
{
    // Nothing can be typed into a field of listed texts.
    if (!m_bListMode)
        event.Skip();
}

void CNTimeTextCtrl::OnKeyDown(wxKeyEvent& event)
{
    // Arrow keys are not skipped, so the native entry does not act on them as well.
    if (!IsArrowKey(event)) {
        PassOtherKey(event);
        return;
    }
    m_bUp = event.GetKeyCode() == WXK_UP;
    if (!m_bKeyDown)
        m_bKeyDown = true; // the first key-down only records the key
    else
        UpdateValue(); // a repeat
}

void CNTimeTextCtrl::OnKeyUp(wxKeyEvent& event)
{
    if (!IsArrowKey(event)) {
        PassOtherKey(event);
        return;
    }
    // The step comes before the flags are cleared, since UpdateValue takes its direction from
    // m_bUp.
    UpdateValue();
    m_bKeyDown = false;
    m_bUp = false;
}

void CNTimeTextCtrl::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    // The copy keeps the window that gains or loses the focus, which the parent's handler reads;
    // only the event object is replaced.
    wxFocusEvent forwarded(event);
    forwarded.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(forwarded);
}
