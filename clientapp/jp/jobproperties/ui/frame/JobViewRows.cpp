/*
 * Turns pixel positions into row indexes and back by arithmetic alone, with no state kept between
 * calls. Drawing uses a pitch of text height plus gap, while the two hit tests each walk bands of
 * their own.
 */
#include "JobViewRows.h"

std::vector<JobViewRows::Row> JobViewRows::VisibleRows(int count, int rowHeight, int firstTop,
                                                       int offset, int viewHeight)
{
    const int pitch = rowHeight + RowGapPx;
    // A row at `low` has only its line in the band; rows above it show nothing.
    const int low = offset - rowHeight - RowGapPx;
    // With height 14, first top 0, offset 100 and view height 50, low is 80 and textEnd 170: rows
    // 4 to 8 are returned, row 4 with its line only.
    const int textEnd = offset + rowHeight + viewHeight + RowGapPx;
    const int lineEnd = offset + rowHeight + viewHeight;
    int first = 0;
    if (firstTop < low && pitch > 0)
        first = (low - firstTop + pitch - 1) / pitch;
    std::vector<Row> rows;
    for (int i = first; i < count; ++i) {
        const int top = firstTop + i * pitch;
        if (top >= textEnd)
            break;
        rows.push_back({i, top, top > low, top < lineEnd});
    }
    return rows;
}

int JobViewRows::EndY(int count, int rowHeight, int firstTop)
{
    return firstTop + count * (rowHeight + RowGapPx);
}

int JobViewRows::TooltipRow(int y, int rowHeight, int count)
{
    if (count <= 0 || rowHeight <= 0)
        return -1;
    const int firstEnd = rowHeight + 10;
    // With height 14, y up to 23 gives row 0, 24 to 37 row 1.
    const int row = y < firstEnd ? 0 : 1 + (y - firstEnd) / rowHeight;
    return row < count ? row : -1;
}

int JobViewRows::HitRow(const wxPoint& point, int x, int startY, const std::vector<wxSize>& extents)
{
    int y = startY;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        y += RowGapPx;
        const wxSize& extent = extents[i];
        if (wxRect(x, y, extent.GetWidth() + 1, extent.GetHeight() + 1).Contains(point))
            return static_cast<int>(i);
        y += extent.GetHeight();
    }
    return -1;
}
