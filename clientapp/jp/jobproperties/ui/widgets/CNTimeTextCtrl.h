#pragma once

#include <wx/arrstr.h>
#include <wx/textctrl.h>

// One field of the time entry: hours, minutes or seconds as an integer in a fixed format, or, in
// list mode, one text of a list (the AM/PM field) whose index is the value. The Up and Down keys
// step the value, wrapping at the limits (or stopping there): a short press steps once, on
// release; a held key steps at each repeat and once more on release. Focus events go on to the
// parent with the field as object, so that the time entry knows the focused field. GUI thread
// only.
class CNTimeTextCtrl : public wxTextCtrl
{
public:
    CNTimeTextCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                   long style);

    using wxTextCtrl::SetValidator;
    // listMode: the list's texts are the values (0 to count - 1). Otherwise only the list's
    // characters may be typed.
    void SetValidator(const wxArrayString& list, bool listMode);
    bool IsValidValue(long value) const;
    // A value past a limit: the other limit when wrapping, else that limit.
    long GetWrapValue(long value) const;
    // The number in the text (0 when there is none); in list mode the index of the text, the
    // list's count when it is none of them.
    long GetCurrentValue() const;
    // Shows the value (m_strFormat, or the list's text, empty outside the list), all selected;
    // the text event goes to the parent as for typing.
    void SetCurrentValue(long value);
    void NextValue();
    void PreviousValue();
    // One step in the direction of the arrow key held.
    void UpdateValue();
    // The value, false with the minimum for an empty text or with the nearer limit for a value
    // outside them.
    bool ValidateSetting(long& value) const;

    int m_nMin = 0;
    int m_nMax = 0;
    wxString m_strFormat = "%02d"; // "%2d" for the hour of a 12-hour clock
    bool m_bWrap = true;           // false: stepping stops at the limits

private:
    bool IsArrowKey(const wxKeyEvent& event) const;
    void PassOtherKey(wxKeyEvent& event) const;
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    bool m_bUp = false;      // the arrow key held is Up
    bool m_bKeyDown = false; // an arrow key-down was seen and not yet released
    bool m_bListMode = false;
    wxArrayString m_listValues;
};
