#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The rows of a job view apart from any display: a row is the text height r and 6 pixels high,
// its text starts 4 pixels below its top and its separator line is its bottom edge. A view
// draws only the rows near its visible band; the names view hit-tests its names for tooltips
// and double clicks with bands of their own (see TooltipRow and HitRow).
class JobViewRows
{
public:
    static constexpr int RowGapPx = 6;
    static constexpr int TextTopPx = 4;

    // A row that shows: its top, and whether its text and its separator line are drawn.
    struct Row
    {
        int index;
        int top;
        bool text;
        bool line;
    };

    // `count` rows of text height `rowHeight`, the first at `firstTop`, in a band of the view
    // from `offset` that is `viewHeight` high (with a row's height of slack at each end): the
    // rows whose text or line falls in the band, in order.
    static std::vector<Row> VisibleRows(int count, int rowHeight, int firstTop, int offset,
                                        int viewHeight);
    // The top of the row after the last.
    static int EndY(int count, int rowHeight, int firstTop);
    // The row of the names view's tooltip under y: row 0 up to rowHeight + 10, then one row per
    // rowHeight (without the gap, whatever the view's start); -1 past the last of `count`.
    static int TooltipRow(int y, int rowHeight, int count);
    // The name whose text rectangle (6 pixels below the previous one, `extents` of the names,
    // one pixel larger each way) holds the point; -1 when none.
    static int HitRow(const wxPoint& point, int x, int startY, const std::vector<wxSize>& extents);
};
