/*
 * Joins a text control and a spin button into one field that keeps its own integer value and
 * range. Typing reaches OnTyped, while arrow clicks and arrow keys reach Step, which writes the
 * new number through SetValue. Both paths end in SendTextEvent, the one place where the text is
 * read back into the value and the field's text event is sent. Create must have succeeded before
 * the other methods that touch the child windows are called.
 */
#include "SpinField.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <limits>

bool SpinField::Create(wxWindow* parent, int id, const wxString& text, const wxPoint& position,
                       const wxSize& size, long style, int min, int max, int initial,
                       const wxString& name)
{
    if (!wxControl::Create(parent, id, position, wxDefaultSize, style | wxBORDER_NONE,
                           wxDefaultValidator, name))
        return false;
    // Tab stops at the text field, not at this surface too.
    SetCanFocus(false);
    m_min = min;
    m_max = max;
    // The text is not parsed here, so text and value may differ until the first change.
    m_value = initial;
    m_text = new wxTextCtrl(this, wxID_ANY, text);
    m_arrows = new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The button's own value stays in the middle of a range of three, so both arrows always work.
    m_arrows->SetRange(-1, 1);
    m_arrows->SetValue(0);
    m_arrows->SetCanFocus(false);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_text, wxSizerFlags(1).Expand());
    row->Add(m_arrows, wxSizerFlags().Expand());
    SetSizer(row);
    // The size is applied only now because the arrows must exist before their width can be added
    // to the text part's.
    SetInitialSize(size.GetWidth() > 0 ? wxSize(size.GetWidth() + ArrowsWidth(), size.GetHeight())
                                       : size);

    m_text->Bind(wxEVT_TEXT, &SpinField::OnTyped, this);
    m_arrows->Bind(wxEVT_SPIN_UP, &SpinField::OnArrow, this);
    m_arrows->Bind(wxEVT_SPIN_DOWN, &SpinField::OnArrow, this);
    Bind(wxEVT_KEY_DOWN, &SpinField::OnKeyDown, this);
    return true;
}

int SpinField::ArrowsWidth() const
{
    return m_arrows->GetBestSize().GetWidth();
}

void SpinField::DoSetSizeHints(int minW, int minH, int maxW, int maxH, int incW, int incH)
{
    // A width of 0 or less sets no minimum, so nothing is added to it.
    if (minW > 0)
        minW += ArrowsWidth();
    wxCompositeWindow<wxControl>::DoSetSizeHints(minW, minH, maxW, maxH, incW, incH);
}

wxWindowList SpinField::GetCompositeWindowParts() const
{
    wxWindowList parts;
    parts.push_back(m_text);
    parts.push_back(m_arrows);
    return parts;
}

void SpinField::SetValue(int value)
{
    SetValue(wxString::Format("%d", value));
}

void SpinField::SetValue(const wxString& text)
{
    // ChangeValue sends no event of its own, which leaves SendTextEvent's as the only one.
    m_text->ChangeValue(text);
    SendTextEvent(text);
}

wxString SpinField::GetTextValue() const
{
    return m_text->GetValue();
}

void SpinField::SetRange(int min, int max)
{
    m_min = min;
    m_max = max;
}

void SpinField::SetSelection(long from, long to)
{
    m_text->SetSelection(from, to);
}

void SpinField::Step(int direction)
{
    // The notice carries the value before the step. The value is read again afterwards, so a
    // handler that changes the value or the range changes where the step starts or ends.
    wxSpinEvent notice(direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
    notice.SetEventObject(this);
    notice.SetPosition(m_value);
    ProcessWindowEvent(notice);

    // In the range 0 to 59, stepping up from 59 gives 60, which becomes 0 with wxSP_WRAP and 59
    // without.
    int value = m_value + direction;
    if (value > m_max)
        value = HasFlag(wxSP_WRAP) ? m_min : m_max;
    else if (value < m_min)
        value = HasFlag(wxSP_WRAP) ? m_max : m_min;
    SetValue(value);
}

void SpinField::SendTextEvent(const wxString& text)
{
    long number = 0;
    // Text that is no whole number, such as an empty one, or that does not fit an int leaves the
    // last value in place; the event is sent all the same.
    if (text.ToLong(&number) && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max())
        m_value = static_cast<int>(number);
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    changed.SetEventObject(this);
    changed.SetString(text);
    ProcessWindowEvent(changed);
}

void SpinField::OnArrow(wxSpinEvent& event)
{
    // Refused, so the button's own value goes back to 0.
    event.Veto();
    Step(event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1);
}

void SpinField::OnTyped(wxCommandEvent& event)
{
    // The child's event is not skipped, so it stops here and only the field's own goes on.
    SendTextEvent(event.GetString());
}

void SpinField::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool isArrowKey = key == WXK_UP || key == WXK_DOWN;
    if (!isArrowKey || !HasFlag(wxSP_ARROW_KEYS)) {
        event.Skip();
        return;
    }
    Step(key == WXK_UP ? 1 : -1);
}
