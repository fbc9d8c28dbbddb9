// UIBase: scrolling an item into view and laying out the windows above a resized one.
#include "UIBase.h"

#include "ScrollIntoView.h"
#include "UIContainer.h"

#include <wx/sizer.h>

namespace {

constexpr int PixelsPerUnit = 10;

} // namespace

// The visible area is the container's client area: it leaves out the scroll bars where the
// toolkit shows them beside the content and keeps GTK's overlay bars, which hide when unused.
void UIBase::GetScreenRects(wxWindow* container, wxWindow* child, wxRect& childRect,
                            wxRect& containerRect)
{
    if (container == nullptr)
        return;
    childRect = wxRect(child->ClientToScreen(wxPoint(0, 0)), child->GetSize());
    containerRect = wxRect(container->ClientToScreen(wxPoint(0, 0)), container->GetClientSize());
}

void UIBase::MakeVisible(wxWindow* container, wxWindow* child)
{
    if (container == nullptr || child == nullptr)
        return;
    wxRect childRect;
    wxRect visible;
    GetScreenRects(container, child, childRect, visible);
    const ScrollPositions positions =
        PositionsToShow(childRect, visible, container->GetScrollPos(wxHORIZONTAL) * PixelsPerUnit,
                        container->GetScrollPos(wxVERTICAL) * PixelsPerUnit);
    if (positions.vertical)
        Scroll(container, *positions.vertical, wxVERTICAL);
    if (positions.horizontal)
        Scroll(container, *positions.horizontal, wxHORIZONTAL);
}

void UIBase::Scroll(wxWindow* window, int position, int orientation)
{
    wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBTRACK, position / PixelsPerUnit, orientation);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void UIBase::LayoutParent(wxWindow* window)
{
    if (window == nullptr || window->GetParent() == nullptr)
        return;
    wxWindow* parent = window->GetParent();
    if (wxSizer* sizer = parent->GetSizer()) {
        sizer->Fit(parent);
        sizer->Layout();
    }
    wxWindow* above = parent->GetParent();
    if (above == nullptr || above->IsKindOf(wxCLASSINFO(UIContainer)))
        return;
    // Changing the size and back makes the toolkit lay the window out again.
    const wxSize size = above->GetSize();
    above->SetSize(size.GetWidth() - 1, size.GetHeight() - 1);
    above->SetSize(size);
    if (wxSizer* sizer = above->GetSizer()) {
        sizer->Fit(above);
        sizer->Layout();
    }
}
