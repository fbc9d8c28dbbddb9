#pragma once

#include "UIContainer.h"

// A scroll bar on its own: a narrow container that shows a vertical or a horizontal scroll bar
// and hands every scroll event it receives on to a target window, which moves its own content.
// The owner sets the target right after creating it, then sets the scrollable extent and the
// length as its content and visible area change. GUI thread only.
class UIScroll : public UIContainer
{
public:
    // A vertical bar is the system's scroll-bar width plus 2 pixels wide and size's height
    // long; any other orientation gives a horizontal bar, size's width long.
    UIScroll(wxWindow* parent, const wxPoint& pos, const wxSize& size, long orientation);

    // The scrollable extent along the bar, in pixels.
    void SetScrollSize(int extent);
    // Resizes the bar along its orientation; position and thickness stay.
    void UpdateSize(int length);
    int GetLength() const { return m_nLength; }
    long GetOrientation() const { return m_nOrientation; }

    wxWindow* m_pScrollTarget = nullptr; // not owned; receives the scroll events

private:
    // The bar moves, then the target receives the same event.
    void OnScroll(wxScrollWinEvent& event);
    bool IsVertical() const { return m_nOrientation == wxVERTICAL; }

    int m_nLength = 0;
    long m_nOrientation = wxVERTICAL;
};
