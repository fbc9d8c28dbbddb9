#pragma once

#include "JPUIBaseControl.h"

class CNFloatSpinCtrl;
class wxBoxSizer;
class wxStaticText;

// The option control of a decimal value option: one float spin field with its range label. The
// model holds the value as the decimal text of a fixed-point integer (the number times
// 10^precision); the field shows and reads it in its display format with the locale's decimal
// separator. Leaving the field, or a dialog's validation, checks the typed value against the
// range as the format shows it and reports a value outside with the numeric error message. The
// limits in force are those shown, kept within the option's range, so that no value outside the
// range reaches the model. The field is the control's main window. GUI thread only.
class JPUIFloatSpin : public JPUIBaseControl
{
public:
    JPUIFloatSpin(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                  const CStdStr<wchar_t>& name, int style, int orient);
    JPUIFloatSpin(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                  int orient);

    // --- The field's format and numbers ---

    void SetPrecision(int precision);
    // The display format, then the step of one arrow click.
    void SetFormat(const CStdStr<wchar_t>& format);
    CStdStr<wchar_t> GetFormat() const;
    void SetRangeFormat(const CStdStr<wchar_t>& format);
    wxStaticText* GetRangeUI() const;
    void SetSpinCtrlWidth(int width);
    int GetSpinCtrlWidth() const;
    bool IsWrongFormat(const CStdStr<wchar_t>& text) const;
    void GetFloatValue(const CStdStr<wchar_t>& text, double& number) const;
    void AdjustDouble(double& number) const;
    long GetSettingValue(double number) const;
    CStdStr<wchar_t> GetDisplayValue(long value) const;

    // The model's range of the option and its precision; untouched for a key that is no value
    // option.
    void GetControlRange(long& min, long& max, int* precision) const;
    // The fixed-point value of a display text, rounded half away from zero to the step; a text
    // that does not convert gives one step below the minimum.
    long GetUISettingValue(const CStdStr<wchar_t>& text) const;
    // The range check of a display text; `value` becomes the value to keep: the text's, within
    // the limits in force, or the nearer limit.
    bool IsValidUISetting(const CStdStr<wchar_t>& text, long& value) const;
    // The numeric error message with the range's display texts.
    void DisplayErrorMessage();
    CNFloatSpinCtrl* GetSpin() const { return m_pSpin; }

    // --- UIBase ---

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    // Clamped into the range and shown in the format; the field's own event is not the user's.
    void SetUISelection(long value) override;
    // A display text within the range shows its value; any other empties the field.
    void SetUISelection(const wxString& text) override;
    long GetUISelection() const override;
    // The field's last accepted text.
    void GetUISelection(wxString& text) const override;
    void GetRange(long& min, long& max) const override;
    void SetRange(long min, long max) override;
    // False after the message, with the nearer limit shown and written, for a value outside.
    bool ValidateSetting(wxControl** failing) override;
    // Validates unless the focus went to Cancel, nowhere, or the window is hidden.
    void OnKillFocus(wxFocusEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // A text that is no number yet (a lone separator or sign, or the empty field where it stands
    // for no value) is not written: the model keeps its value until the field is left.
    long SetControlFromUI() override;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;

protected:
    void InitSetting(int style, int orient);
    // The limits a value is kept within: those the format shows, within the option's range.
    void GetLimitsInForce(long& min, long& max) const;
    // Several selected jobs, or an option that may show the unknown value.
    bool IsEmptyAllowed() const;
    // The row takes the size its field and range label need now.
    void Refit();
    // Whether the text reads as a number in the locale.
    static bool IsNumber(const wxString& text);

    wxBoxSizer* m_pSpinBox = nullptr; // the field and its range label; owned by the row's sizer

private:
    CNFloatSpinCtrl* m_pSpin = nullptr; // child window
};
