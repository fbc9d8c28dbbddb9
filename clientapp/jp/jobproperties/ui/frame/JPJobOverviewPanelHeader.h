#pragma once

#include "JPPanelHeader.h"

// The header of the job overview: it draws its own arrow, almost invisible (light grey) until
// the mouse comes near it or the header has the focus, when it turns black. A click on the arrow
// toggles the parent. GUI thread only.
class JPJobOverviewPanelHeader : public JPPanelHeader
{
public:
    static constexpr int ArrowOpen = 4;   // pointing down (ArrowShape.h)
    static constexpr int ArrowClosed = 2; // pointing right

    using JPPanelHeader::JPPanelHeader;

    int GetTitleXPos() const override; // 22
    void SetArrow(bool open) override;
    void OnPaint(wxPaintEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnLeaveWindow(wxMouseEvent& event) override;
    void OnSetFocus(wxFocusEvent& event) override;
    void OnKillFocus(wxFocusEvent& event) override;

    virtual wxColour GetArrowColor() const; // light grey
    virtual void DrawArrow();

    // The top left of the arrow's 10 x 10 box.
    wxPoint GetArrowPos() const;
    // Within the arrow's box grown by 4 pixels on every side.
    bool IsInsideArrow(const wxPoint& point) const;
    int GetArrowDirection() const { return m_nArrowDirection; }
    bool IsArrowHovered() const { return m_bHover; }

private:
    int m_nArrowDirection = ArrowOpen;
    bool m_bHover = false;
};
