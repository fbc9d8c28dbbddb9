#pragma once

#include "UIBase.h"
#include "mySpinButton.h"

class CNTimeCtrl;
class CNTimeTextCtrl;

// The time part of the date and time widget: the fields panel (CNTimeCtrl) and beside it a
// vertical spin button that never takes the focus and whose arrows step the focused field. The
// button rests at 3 in a range of 0 to 6, so that it never reaches an end and every click is an
// event; its owner tells the arrow from the thumb-track position (above 3: up) and calls SpinUp
// or SpinDown. GUI thread only.
class CNTime : public UIBase
{
public:
    // A height of -1 or 0 takes the UI character height + 6.
    CNTime(wxWindow* parent, int id, bool twelveHour, wxPoint position, wxSize size);

    // The item and its fields, then a repaint.
    bool Enable(bool enable = true) override;
    // first: the hour field; else the last field (AM/PM, or second).
    void SetChildFocus(bool first);
    void SpinUp();
    void SpinDown();
    // A field's number; false for a null field or a text that is no number within its range.
    bool GetTextValue(CNTimeTextCtrl* field, long& value) const;
    // Hour 0 to 23; false when a field holds no valid value.
    bool GetTime(int& hour, int& minute, int& second) const;
    void SetTime(const wxDateTime& time);

    CNTimeCtrl* m_pTimeCtrl = nullptr;
    mySpinButton* m_pSpinButton = nullptr;

private:
    // Steps the focused field, which takes the focus, and turns the button back to rest.
    void Step(bool up);
};
