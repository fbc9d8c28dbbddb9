// The group's hit test: the header band and its two boxes, then the row under the point, its
// item cells, bitmaps, titles, media names and the extra area on a bitmap.
#include "GroupInfo.h"

#include "BitmapInfo.h"
#include "LayoutInfo.h"
#include "MouseInfo.h"
#include "ThumbnailView.h"
#include "UIInfo.h"

#include <algorithm>

namespace {

// The header's icon box sits this far inside the band's top left; the small box is 6 by 6,
// 12 pixels from the band's right end.
const wxPoint HeaderIconOffset(4, 2);
constexpr int HeaderBoxSide = 6;
constexpr int HeaderBoxFromRight = 12;
constexpr int HeaderBoxTop = 3;
// Text lines under a bitmap: the title starts 6 pixels below it, a media name 5 below the title.
constexpr int TitleGap = 6;
constexpr int MediaNameGap = 5;

// A box of that size centred under a bitmap at `left` of that width.
wxRect CentredBox(int left, int width, int top, const wxSize& size)
{
    return wxRect(left + (width - size.x) / 2, top, size.x, size.y);
}

} // namespace

void GroupInfo::GetMouseInfo(const wxPoint& point, const wxPoint& origin, int width,
                             MouseInfo& answer, const wxSize& iconSize) const
{
    if (point.y >= origin.y && point.y <= origin.y + ClosedHeight) {
        answer.m_bOnHeader = true;
        const wxRect icon(origin + HeaderIconOffset, iconSize);
        const wxRect box(origin.x + width - HeaderBoxFromRight, origin.y + HeaderBoxTop,
                         HeaderBoxSide, HeaderBoxSide);
        if (icon.Contains(point)) {
            answer.m_rect = icon;
            answer.m_bOnHeaderIcon = true;
        } else if (box.Contains(point)) {
            answer.m_rect = box;
            answer.m_bOnHeaderBox = true;
        }
        return;
    }
    if (!m_bOpen)
        return;
    const int rowHeight = m_pView->GetUIInfo().m_iRowHeight;
    int y = origin.y;
    int first = m_iFirst;
    for (int row = 0; row < m_iRows; ++row) {
        const int count = m_vRowItems[static_cast<std::size_t>(row)];
        if (point.y >= y && point.y <= y + rowHeight) {
            GetMouseRowInfo(point, wxPoint(origin.x, y), count, first, row, answer);
            answer.m_bOnRowEdge = point.y == y + rowHeight - 1;
            return;
        }
        y += rowHeight;
        first += count;
    }
}

void GroupInfo::GetMouseRowInfo(const wxPoint& point, const wxPoint& origin, int count, int first,
                                int row, MouseInfo& answer) const
{
    int x = origin.x;
    for (int item = first; item < first + count; ++item) {
        int space = 0;
        int cell = 0;
        GetCell(item, row, space, cell);
        if (point.x > x + cell) {
            x += cell;
            continue;
        }
        RowHitTest(point, origin, item, x + space, answer);
        return;
    }
    // Past the row's last cell, or a row without items: the insertion point after it.
    answer.m_bInGap = true;
    answer.m_iIndex = first + std::max(count, 0);
}

void GroupInfo::RowHitTest(const wxPoint& point, const wxPoint& origin, int item, int left,
                           MouseInfo& answer) const
{
    const wxSize size = m_pView->GetBitmapInfo().GetSize(item);
    answer.m_iIndex = item;
    if (point.x < left || point.x > left + size.x) {
        answer.m_bInGap = true;
        return;
    }
    const int top = origin.y + m_pView->GetLayoutInfo().m_iVSpace;
    if (point.y < top)
        return; // in the space above the bitmaps
    if (point.y > top + size.y) {
        const wxRect title = CentredBox(left, size.x, top + size.y + TitleGap,
                                        m_pView->GetBitmapTitleSize(item, size.x));
        if (title.Contains(point)) {
            answer.m_rect = title;
            answer.m_bOnTitle = true;
            return;
        }
        if (!m_pView->GetUIInfo().m_bMediaNames)
            return;
        const wxRect name = CentredBox(left, size.x, title.y + title.height + MediaNameGap,
                                       m_pView->GetBitmapMediaNameSize(item, size.x));
        if (name.Contains(point)) {
            answer.m_rect = name;
            answer.m_bOnMediaName = true;
        }
        return;
    }
    answer.m_bOnBitmap = true;
    answer.m_rect = wxRect(wxPoint(left, top), size);
    const wxRect extra = m_pView->GetBitmapExtraRect(item);
    if (extra.width < 1 || extra.height < 1)
        return;
    // The extra area is placed relative to the bitmap's top right corner.
    const wxRect box(left + size.x - extra.width + extra.x, top + extra.y, extra.width,
                     extra.height);
    if (box.Contains(point)) {
        answer.m_rect = box;
        answer.m_bOnExtra = true;
    }
}
