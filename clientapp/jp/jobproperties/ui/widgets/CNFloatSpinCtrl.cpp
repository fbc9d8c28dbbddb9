/*
 * Lays a fixed-point value over a spin field whose own integer serves merely to raise events. An
 * arrow click arrives as a spin event that notes the direction, then as a text event in which
 * OnTextChange replaces the toolkit's number with the stepped value. Typed text takes the same
 * handler, which either accepts it into m_value and m_lastText or restores m_lastText.
 * m_settingText marks the field's own writes so that they are not taken for edits.
 */
#include "CNFloatSpinCtrl.h"

#include "UIBase.h"

#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The range the spin part's own integer steps in; the field overwrites that integer at once.
constexpr int SpinPartRange = 12345678;
constexpr int WidthMarginPx = 20;

} // namespace

CNFloatSpinCtrl::CNFloatSpinCtrl(wxWindow* parent, int id, int32_t min, int32_t max,
                                 const wxString& format, const wxPoint& position,
                                 const wxSize& size, long style)
    : m_format(format), m_value(min - 1), m_min(min), m_max(max), m_style(style)
{
    // The spin part wraps whatever the caller asked for, so its arrows keep giving events at the
    // ends of its own range. The caller's wish stays in m_style, which SetValue reads.
    Create(parent, id, wxEmptyString, position, size, style | wxSP_ARROW_KEYS | wxSP_WRAP, 0, 100,
           0, "wxSpinCtrl");
    m_rangeLabel = UIBase::CreateStaticUI(parent, wxEmptyString, /*useUIFace=*/false);
    Bind(wxEVT_SPIN_UP, &CNFloatSpinCtrl::OnSpinCtrlUp, this);
    Bind(wxEVT_SPIN_DOWN, &CNFloatSpinCtrl::OnSpinCtrlDown, this);
    Bind(wxEVT_TEXT, &CNFloatSpinCtrl::OnTextChange, this);
    Bind(wxEVT_KILL_FOCUS, &CNFloatSpinCtrl::OnKillFocus, this);
}

FixedPointText CNFloatSpinCtrl::Rules() const
{
    // Built anew on each call, so a change to the format, precision or range counts at once.
    // m_unit is a stored copy and needs SetUnitValue.
    return FixedPointText(m_format, m_precision, m_min, m_max,
                          FixedPointText::LocaleDecimalSeparator());
}

void CNFloatSpinCtrl::SetRange(int32_t min, int32_t max)
{
    m_min = min;
    m_max = max;
    // The spin part gets a wide range of its own; the option's limits are applied in SetValue.
    // They must be stored before GetUIWidth, which measures texts made from them.
    SpinField::SetRange(-SpinPartRange, SpinPartRange);
    SetSizeHints(GetUIWidth(), -1);
    SetRangeUI();
}

void CNFloatSpinCtrl::GetRange(int32_t& min, int32_t& max) const
{
    min = m_min;
    max = m_max;
}

void CNFloatSpinCtrl::SetRangeFormat(const wxString& rangeFormat)
{
    m_rangeFormat = rangeFormat;
    SetRangeUI();
}

void CNFloatSpinCtrl::SetValue(long value)
{
    // With two decimals, a range of 50 to 400 and a unit of 10, a step up from 400 (4.00) asks for
    // 410 and is clamped back to 400.
    const long result = Rules().Clamp(value, (m_style & wxSP_WRAP) != 0);
    m_value = static_cast<int32_t>(result);
    SetTextValue(GetDisplayValue(result));
}

void CNFloatSpinCtrl::SetNextValue()
{
    SetValue(static_cast<long>(m_value) + m_unit);
}

void CNFloatSpinCtrl::SetPreviousValue()
{
    SetValue(static_cast<long>(m_value) - m_unit);
}

void CNFloatSpinCtrl::SetTextValue(const wxString& text)
{
    m_settingText = true;
    // Kept before the write, so that a later refused edit falls back to this text.
    m_lastText = text;
    SpinField::SetValue(text);
    m_settingText = false;
}

wxString CNFloatSpinCtrl::GetDisplayValue(long value) const
{
    return Rules().GetDisplayValue(value);
}

void CNFloatSpinCtrl::GetFloatValue(const wxString& text, double& number) const
{
    number = Rules().GetFloatValue(text);
}

long CNFloatSpinCtrl::AdjustDouble(double& number) const
{
    return Rules().AdjustDouble(number);
}

long CNFloatSpinCtrl::GetSettingValue(double number) const
{
    return Rules().GetSettingValue(number);
}

long CNFloatSpinCtrl::GetDividor() const
{
    return Rules().GetDividor();
}

int CNFloatSpinCtrl::GetDisplayPrecision() const
{
    return Rules().GetDisplayPrecision();
}

void CNFloatSpinCtrl::SetUnitValue()
{
    m_unit = Rules().GetUnitValue();
}

bool CNFloatSpinCtrl::IsWrongFormat(const wxString& text) const
{
    return Rules().IsWrongFormat(text);
}

void CNFloatSpinCtrl::GetSelection(const wxString& oldText, const wxString& newText, long& from,
                                   long& to)
{
    FixedPointText::GetSelection(oldText, newText, from, to);
}

wxString CNFloatSpinCtrl::GetRangeText() const
{
    return Rules().GetRangeText(m_rangeFormat);
}

int CNFloatSpinCtrl::GetUIWidth()
{
    return UIBase::GetStringSize(Rules().GetWidestText(), this).GetWidth() + WidthMarginPx;
}

void CNFloatSpinCtrl::SetRangeUI()
{
    GetSpinButton()->SetToolTip(wxEmptyString);
    const int width = GetUIWidth();
    if (width > GetText()->GetSize().GetWidth())
        SetSizeHints(width, -1);
    // A format with "%s" puts the range into the label and leaves the tool tip empty; one without
    // it is shown as it stands, and the range moves to the tool tip.
    if (!m_rangeFormat.Contains("%s")) {
        m_rangeLabel->SetLabelText(m_rangeFormat);
        GetSpinButton()->SetToolTip(GetRangeText());
        return;
    }
    const wxString rangeText = GetRangeText();
    m_rangeLabel->SetLabelText(rangeText);
    const int labelWidth = m_rangeLabel->GetBestSize().GetWidth();
    // The label's least width grows and does not shrink: after 60 pixels a 50-pixel text changes
    // nothing, while 72 lays the parent out again.
    if (labelWidth <= m_labelWidth)
        return;
    m_labelWidth = labelWidth;
    m_rangeLabel->SetSizeHints(labelWidth, -1);
    UIBase::LayoutParent(this);
}

void CNFloatSpinCtrl::OnSpinCtrlUp(wxSpinEvent&)
{
    m_spinUp = true;
}

void CNFloatSpinCtrl::OnSpinCtrlDown(wxSpinEvent&)
{
    m_spinDown = true;
}

void CNFloatSpinCtrl::OnTextChange(wxCommandEvent& event)
{
    event.SetId(GetId());
    if (m_spinUp || m_spinDown) {
        const bool up = m_spinUp;
        // Both marks must be cleared before the step: writing the new value raises a nested text
        // event, which would otherwise step again instead of stopping at m_settingText.
        m_spinUp = m_spinDown = false;
        if (up)
            SetNextValue();
        else
            SetPreviousValue();
        event.Skip();
        return;
    }
    if (m_settingText)
        return;
    const wxString text = event.GetString();
    if (!IsWrongFormat(text) && IsEnabled()) {
        m_lastText = text;
        m_value = static_cast<int32_t>(Rules().GetTypedValue(text));
        event.Skip();
        return;
    }
    long from = 0;
    long to = 0;
    GetSelection(m_lastText, text, from, to);
    m_settingText = true;
    SpinField::SetValue(m_lastText);
    // The caret is set after the text, because replacing the text moves it. m_value is untouched,
    // so it still matches the restored text.
    SetSelection(from, to);
    m_settingText = false;
}

void CNFloatSpinCtrl::OnKillFocus(wxFocusEvent& event)
{
    // Focus events do not travel up the window tree as command events do, so the parent is handed
    // this one directly.
    GetParent()->GetEventHandler()->ProcessEvent(event);
}
