#pragma once

#include "SpinField.h"

// The integer spin field of option items: it keeps only digits (and minus signs when the range
// allows negative numbers) up to m_nMaxLength characters, steps by m_nStep per arrow click,
// pulls a typed out-of-range number back into the range when an arrow is used, and hands its
// parent one wxEVT_TEXT with its id for each change, also after an undone one (the parent then
// reads the restored text). Created in two steps: Create (SpinField) with the range 0 to 100,
// then the fields and SetRange. GUI thread only.
class CNSpinCtrl : public SpinField
{
public:
    CNSpinCtrl();

    using SpinField::SetValue;
    // A valid text becomes the last accepted text and is shown; any other empties the last
    // accepted text and leaves the field as it is.
    void SetValue(const wxString& text);
    // IsValidSpinText with this field's length and minimum.
    bool IsValid(const wxString& text) const;
    // Whether no text has been accepted.
    bool IsEmpty() const { return m_strLastValue.empty(); }
    // After the one-step move of an arrow click, the rest of m_nStep: false when it wrote the
    // value (whose text event is then the one forwarded), true when there was nothing to do.
    bool SetNextValue();
    bool SetPreviousValue();
    // Brings the number of the last accepted text into the range: true, with the clamped value
    // shown and in `text`, when it was out of range.
    bool SetLimitValue(wxString& text);

    int m_nStep = 1;       // per arrow click; below 2 means 1
    int m_nMaxLength = -1; // longest text; -1 for any

private:
    void OnSpinCtrlUp(wxSpinEvent& event);
    void OnSpinCtrlDown(wxSpinEvent& event);
    void OnTextChange(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    // The step correction: value + offset written, unless m_nStep is below 2.
    bool MoveFurther(int sign);

    bool m_bSpinUp = false;   // an up-arrow click waits for its text event
    bool m_bSpinDown = false; // a down-arrow click waits likewise
    wxString m_strLastValue;  // the last text accepted as valid
    bool m_bChanging = false; // the field writes a value itself; its text events are dropped
};
