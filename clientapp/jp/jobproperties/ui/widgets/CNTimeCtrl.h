#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

class CNTimeTextCtrl;
class wxStaticText;

// The fields of the time entry side by side: hour, ":", minute, ":", second and, on a 12-hour
// clock, the AM/PM field. It follows which field has the focus and checks the field that loses
// it: a bad value shows the numeric range error, takes the nearer limit and keeps the focus,
// unless the focus goes to Cancel (id 5101). GUI thread only.
class CNTimeCtrl : public wxPanel
{
public:
    CNTimeCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    // Lays out the fields for the height; with the 12-hour wish and a locale that has AM and PM
    // texts, the hour field runs 1 to 12 and an AM/PM field follows, else the hour runs 0 to 23.
    void Create(int height, bool twelveHour);
    CNTimeTextCtrl* CreateTextField(const wxArrayString& characters, const wxSize& range,
                                    int maxLength, int id, const wxPoint& position,
                                    const wxSize& size, long style);
    // Checks the focused field; false after the error box.
    bool ValidateSetting();
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }

    CNTimeTextCtrl* m_pHour = nullptr;
    CNTimeTextCtrl* m_pMinute = nullptr;
    CNTimeTextCtrl* m_pSecond = nullptr;
    CNTimeTextCtrl* m_pAmPm = nullptr;  // null on a 24-hour clock
    CNTimeTextCtrl* m_pFocus = nullptr; // has or last had the focus
    wxStaticText* m_pColon1 = nullptr;
    wxStaticText* m_pColon2 = nullptr;
    wxColour m_clrColonBack; // the first colon's background when it was made

private:
    wxString FieldName(const CNTimeTextCtrl* field) const;
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
};
