/*
 * Draws the title bar arrow of the job overview and turns clicks on it into a toggle of the
 * parent. The hover flag and the focus decide the arrow's colour, and the parent reports the open
 * state back through SetArrow. Painting lets the base header draw first and then puts the arrow on
 * top.
 */
#include "JPJobOverviewPanelHeader.h"

#include "CNArrowBitmap.h"

#include <wx/dcclient.h>

namespace {

constexpr int TitleX = 22;
constexpr int ArrowX = 6;
constexpr int ArrowBox = 10;
constexpr int ArrowDepth = 5;
constexpr int HoverMargin = 4;

} // namespace

int JPJobOverviewPanelHeader::GetTitleXPos() const
{
    return TitleX;
}

// Also drops the hover state, so the arrow is light again until the next mouse motion, unless the
// header has the focus.
void JPJobOverviewPanelHeader::SetArrow(bool open)
{
    m_nArrowDirection = open ? ArrowOpen : ArrowClosed;
    m_bHover = false;
}

wxColour JPJobOverviewPanelHeader::GetArrowColor() const
{
    return wxColour(240, 240, 240);
}

wxPoint JPJobOverviewPanelHeader::GetArrowPos() const
{
    return wxPoint(ArrowX, (GetClientSize().GetHeight() - ArrowBox) / 2);
}

// In a header 24 pixels high the box starts at (6, 7). Grown by 4 on each side it takes points
// with x from 2 to 19 and y from 3 to 20.
bool JPJobOverviewPanelHeader::IsInsideArrow(const wxPoint& point) const
{
    wxRect box(GetArrowPos(), wxSize(ArrowBox, ArrowBox));
    return box.Inflate(HoverMargin).Contains(point);
}

// Draws straight to the window, so it also works outside a paint event, as the hover change and
// the toggle need.
void JPJobOverviewPanelHeader::DrawArrow()
{
    wxClientDC dc(this);
    const bool dark = m_bHover || FindFocus() == this;
    dc.SetPen(wxPen(dark ? *wxBLACK : GetArrowColor(), 1, wxPENSTYLE_SOLID));
    CNArrowBitmap::DrawArrow(dc, m_nArrowDirection, wxSize(ArrowBox, ArrowBox), ArrowDepth,
                             GetArrowPos(), /*stem=*/false);
}

void JPJobOverviewPanelHeader::OnPaint(wxPaintEvent& event)
{
    JPPanelHeader::OnPaint(event);
    DrawArrow();
}

void JPJobOverviewPanelHeader::OnLButtonUp(wxMouseEvent& event)
{
    if (!IsInsideArrow(event.GetPosition())) {
        event.Skip();
        return;
    }
    ToggleParent();
}

void JPJobOverviewPanelHeader::OnMouseMove(wxMouseEvent& event)
{
    const bool hover = IsInsideArrow(event.GetPosition());
    // Redraws only when the state changes, not on every motion inside or outside the box.
    if (hover != m_bHover) {
        m_bHover = hover;
        DrawArrow();
    }
    event.Skip();
}

// Shares the motion path, so the hover state ends when the leaving position is outside the arrow's
// reach.
void JPJobOverviewPanelHeader::OnLeaveWindow(wxMouseEvent& event)
{
    OnMouseMove(event);
}

// The repaint ends in DrawArrow, which picks the colour by the focus.
void JPJobOverviewPanelHeader::OnSetFocus(wxFocusEvent&)
{
    Refresh();
}

void JPJobOverviewPanelHeader::OnKillFocus(wxFocusEvent&)
{
    Refresh();
}
