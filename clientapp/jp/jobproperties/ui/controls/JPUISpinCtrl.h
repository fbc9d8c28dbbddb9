#pragma once

#include "JPUIBaseControl.h"

class CNSpinCtrl;

// The option control of an integer-range option: one spin field whose range shows as its
// tooltip and whose value outside the range is refused with the numeric error message. The
// spin field is the row's main window; the scale control builds its own through the row-only
// constructor. GUI thread only.
class JPUISpinCtrl : public JPUIBaseControl
{
public:
    // spinStyle is a spin style word in the old numbering (ToolkitSpinStyle).
    // The spin field over the model's range; the value is checked when the focus leaves it.
    JPUISpinCtrl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                 int spinStyle);
    // The spin field over the given range, with the label.
    JPUISpinCtrl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& label, long min, long max, int style, int spinStyle);
    // The row only, for a derived control that builds the field.
    JPUISpinCtrl(wxWindow* parent, long session, const CStdStr<wchar_t>& key, int style);

    // "(min-max)" on the field's text.
    void SetRangeToolTip();
    void DisplayErrorMessage();
    CNSpinCtrl* GetSpin() const;

    // --- UIBase ---

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    void GetRange(long& min, long& max) const override;
    void SetRange(long min, long max) override;
    long GetUISelection() const override;
    // Written as "%d", also into a disabled field, which stays disabled.
    void SetUISelection(long value) override;
    // The field's text; empty when it is.
    void GetUISelection(wxString& text) const override;
    // A valid text that is not empty shows its number; any other empties the field.
    void SetUISelection(const wxString& text) override;
    // The leading number within the range; the empty text only for several jobs or where the
    // unknown value is allowed. `value` becomes the text's number, or the nearer limit (the
    // minimum for the empty text).
    bool IsValidSetting(const wxString& text, long& value) const override;
    // False after the message, with the value brought into the range shown and written.
    bool ValidateSetting(wxControl** failing) override;
    void OnKillFocus(wxFocusEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // A number is kept within the range, so that only the check on leaving the field refuses
    // it; the empty field, where it may stay, stands for the unknown value.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    // An empty field that may not stay is not written: the model keeps its value until the
    // field is left.
    long SetControlFromUI() override;

    bool m_validateOnKillFocus = false; // check the value when the focus leaves the field

private:
    void BindFocus();
    // Writes the text into the field, enabling a disabled field for the write.
    void WriteSpinText(const wxString& text);
};
