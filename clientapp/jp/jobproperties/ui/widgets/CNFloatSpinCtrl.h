#pragma once

#include "FixedPointText.h"
#include "SpinField.h"

#include <cstdint>

class wxStaticText;

// The spin field of a decimal option held as a fixed-point integer (the number times
// 10^m_precision). Every edit is checked as it is typed (FixedPointText::IsWrongFormat) and a
// refused one puts the last accepted text back with the caret where the refused character went;
// an arrow click steps by one unit of the last digit shown and clamps (or, with wxSP_WRAP in the
// caller's style, wraps) at the range; the range shows in a label beside the field (a sibling,
// owned by the parent) or as the arrows' tool tip. Accepted edits and arrow steps reach the
// parent as the field's wxEVT_TEXT; what the field writes itself does not. Typed values are not
// checked against the range: the option control does that. The decimal separator is the
// numeric locale's. GUI thread only.
class CNFloatSpinCtrl : public SpinField
{
public:
    CNFloatSpinCtrl(wxWindow* parent, int id, int32_t min, int32_t max, const wxString& format,
                    const wxPoint& position, const wxSize& size, long style);

    // Stores the range, gives the field the least width GetUIWidth and updates the range label.
    void SetRange(int32_t min, int32_t max);
    void GetRange(int32_t& min, int32_t& max) const;
    void SetRangeFormat(const wxString& rangeFormat);
    // The value clamped (or wrapped) into the range, stored and shown.
    void SetValue(long value);
    void SetNextValue();
    void SetPreviousValue();
    // Writes the text into the field without passing it on, and keeps it as the last text.
    void SetTextValue(const wxString& text);

    wxString GetDisplayValue(long value) const;
    void GetFloatValue(const wxString& text, double& number) const;
    long AdjustDouble(double& number) const;
    long GetSettingValue(double number) const;
    long GetDividor() const;
    int GetDisplayPrecision() const;
    // m_unit from the format and precision; call after changing m_format.
    void SetUnitValue();
    bool IsWrongFormat(const wxString& text) const;
    static void GetSelection(const wxString& oldText, const wxString& newText, long& from,
                             long& to);
    wxString GetRangeText() const;
    // Updates the range label, the arrows' tool tip and the least widths.
    void SetRangeUI();
    // The width of the widest text of the range plus 20 pixels.
    int GetUIWidth();

    wxStaticText* m_rangeLabel; // a sibling in the parent window, which owns it
    wxString m_format;          // printf format of the value; set SetUnitValue after it
    int32_t m_value;            // fixed-point; m_min - 1 until a value is set
    int32_t m_precision = 2;    // decimals of the fixed-point value
    wxString m_lastText;        // the last accepted text of the field

private:
    FixedPointText Rules() const;
    void OnSpinCtrlUp(wxSpinEvent& event);
    void OnSpinCtrlDown(wxSpinEvent& event);
    void OnTextChange(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    wxString m_rangeFormat;
    int32_t m_min;
    int32_t m_max;
    bool m_settingText = false; // the field writes its own text; that text event is swallowed
    long m_style;               // the caller's style: wxSP_WRAP wraps SetValue
    int m_labelWidth = -1;      // widest range label measured so far
    int32_t m_unit = 1;         // fixed-point step of one arrow click
    bool m_spinUp = false;      // an up-arrow click waits for its text event
    bool m_spinDown = false;    // a down-arrow click waits likewise
};
