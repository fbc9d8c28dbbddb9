/*
 * Makes a scrolled container just thick enough to show its scroll bar, so that the bar can stand
 * apart from the content it scrolls. The constructor fixes the orientation and starts with an
 * empty range, which SetScrollSize fills later. Each scroll event goes through the container's own
 * handling first and then to the target.
 */
#include "UIScroll.h"

#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

constexpr int PixelsPerUnit = 10;
constexpr int BarMargin = 2;

int BarWidth()
{
    return wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
}

int BarHeight()
{
    return wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
}

wxSize WindowSize(const wxSize& size, long orientation)
{
    // With a system bar width of 17, a vertical bar asked for at height 300 becomes 19 by 300; the
    // width asked for is ignored.
    return orientation == wxVERTICAL ? wxSize(BarWidth() + BarMargin, size.GetHeight())
                                     : wxSize(size.GetWidth(), BarHeight() + BarMargin);
}

} // namespace

UIScroll::UIScroll(wxWindow* parent, const wxPoint& pos, const wxSize& size, long orientation)
    : UIContainer(parent, wxEmptyString, pos, WindowSize(size, orientation), 0),
      m_nLength(orientation == wxVERTICAL ? size.GetHeight() : size.GetWidth()),
      m_nOrientation(orientation)
{
    // A scroll rate of zero turns scrolling off in the other direction.
    if (IsVertical())
        SetScrollbars(0, PixelsPerUnit, 0, 0, 0, 0);
    else
        SetScrollbars(PixelsPerUnit, 0, 0, 0, 0, 0);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &UIScroll::OnScroll, this);
}

void UIScroll::SetScrollSize(int extent)
{
    // Across the bar the extent is the bare bar thickness, which is less than the window's own.
    if (IsVertical())
        UpdateScrollBars(BarWidth(), extent);
    else
        UpdateScrollBars(extent, BarHeight());
}

void UIScroll::UpdateSize(int length)
{
    m_nLength = length;
    const wxSize size = GetSize();
    SetSize(IsVertical() ? wxSize(size.GetWidth(), length) : wxSize(length, size.GetHeight()));
}

// The event is not passed on afterwards: the toolkit's own handling would move the bar again.
void UIScroll::OnScroll(wxScrollWinEvent& event)
{
    HandleOnScroll(event);
    // Until the owner sets a target, an event moves just the bar.
    if (m_pScrollTarget != nullptr)
        m_pScrollTarget->GetEventHandler()->ProcessEvent(event);
}
