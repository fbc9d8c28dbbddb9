/*
 * Computes sizes and rows from plain numbers, with no state kept between calls. Layout narrows the
 * group column through ShownGroupWidth and gives the list the width that is left; the other
 * functions stand alone, and their results are the caller's to pass on.
 */
#include "SummaryGeometry.h"

#include <algorithm>

std::vector<int> SummaryGeometry::ColumnWidths(const std::vector<int>& titleWidths, int totalPx)
{
    std::vector<int> widths;
    widths.reserve(titleWidths.size());
    int limit = totalPx;
    for (int title : titleWidths) {
        const int width = std::min(std::max(title, MinColumnWidthPx), limit);
        widths.push_back(width);
        totalPx -= width;
        // The floor holds from the second column on: titles of 100, 200 and 300 in 400 give 120,
        // 200 and 120, which together exceed the total.
        limit = totalPx < MinColumnWidthPx ? MinColumnWidthPx : totalPx;
    }
    return widths;
}

int SummaryGeometry::GroupWidth(int widthPx, int widestTextPx)
{
    return widthPx < 1 ? widestTextPx + TextGapPx : widthPx;
}

int SummaryGeometry::SectionTargetRow(int headerRow, int rowCount, int rowsPerPage)
{
    // A list not yet sized shows no row; its header row is still the one to show.
    const int shown = std::min(rowCount + 1, std::max(rowsPerPage, 1));
    return headerRow + shown - 1;
}

int SummaryGeometry::RowAt(int topRow, int y, int rowHeightPx)
{
    if (rowHeightPx <= 0)
        return -1;
    int row = topRow;
    // The comparison is strict, so with rows of 20 a y of 20 is still the top row and 21 the next;
    // a zero or negative y also gives the top row.
    for (int remaining = y; rowHeightPx < remaining; remaining -= rowHeightPx)
        ++row;
    return row;
}

int SummaryGeometry::ShownGroupWidth(int widthPx, int summaryPx)
{
    // A width of 500 in a summary of 600 becomes 478; in one of 200 the half wins and gives 100.
    return std::min(widthPx, std::max(summaryPx - HeaderXPx - MinColumnWidthPx, summaryPx / 2));
}

SummaryGeometry::Placement SummaryGeometry::Layout(const wxSize& client, int groupWidthPx,
                                                   int contentHeightPx, int rowHeightPx,
                                                   int hScrollHeightPx, int vScrollWidthPx,
                                                   bool showColumnHeader)
{
    const int width = client.GetWidth();
    const int height = client.GetHeight();
    groupWidthPx = ShownGroupWidth(groupWidthPx, width);
    // Negative sizes mean "default" to the toolkit: a summary too small for its parts gets
    // empty ones.
    Placement place;
    place.header = wxRect(HeaderXPx, 0, std::max(groupWidthPx, 0), std::max(height, 0));
    const int content = contentHeightPx + rowHeightPx;
    const int listHeight = content < height ? content + hScrollHeightPx : height;
    place.list = wxRect(groupWidthPx + HeaderXPx, 0, std::max(width - groupWidthPx - HeaderXPx, 0),
                        std::max(listHeight, 0));
    if (!showColumnHeader)
        place.firstColumnWidth = std::max(width - groupWidthPx - vScrollWidthPx - ColumnSlackPx, 0);
    return place;
}
