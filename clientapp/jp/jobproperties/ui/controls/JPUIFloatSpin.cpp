/*
 * Converts a decimal option between the model's key text, the fixed-point integer held by the spin
 * field and the display text the user types. Model values come in through OptionKeyToDisplayString
 * and SetUISelection; typed text goes out through SetControlFromUI and DisplayStringToOptionKey,
 * which clamps it on the way. Leaving the field runs ValidateSetting, which replaces a rejected
 * entry by a limit and writes that limit itself. InitSetting must have found the spin child before
 * a method that uses it runs, and m_bUpdating keeps values set by code from being written back as
 * user input.
 */
#include "JPUIFloatSpin.h"

#include "CNFloatSpinCtrl.h"
#include "EmptyValue.h"
#include "JPFrameServices.h"
#include "JPUIControlType.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

// The decimal number a text starts with; `value` untouched when it starts with none.
bool ReadLong(const std::wstring& text, long& value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const long read = std::wcstol(begin, &end, 10);
    // wcstol gives 0 both for "0" and for a text without digits, and only the end pointer tells
    // them apart. Whatever follows the number is ignored, so "12x" reads as 12.
    if (end == begin)
        return false;
    value = read;
    return true;
}

} // namespace

JPUIFloatSpin::JPUIFloatSpin(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                             const CStdStr<wchar_t>& name, int style, int orient)
    : JPUIBaseControl(session, parent, key, name, style)
{
    InitSetting(style, orient);
}

JPUIFloatSpin::JPUIFloatSpin(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                             int orient)
    : JPUIBaseControl(session, parent, key, style)
{
    InitSetting(style, orient);
}

void JPUIFloatSpin::InitSetting(int, int orient)
{
    m_bUpdating = false;
    // A key without a range leaves these as they are, and the field then starts with the range 0
    // to 0 and precision 0.
    long min = 0;
    long max = 0;
    int precision = 0;
    GetControlRange(min, max, &precision);
    m_pSpinBox = CreateFloatSpinControl(m_nUIId, min, max, orient);
    // The creator hands back the sizer and not the field, so the field is looked up by the id it
    // was given. SetRange and SetPrecision dereference m_pSpin and have to come after this.
    m_pSpin = dynamic_cast<CNFloatSpinCtrl*>(FindWindow(m_nUIId));
    AddSizer(m_pSpinBox, wxBOTTOM, 2);
    SetRange(min, max);
    SetPrecision(precision);
    Bind(wxEVT_KILL_FOCUS, &UIBase::OnKillFocus, this);
    GetSizer()->Fit(this);
}

// --- The field's format and numbers ---

void JPUIFloatSpin::SetPrecision(int precision)
{
    // Stored first, because the two calls after it take no argument and work from the field's own
    // state.
    m_pSpin->m_precision = precision;
    m_pSpin->SetUnitValue();
    m_pSpin->SetRangeUI();
}

void JPUIFloatSpin::SetFormat(const CStdStr<wchar_t>& format)
{
    m_pSpin->m_format = wxString(format);
    m_pSpin->SetUnitValue();
}

CStdStr<wchar_t> JPUIFloatSpin::GetFormat() const
{
    return m_pSpin->m_format.ToStdWstring();
}

void JPUIFloatSpin::SetRangeFormat(const CStdStr<wchar_t>& format)
{
    m_pSpin->SetRangeFormat(wxString(format));
    Refit();
}

void JPUIFloatSpin::Refit()
{
    if (GetSizer() == nullptr)
        return;
    GetSizer()->Fit(this);
    if (GetParent() != nullptr)
        GetParent()->Layout();
}

wxStaticText* JPUIFloatSpin::GetRangeUI() const
{
    return m_pSpin->m_rangeLabel;
}

void JPUIFloatSpin::SetSpinCtrlWidth(int width)
{
    m_pSpin->SetSizeHints(width, -1, -1, -1);
}

int JPUIFloatSpin::GetSpinCtrlWidth() const
{
    return m_pSpin->GetSize().GetWidth();
}

bool JPUIFloatSpin::IsWrongFormat(const CStdStr<wchar_t>& text) const
{
    return m_pSpin->IsWrongFormat(wxString(text));
}

void JPUIFloatSpin::GetFloatValue(const CStdStr<wchar_t>& text, double& number) const
{
    m_pSpin->GetFloatValue(wxString(text), number);
}

void JPUIFloatSpin::AdjustDouble(double& number) const
{
    m_pSpin->AdjustDouble(number);
}

long JPUIFloatSpin::GetSettingValue(double number) const
{
    return m_pSpin->GetSettingValue(number);
}

CStdStr<wchar_t> JPUIFloatSpin::GetDisplayValue(long value) const
{
    return m_pSpin->GetDisplayValue(value).ToStdWstring();
}

void JPUIFloatSpin::GetControlRange(long& min, long& max, int* precision) const
{
    KeyValue range;
    int32_t step = 0;
    // The caller's precision goes in as the starting value, so it comes back unchanged if the
    // model does not set it. The limits arrive as texts in the pair's key and value, and a text
    // without digits leaves that limit as it was.
    int32_t digits = precision != nullptr ? *precision : 0;
    if (Model().GetControlRange(Key(), range, step, &digits) < 0)
        return;
    ReadLong(range.key, min);
    ReadLong(range.value, max);
    if (precision != nullptr)
        *precision = digits;
}

long JPUIFloatSpin::GetUISettingValue(const CStdStr<wchar_t>& text) const
{
    double number = 0;
    // Parses, rounds to the step, then scales: with precision 2 and a step of 0.01, a text that
    // reads as 1.25 gives 125.
    GetFloatValue(text, number);
    AdjustDouble(number);
    return GetSettingValue(number);
}

// --- Range ---

void JPUIFloatSpin::GetLimitsInForce(long& min, long& max) const
{
    long rangeMin = 0;
    long rangeMax = 0;
    GetRange(rangeMin, rangeMax);
    // Each limit goes through its display text and back, because the format can round it. If a
    // minimum of 25 reads back as 30, min becomes 30; if it reads back as 20, std::max keeps 25.
    // The maximum works the other way round.
    min = std::max(GetUISettingValue(GetDisplayValue(rangeMin)), rangeMin);
    max = std::min(GetUISettingValue(GetDisplayValue(rangeMax)), rangeMax);
}

bool JPUIFloatSpin::IsEmptyAllowed() const
{
    return IsEmptyValueAllowed(Model(), IsUnknownSettingAllowed());
}

bool JPUIFloatSpin::IsNumber(const wxString& text)
{
    double number = 0;
    return text.ToDouble(&number);
}

bool JPUIFloatSpin::IsValidUISetting(const CStdStr<wchar_t>& text, long& value) const
{
    long min = 0;
    long max = 0;
    GetLimitsInForce(min, max);
    if (text.empty()) {
        // The minimum is handed back even when the empty text is accepted, so a caller to whom
        // empty means no value has to test for it first, as SetUISelection does.
        value = min;
        return IsEmptyAllowed();
    }
    // Judged against the limits as shown: a text that shows a limit is that limit.
    long rangeMin = 0;
    long rangeMax = 0;
    GetRange(rangeMin, rangeMax);
    const long shownMin = GetUISettingValue(GetDisplayValue(rangeMin));
    const long shownMax = GetUISettingValue(GetDisplayValue(rangeMax));
    const long typed = GetUISettingValue(text);
    // The test uses the shown limits, the result the stricter ones. With a minimum of 25 that
    // shows as 20, typing 20 is accepted and gives 25; typing 10 is rejected, with 25 as the value
    // to fall back on. std::clamp needs min to be no greater than max.
    value = std::clamp(typed, min, max);
    return typed >= shownMin && typed <= shownMax;
}

void JPUIFloatSpin::GetRange(long& min, long& max) const
{
    int32_t low = 0;
    int32_t high = 0;
    m_pSpin->GetRange(low, high);
    min = low;
    max = high;
}

void JPUIFloatSpin::SetRange(long min, long max)
{
    m_pSpin->SetRange(static_cast<int32_t>(min), static_cast<int32_t>(max));
    Refit();
}

// --- Showing and reading ---

void JPUIFloatSpin::SetUISelection(long value)
{
    // SetControlFromUI returns at once while this is set, so a change event raised by SetValue
    // writes nothing. A caller that wants the value in the model calls SetControlFromUI
    // afterwards, as ValidateSetting does.
    m_bUpdating = true;
    m_pSpin->SetValue(value);
    m_bUpdating = false;
}

void JPUIFloatSpin::SetUISelection(const wxString& text)
{
    long value = 0;
    // Empty is tested first because IsValidUISetting may accept it and return the minimum, which
    // would then appear as a chosen value.
    if (!text.empty() && IsValidUISetting(text.ToStdWstring(), value)) {
        SetUISelection(value);
        return;
    }
    m_pSpin->SetTextValue(wxEmptyString);
}

long JPUIFloatSpin::GetUISelection() const
{
    return m_pSpin->m_value;
}

void JPUIFloatSpin::GetUISelection(wxString& text) const
{
    text = m_pSpin->m_lastText;
}

bool JPUIFloatSpin::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                             CStdStr<wchar_t>& text) const
{
    if (IsUnknownSetting(key))
        return JPUIBaseControl::OptionKeyToDisplayString(key, text);
    long value = 0;
    if (!ReadLong(key, value)) {
        text.clear();
        return false;
    }
    text = GetDisplayValue(value);
    return true;
}

bool JPUIFloatSpin::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                             CStdStr<wchar_t>& key) const
{
    // An allowed empty text has to be caught before the next test, which sends the remaining empty
    // and unreadable texts to the base class.
    if (text.empty() && IsEmptyAllowed()) {
        key = GetUnknownSetting();
        return true;
    }
    if (text.empty() || IsWrongFormat(text) || !IsNumber(wxString(text)))
        return JPUIBaseControl::DisplayStringToOptionKey(text, key);
    long min = 0;
    long max = 0;
    GetLimitsInForce(min, max);
    // Clamped here too, since this path does not go through ValidateSetting: with limits 0 and
    // 500, a text worth 620 becomes the key "500".
    key = std::to_wstring(std::clamp(GetUISettingValue(text), min, max));
    return true;
}

long JPUIFloatSpin::SetControlFromUI()
{
    if (m_bUpdating)
        return 0;
    wxString text;
    GetUISelection(text);
    const bool noValueYet = text.empty() ? !IsEmptyAllowed() : !IsNumber(text);
    if (noValueYet)
        return 0;
    return JPUIBaseControl::SetControlFromUI();
}

// --- Validation ---

bool JPUIFloatSpin::ValidateSetting(wxControl** failing)
{
    if (failing != nullptr)
        *failing = nullptr;
    wxString text;
    GetUISelection(text);
    long value = 0;
    if (IsValidUISetting(text.ToStdWstring(), value)) {
        // A valid zero is set on the field again; other accepted texts stay as typed.
        if (value == 0)
            SetUISelection(0L);
        return true;
    }
    if (failing != nullptr)
        *failing = m_pSpin;
    // The message appears while the field still holds the rejected text. The limit then replaces
    // it, and because SetUISelection suppresses the write, SetControlFromUI must follow to bring
    // the model in line.
    DisplayErrorMessage();
    SetUISelection(value);
    SetControlFromUI();
    if (!IsSimpleUI()) {
        if (JPFrameServices* frame = GetFrameServices(m_nSession))
            frame->SelectGroupPanel(this);
    }
    if (failing != nullptr) {
        m_pSpin->GetText()->SetFocus();
        m_pSpin->SetSelection(0, -1);
    }
    // Still false although a limit is now shown and written: the result describes the entry as it
    // was found.
    return false;
}

void JPUIFloatSpin::DisplayErrorMessage()
{
    // The range's own limits, not those in force; their display texts are what IsValidUISetting
    // measures an entry against.
    long min = 0;
    long max = 0;
    GetRange(min, max);
    SetDialogOn(true);
    DisplayNumericErrorMessage(this, GetUIName(wxString()), wxString(GetDisplayValue(min)),
                               wxString(GetDisplayValue(max)));
    SetDialogOn(false);
}

void JPUIFloatSpin::OnKillFocus(wxFocusEvent& event)
{
    const wxWindow* next = event.GetWindow();
    if (wxGetTopLevelParent(this)->IsBeingDeleted() || !GetParent()->IsShown() || next == nullptr ||
        next->GetId() == wxID_CANCEL) {
        event.Skip();
        return;
    }
    // Asking for the failing control makes ValidateSetting put the focus back into a rejected
    // field. The event is not skipped on this path.
    wxControl* failing = nullptr;
    ValidateSetting(&failing);
}

int JPUIFloatSpin::GetUIType() const
{
    return JPUIControlType::FloatSpin;
}
