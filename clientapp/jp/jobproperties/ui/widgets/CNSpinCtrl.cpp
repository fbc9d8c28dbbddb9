/*
 * Filters the text of a number field and widens its arrow steps, all from the text event. An arrow
 * click first sets a direction flag; the text event that follows then clamps, validates, and
 * either keeps the text or restores m_strLastValue. For larger steps it writes a second value, and
 * that write's event is the one passed to the parent.
 */
#include "CNSpinCtrl.h"

#include "SpinTextRules.h"

#include <wx/spinbutt.h>

CNSpinCtrl::CNSpinCtrl()
{
    Bind(wxEVT_KILL_FOCUS, &CNSpinCtrl::OnKillFocus, this);
    Bind(wxEVT_TEXT, &CNSpinCtrl::OnTextChange, this);
    Bind(wxEVT_SPIN_UP, &CNSpinCtrl::OnSpinCtrlUp, this);
    Bind(wxEVT_SPIN_DOWN, &CNSpinCtrl::OnSpinCtrlDown, this);
}

void CNSpinCtrl::SetValue(const wxString& text)
{
    if (!IsValid(text)) {
        m_strLastValue.clear();
        return;
    }
    m_strLastValue = text;
    SpinField::SetValue(text);
}

bool CNSpinCtrl::IsValid(const wxString& text) const
{
    return IsValidSpinText(text, m_nMaxLength, GetMin());
}

bool CNSpinCtrl::SetNextValue()
{
    return MoveFurther(1);
}

bool CNSpinCtrl::SetPreviousValue()
{
    return MoveFurther(-1);
}

bool CNSpinCtrl::MoveFurther(int sign)
{
    if (m_nStep < 2)
        return true;
    // The arrow has already moved the value by one: with a step of 5, a click at 10 shows 11, and
    // adding 4 gives 15.
    SpinField::SetValue(GetValue() + sign * (m_nStep - 1));
    return false;
}

bool CNSpinCtrl::SetLimitValue(wxString& text)
{
    const std::optional<int> clamped = ClampSpinText(m_strLastValue, GetMin(), GetMax());
    if (!clamped)
        return false;
    m_bChanging = true;
    SpinField::SetValue(*clamped);
    m_bChanging = false;
    text = wxString::Format("%d", *clamped);
    return true;
}

void CNSpinCtrl::OnSpinCtrlUp(wxSpinEvent& event)
{
    m_bSpinUp = true;
    event.Skip();
}

void CNSpinCtrl::OnSpinCtrlDown(wxSpinEvent& event)
{
    m_bSpinDown = true;
    event.Skip();
}

void CNSpinCtrl::OnTextChange(wxCommandEvent& event)
{
    if (m_bChanging)
        return;
    wxString text = event.GetString();
    if (m_bSpinUp || m_bSpinDown)
        SetLimitValue(text);
    if (IsValid(text) && (IsEnabled() || IsEmpty())) {
        m_strLastValue = text;
    } else {
        m_bChanging = true;
        // The copy is needed because SetValue changes m_strLastValue while still using its
        // argument.
        SetValue(wxString(m_strLastValue));
        m_bChanging = false;
    }
    const bool stepped = m_bSpinUp || m_bSpinDown;
    const bool up = m_bSpinUp;
    // Cleared before the step correction, so the text event of that write is not taken for another
    // arrow click.
    m_bSpinUp = m_bSpinDown = false;
    if (stepped && !(up ? SetNextValue() : SetPreviousValue()))
        return;
    event.SetId(GetId());
    GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CNSpinCtrl::OnKillFocus(wxFocusEvent& event)
{
    GetParent()->GetEventHandler()->ProcessEvent(event);
}
