/*
 * Turns a scroll offset and client size into the first and last item on screen. Both directions
 * walk the laid-out content until it passes the screen's end, so bitmap sizes, row breaks, group
 * tops and heights must be up to date before the call. In the vertical direction each group starts
 * out fully visible, then the last and first ones reaching the screen are trimmed. The range is
 * returned, while m_ptOrigin and the groups' draw ranges change as a side effect.
 */
#include "DrawInfo.h"

#include "BitmapInfo.h"
#include "GroupInfo.h"
#include "LayoutInfo.h"
#include "UIInfo.h"

#include <wx/dcclient.h>
#include <wx/window.h>

namespace {

const wxSize EmptyRange(-1, -1);

int GroupBottom(const GroupInfo& group)
{
    // m_iHeight keeps the laid-out height of a closed group too, so the open flag decides which
    // height counts.
    return group.m_iTop + (group.m_bOpen ? group.m_iHeight : GroupInfo::ClosedHeight);
}

} // namespace

int DrawInfo::GetTitleHeight(wxWindow* window) const
{
    wxClientDC dc(window);
    dc.SetFont(m_font);
    return dc.GetCharHeight();
}

wxSize DrawInfo::GetStartEndIndex(ThumbnailView& view, const UIInfo& metrics, bool vertical)
{
    if (vertical) {
        m_ptOrigin.x = 0;
        return GetVerticalStartEndIndex(
            view.GetGroups(),
            wxSize(metrics.m_iScrollY, metrics.m_iScrollY + view.GetClientHeight()),
            metrics.m_iRowHeight);
    }
    return GetHorizontalStartEndIndex(
        view.GetGroups(), view,
        wxSize(metrics.m_iScrollX, metrics.m_iScrollX + view.GetClientWidth()));
}

wxSize DrawInfo::GetHorizontalStartEndIndex(GroupList& groups, const ThumbnailView& view,
                                            const wxSize& range)
{
    const std::vector<wxSize>& sizes = view.GetBitmapInfo().m_vSizes;
    const int space = view.GetLayoutInfo().m_iHSpace;
    int start = -1;
    int end = -1;
    int startX = 0;
    if (!sizes.empty() && range.y >= 0) {
        int left = 0;
        // With widths of 100, a space of 10 and a screen of 150 to 300, the right edges are 110,
        // 220 and 330: start is 1, startX is 110 and end is 2.
        for (int item = 0; item < static_cast<int>(sizes.size()); ++item) {
            const int right = left + sizes[static_cast<std::size_t>(item)].x + space;
            if (start < 0 && right > range.x) {
                start = item;
                startX = left;
            }
            end = item;
            if (right > range.y)
                break;
            left = right;
        }
    }
    m_ptOrigin = wxPoint(startX, 0);
    if (start < 0) {
        // The screen lies beyond the last item: nothing to draw.
        if (!groups.empty())
            groups.front()->ClearDrawStartEnd();
        return EmptyRange;
    }
    if (!groups.empty())
        groups.front()->SetDrawStartEnd(wxSize(start, end));
    return wxSize(start, end);
}

wxSize DrawInfo::GetVerticalStartEndIndex(GroupList& groups, const wxSize& range, int rowHeight)
{
    const int top = range.x;
    const int bottom = range.y;
    m_ptOrigin.y = 0;
    int firstGroup = -1;
    int lastGroup = -1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        GroupInfo& group = *groups[g];
        group.ResetDrawStartEnd();
        if (firstGroup < 0 && GroupBottom(group) >= top)
            firstGroup = static_cast<int>(g);
        if (group.m_iTop <= bottom)
            lastGroup = static_cast<int>(g);
    }
    if (firstGroup < 0 || lastGroup < firstGroup) {
        // The screen lies below the last group (it shrank before the scroll position followed).
        for (auto& group : groups)
            group->ClearDrawStartEnd();
        return EmptyRange;
    }
    GroupInfo& last = *groups[static_cast<std::size_t>(lastGroup)];
    // A group ending above the screen's bottom gives a negative distance, which trims nothing.
    last.SetDrawEnd(GroupBottom(last) - bottom, rowHeight);
    const int end = last.m_iFirst + last.m_iDrawEnd;
    GroupInfo& first = *groups[static_cast<std::size_t>(firstGroup)];
    const int row = first.SetDrawStart(top - first.m_iTop, rowHeight);
    const int start = first.m_iFirst + first.m_iDrawStart;
    // With top 250, m_iTop 100 and rows of 60, row is 2 and drawing starts at 220, above the
    // screen's top.
    m_ptOrigin.y = row * rowHeight + first.m_iTop;
    return wxSize(start, end);
}
