/*
 * Runs an integer field whose text is checked, corrected and passed on to the model.
 * IsValidSetting is the central test: it judges a text and also supplies the replacement value,
 * which SetUISelection shows and ValidateSetting writes back. Losing the focus starts
 * ValidateSetting through OnKillFocus, while SetControlFromUI can run earlier with a number still
 * out of range, which DisplayStringToOptionKey then clamps. The limits are read from the field
 * itself, so the field must exist before nearly all of these methods are called.
 */
#include "JPUISpinCtrl.h"

#include "CNSpinCtrl.h"
#include "EmptyValue.h"
#include "JPFrameServices.h"
#include "JPUIControlType.h"
#include "LegacySpinStyle.h"
#include "UIContainer.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int FirstSpinValue = 1;

} // namespace

JPUISpinCtrl::JPUISpinCtrl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                           int spinStyle)
    : JPUIBaseControl(session, parent, key, style), m_validateOnKillFocus(true)
{
    // The field has to be created first: AddControl and SetRangeToolTip both look it up through
    // GetSpin.
    CreateSpinControlUI(session, ToolkitSpinStyle(spinStyle));
    AddControl(GetSpin(), 2);
    SetRangeToolTip();
    BindFocus();
    GetSizer()->Fit(this);
}

// Leaves m_validateOnKillFocus false, unlike the constructor above, so leaving the field checks
// nothing until the flag is set. The field starts at 1.
JPUISpinCtrl::JPUISpinCtrl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& label, long min, long max, int style,
                           int spinStyle)
    : JPUIBaseControl(session, parent, key, label, style)
{
    AddControl(CreateSpinControl(min, max, FirstSpinValue, ToolkitSpinStyle(spinStyle)), 2);
    SetRangeToolTip();
    BindFocus();
    GetSizer()->Fit(this);
}

// The derived class must create the field under the id m_nUIId, or GetSpin will not find it. The
// check on leaving the field stays off here too.
JPUISpinCtrl::JPUISpinCtrl(wxWindow* parent, long session, const CStdStr<wchar_t>& key, int style)
    : JPUIBaseControl(session, parent, key, style)
{
    BindFocus();
}

void JPUISpinCtrl::BindFocus()
{
    // The field hands its focus loss to this row.
    Bind(wxEVT_KILL_FOCUS, &UIBase::OnKillFocus, this);
}

CNSpinCtrl* JPUISpinCtrl::GetSpin() const
{
    return dynamic_cast<CNSpinCtrl*>(FindWindow(m_nUIId));
}

int JPUISpinCtrl::GetUIType() const
{
    return JPUIControlType::SpinCtrl;
}

// --- Range ---

void JPUISpinCtrl::GetRange(long& min, long& max) const
{
    const CNSpinCtrl* spin = GetSpin();
    min = spin->GetMin();
    max = spin->GetMax();
}

void JPUISpinCtrl::SetRange(long min, long max)
{
    GetSpin()->SetRange(static_cast<int>(min), static_cast<int>(max));
    SetRangeToolTip();
}

void JPUISpinCtrl::SetRangeToolTip()
{
    long min = 0;
    long max = 0;
    // In a constructor this virtual call reaches this class's GetRange, not an override in a
    // derived class.
    GetRange(min, max);
    wxTextCtrl* text = GetSpin()->GetText();
    text->UnsetToolTip();
    text->SetToolTip(wxString(GetRangeTip(min, max)));
}

// --- Showing and reading ---

void JPUISpinCtrl::WriteSpinText(const wxString& text)
{
    CNSpinCtrl* spin = GetSpin();
    const bool disabled = !spin->IsEnabled();
    if (disabled)
        spin->Enable();
    spin->SetValue(text);
    if (disabled)
        spin->Disable();
}

long JPUISpinCtrl::GetUISelection() const
{
    return GetSpin()->GetValue();
}

void JPUISpinCtrl::SetUISelection(long value)
{
    WriteSpinText(wxString::Format("%ld", value));
}

void JPUISpinCtrl::GetUISelection(wxString& text) const
{
    text = GetSpin()->GetTextValue();
}

void JPUISpinCtrl::SetUISelection(const wxString& text)
{
    long value = 0;
    // The number is written, not the text: with a range of 1 to 99, "12abc" shows as 12 and "150"
    // empties the field.
    if (!text.empty() && IsValidSetting(text, value)) {
        SetUISelection(value);
        return;
    }
    WriteSpinText(wxEmptyString);
}

bool JPUISpinCtrl::IsValidSetting(const wxString& text, long& value) const
{
    long min = 0;
    long max = 0;
    GetRange(min, max);
    if (text.empty()) {
        value = min;
        return IsEmptyValueAllowed(Model(), IsUnknownSettingAllowed());
    }
    // A text without a leading number reads as 0, so "abc" is refused for 1 to 99, with 1 as the
    // replacement, but passes where the range includes 0. A number too large for long comes back
    // as the largest long and is treated like any other value above the maximum.
    value = std::wcstol(text.wc_str(), nullptr, 10);
    if (value < min) {
        value = min;
        return false;
    }
    if (value > max) {
        value = max;
        return false;
    }
    return true;
}

bool JPUISpinCtrl::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                            CStdStr<wchar_t>& key) const
{
    if (text.empty() && IsEmptyValueAllowed(Model(), IsUnknownSettingAllowed())) {
        key = GetUnknownSetting();
        return true;
    }
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const long number = std::wcstol(begin, &end, 10);
    // No digits were read, which includes an empty text that may not stay; the base class decides
    // what such a text means.
    if (end == begin)
        return JPUIBaseControl::DisplayStringToOptionKey(text, key);
    long min = 0;
    long max = 0;
    GetRange(min, max);
    // With a range of 1 to 99, "150" becomes the key "99" while the field still shows 150.
    key = std::to_wstring(std::clamp(number, min, max));
    return true;
}

long JPUISpinCtrl::SetControlFromUI()
{
    if (m_bUpdating)
        return 0;
    wxString text;
    GetUISelection(text);
    if (text.empty() && !IsEmptyValueAllowed(Model(), IsUnknownSettingAllowed()))
        return 0;
    return JPUIBaseControl::SetControlFromUI();
}

// --- Validation ---

bool JPUISpinCtrl::ValidateSetting(wxControl** failing)
{
    if (failing != nullptr)
        *failing = nullptr;
    wxString text;
    GetUISelection(text);
    long value = 0;
    if (IsValidSetting(text, value))
        return true;
    CNSpinCtrl* spin = GetSpin();
    if (failing != nullptr)
        *failing = spin;
    DisplayErrorMessage();
    // The field is corrected before the write because SetControlFromUI reads the field again: for
    // 1 to 99, a typed 150 is shown as 99 and then written as 99.
    SetUISelection(value);
    SetControlFromUI();
    if (!IsSimpleUI()) {
        if (JPFrameServices* frame = GetFrameServices(m_nSession))
            frame->SelectGroupPanel(this);
    }
    // A caller that passes null gets the message and the correction, but the focus stays where it
    // is.
    if (failing != nullptr && *failing == spin) {
        if (UIContainer* container = GetUIContainer())
            MakeVisible(container->GetControlContainer(), this);
        spin->GetText()->SetFocus();
        spin->SetSelection(0, -1);
    }
    return false;
}

void JPUISpinCtrl::DisplayErrorMessage()
{
    long min = 0;
    long max = 0;
    GetRange(min, max);
    SetDialogOn(true);
    DisplayNumericErrorMessage(this, GetUIName(m_strKey), min, max);
    SetDialogOn(false);
}

void JPUISpinCtrl::OnKillFocus(wxFocusEvent& event)
{
    if (!m_validateOnKillFocus || IsSimpleUI())
        return;
    const wxWindow* next = event.GetWindow();
    const CNSpinCtrl* spin = GetSpin();
    const bool intoTheField = next != nullptr && (next == spin || next->GetParent() == spin);
    // The check is skipped when the window is closing, the panel is hidden, the focus goes to no
    // known window or to a Cancel button, or it only moves between the parts of the field, such as
    // from the text to a direct sibling.
    if (wxGetTopLevelParent(this)->IsBeingDeleted() || !GetParent()->IsShown() || next == nullptr ||
        next->GetId() == wxID_CANCEL || intoTheField) {
        event.Skip();
        return;
    }
    wxControl* failing = nullptr;
    ValidateSetting(&failing);
}
