/*
 * Joins the time fields and a spin button into one item and converts between the field texts and a
 * time. The fields panel is created and laid out first, because the button's position and the
 * item's size are derived from it. A click arrives through SpinUp or SpinDown and ends in Step,
 * which changes the field in the panel's m_pFocus. GetTime reads each field through GetTextValue,
 * and SetTime writes the texts back.
 */
#include "CNTime.h"

#include "CNTimeCtrl.h"
#include "CNTimeTextCtrl.h"
#include "mySpinButton.h"

#include <algorithm>

namespace {

constexpr int SpinGapPx = 2;
constexpr int SpinRest = 3;
constexpr int SpinMax = 6;

} // namespace

CNTime::CNTime(wxWindow* parent, int id, bool twelveHour, wxPoint position, wxSize size)
    : UIBase(parent, wxEmptyString, id, position, size, wxTAB_TRAVERSAL)
{
    const int given = size.GetHeight();
    // A given height of 20 makes the panel 22 high, and CNTimeCtrl::Create then makes its fields
    // 18 high.
    const int height = (given != -1 && given != 0 ? given : GetUICharHeight(this) + 6) + 2;
    m_pTimeCtrl = new CNTimeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL | wxNO_BORDER);
    m_pTimeCtrl->Create(height, twelveHour);
    const wxRect fields = m_pTimeCtrl->GetRect();
    // GTK's spin button refuses a size below its own (its arrows side by side, about 34 pixels
    // high): it keeps that, and the item is as high as the taller of the two.
    m_pSpinButton =
        new mySpinButton(this, wxID_ANY, wxPoint(fields.GetRight() + 1 + SpinGapPx, 0),
                         wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS, "wxSpinButton");
    m_pSpinButton->SetRange(0, SpinMax);
    m_pSpinButton->SetValue(SpinRest);
    const wxRect spin = m_pSpinButton->GetRect();
    SetSize(spin.GetRight() + 1, std::max(height, spin.GetHeight()));
    // The height given is the fields' (the date field's beside it), no least size: laid out, the
    // item takes what its fields and the button need.
    SetMinSize(wxDefaultSize);
}

bool CNTime::Enable(bool enable)
{
    // The panel is enabled by a call of its own because its override also recolours the colons.
    const bool changed = wxWindow::Enable(enable);
    m_pTimeCtrl->Enable(enable);
    Refresh();
    return changed;
}

void CNTime::SetChildFocus(bool first)
{
    if (first)
        m_pTimeCtrl->m_pHour->SetFocus();
    else if (m_pTimeCtrl->m_pAmPm != nullptr)
        m_pTimeCtrl->m_pAmPm->SetFocus();
    else
        m_pTimeCtrl->m_pSecond->SetFocus();
}

void CNTime::Step(bool up)
{
    CNTimeTextCtrl* field = m_pTimeCtrl->m_pFocus;
    if (field != nullptr) {
        if (up)
            field->NextValue();
        else
            field->PreviousValue();
        field->SetFocus();
    }
    // Undoes the click: an up arrow has taken the button from 3 to 4, so one is subtracted. This
    // is done even when there is no field to step.
    m_pSpinButton->SetValue(m_pSpinButton->GetValue() + (up ? -1 : 1));
}

void CNTime::SpinUp()
{
    Step(/*up=*/true);
}

void CNTime::SpinDown()
{
    Step(/*up=*/false);
}

bool CNTime::GetTextValue(CNTimeTextCtrl* field, long& value) const
{
    value = 0;
    if (field == nullptr)
        return false;
    // A number out of range gives false but stays in value.
    return field->GetValue().ToLong(&value, 10) && field->IsValidValue(value);
}

bool CNTime::GetTime(int& hour, int& minute, int& second) const
{
    long value = 0;
    // The results are written one by one, so after a false return hour and minute may already be
    // changed; use them only after true.
    if (!GetTextValue(m_pTimeCtrl->m_pHour, value))
        return false;
    hour = static_cast<int>(value);
    if (m_pTimeCtrl->m_pAmPm != nullptr) {
        if (hour < 1 || hour > 12)
            return false;
        // Makes 12 the zero of each half day: 12 AM gives 0, 12 PM gives 0 + 12 = 12, and 3 PM
        // gives 15. A text other than the PM text counts as AM.
        hour %= 12;
        wxString am;
        wxString pm;
        UIBase::GetAmPmStrings(am, pm);
        if (m_pTimeCtrl->m_pAmPm->GetValue() == pm)
            hour += 12;
    }
    if (!GetTextValue(m_pTimeCtrl->m_pMinute, value))
        return false;
    minute = static_cast<int>(value);
    if (!GetTextValue(m_pTimeCtrl->m_pSecond, value))
        return false;
    second = static_cast<int>(value);
    return true;
}

void CNTime::SetTime(const wxDateTime& time)
{
    wxString ampm;
    wxString hour;
    wxString minute;
    wxString second;
    GetTimeStrings(time, ampm, hour, minute, second);
    // SetValue raises a text event for each field, unlike ChangeValue. The texts are not checked
    // against the field limits here.
    if (m_pTimeCtrl->m_pAmPm != nullptr)
        m_pTimeCtrl->m_pAmPm->SetValue(ampm);
    m_pTimeCtrl->m_pHour->SetValue(hour);
    m_pTimeCtrl->m_pMinute->SetValue(minute);
    m_pTimeCtrl->m_pSecond->SetValue(second);
}
