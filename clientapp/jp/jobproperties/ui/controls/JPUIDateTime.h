#pragma once

#include "JPUIBaseControl.h"

#include <wx/intl.h>

class CNDateTime;

// The control of scheduled printing: a check box with the option's name that switches the
// schedule on and off, and below it a date and time widget (CNDateTime), enabled only while the
// box is checked. The option's value is the chosen moment as a decimal count of seconds since
// 1970-01-01 00:00 UTC, or empty when printing is not scheduled (the unknown value " " reads as
// empty). A moment no 32-bit count holds is never written. Before the window's values are
// accepted it asks, job by job, whether a moment in the past is meant. GUI thread only.
class JPUIDateTime : public JPUIBaseControl
{
public:
    JPUIDateTime(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // The widget (window id m_nUIId + 1); null when it is missing.
    CNDateTime* GetDateTimeHandle() const;
    // Whether the widget's date and time are enabled.
    bool CheckSchedulePrint() const;
    // Whether a stored value lies before now; false for empty and unknown values.
    bool IsTimePassed(const CStdStr<wchar_t>& value) const;
    // Every language shows a 12-hour clock but German.
    static bool UsesTwelveHourClock(wxLanguage language);

    // --- JPUIBase ---

    bool GetDialogOn() const override;
    void OnCheckBox(wxCommandEvent& event) override;
    // Empty while unchecked, else the count of seconds of the widget's moment; always true.
    bool GetUISetting(wxString& value) const override;
    // Empty and unknown values show the present moment, unchecked; a count checks the box.
    bool SetUISetting(const CStdStr<wchar_t>& value) override;
    // A moment no count holds writes nothing and shows the model's value again; a time field
    // being typed into writes nothing.
    long SetControlFromUI() override;
    int GetUIType() const override;
    // A parsed date and time to its count of seconds; false, the value unchanged, for a text
    // that does not parse or a moment no count holds.
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& value) const override;
    // A count of seconds to the local date and time.
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& value,
                                  CStdStr<wchar_t>& text) const override;
    // Simple UI: the focused time field's check. Otherwise one question per job whose stored
    // moment lies in the past; No answers false, with no failing window.
    bool ValidateSetting(wxControl** failing) override;

private:
    void CreateUI(long session);
};
