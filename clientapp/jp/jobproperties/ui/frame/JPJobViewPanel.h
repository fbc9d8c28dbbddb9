#pragma once

#include "UIContainer.h"

class JPUIJobViewBase;

// The scrolled content of a job view: it scrolls in units of 10 pixels and hands painting, the
// double click on a name, the right button and mouse motion to the view that owns it. Takes no
// keyboard focus. GUI thread only.
class JPJobViewPanel : public UIContainer
{
public:
    JPJobViewPanel(JPUIJobViewBase* owner, const wxSize& size);

    // Passed on, then the owner's tooltips follow the mouse.
    void OnMouseMove(wxMouseEvent& event) override;
    bool AcceptsFocus() const override { return false; }

    // The row of the owner's names that a double click at the point selects; -1 when none
    // (also when the owner takes no double click).
    int GetDbClickRow(const wxPoint& point);

private:
    void OnPaint(wxPaintEvent& event);
    void OnDbClick(wxMouseEvent& event);
    void OnRButton(wxMouseEvent& event);

    JPUIJobViewBase* m_owner; // not owned: the view is this panel's parent
};
