#pragma once

#include "JPUICheckBox.h"

// The booklet maker's "Simplex" check box. It is bound to the model's dummy option
// "*DummySimplexKey" (ON, OFF) and translates between it and the duplex option "*QnDuplex":
// checked stands for "False", unchecked for the job's two-sided value or else the first
// two-sided value that is allowed. Clicks change only the dummy option; "*QnDuplex" changes when
// the booklet maker calls UpdateDuplex. GUI thread only.
class JPUISimplexCheckBox : public JPUICheckBox
{
public:
    JPUISimplexCheckBox(long session, wxWindow* parent, int style);

    // Reads "*QnDuplex" (the main window's control of it, else the model's current value) and
    // sets the dummy option and the value an unchecked box writes; nothing without "*QnDuplex".
    void InitControlSettings();
    // Writes "*QnDuplex" from the check state; false when nothing could be written or the model
    // refused the value.
    bool UpdateDuplex();
    // Writes the value to "*QnDuplex" and refreshes what depends on it; false without
    // "*QnDuplex" and when the model refused the value (what shows it is refreshed all the same).
    bool SetDuplexControl(const CStdStr<wchar_t>& value);

    const wxString& GetDuplexKey() const { return m_strDuplexKey; }

private:
    // The job's duplex value as the window shows it, else as the model holds it.
    wxString ShownDuplexValue() const;
    // The first value of "*QnDuplex" other than "False" that no constraint forbids now; "False"
    // when there is none.
    wxString FirstAllowedTwoSidedValue() const;

    wxString m_strDuplexKey;  // what an unchecked box writes to "*QnDuplex"
    wxString m_strSimplexKey; // what a checked box writes: "False"
};
