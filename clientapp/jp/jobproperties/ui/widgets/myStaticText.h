#pragma once

#include <wx/textctrl.h>

// The calendar's invisible keyboard holder: a text control of size 0 x 0 that keeps the focus
// while the calendar is open and hands every key-down and key-up to its parent unchanged.
class myStaticText : public wxTextCtrl
{
public:
    myStaticText(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
        : wxTextCtrl(parent, id, wxEmptyString, position, size, 0)
    {
        Bind(wxEVT_KEY_DOWN, &myStaticText::OnKey, this);
        Bind(wxEVT_KEY_UP, &myStaticText::OnKey, this);
    }

private:
    void OnKey(wxKeyEvent& event) { GetParent()->GetEventHandler()->ProcessEvent(event); }
};
