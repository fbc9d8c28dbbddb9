#pragma once

#include <wx/panel.h>
#include <wx/pen.h>

class wxDC;

// A piece of the expert colour dialog's pipeline drawn across an option item's own area, where
// the item's window covers the dialog's painting: a horizontal piece beside a drop-down list, or
// a vertical one with a down arrow through a label. A child window of the dialog, which sets its
// pen on every paint that reaches it. GUI thread only.
class fillPanel : public wxPanel
{
public:
    fillPanel(wxWindow* parent, int kind);

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

    int kind; // 5 horizontal, 6 vertical
    wxPen pen = wxNullPen;

private:
    void OnPaint(wxPaintEvent& event);
};
