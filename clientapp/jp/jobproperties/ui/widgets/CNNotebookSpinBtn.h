#pragma once

#include <wx/control.h>

class CNNotebook;

// The small arrows that scroll a CNNotebook's tabs: a click on the forward half (right, or the
// lower half of vertical arrows) scrolls one tab forward, on the other half one tab back. Drawn
// by itself: GTK's spin button is made for a text beside it, wider than a tab strip can spare,
// and sends nothing at the ends of its range. GUI thread only.
class CNNotebookSpinBtn : public wxControl
{
public:
    // wxSP_HORIZONTAL or wxSP_VERTICAL arrows, 40 x 20 (turned for vertical ones).
    CNNotebookSpinBtn(CNNotebook* notebook, long style);

    bool AcceptsFocus() const override { return false; }

private:
    bool IsVertical() const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    CNNotebook* m_pNotebook; // the parent; owns this window
};
