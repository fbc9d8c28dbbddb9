#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The arithmetic of the settings summary (JPSummaryUI) without windows: the widths of its job
// columns and of its group column, where its two parts go, which row a double click or a
// scroll into view means. Pixels throughout; rows are the list's flat row numbers.
class SummaryGeometry
{
public:
    static constexpr int MinColumnWidthPx = 120;
    static constexpr int HeaderXPx = 2; // the group column's left; the list starts this far past it
    static constexpr int ColumnSlackPx = 6; // the one column of a summary without column headers
    static constexpr int TextGapPx = 8;     // between the widest group-column text and the list

    // The job columns' widths for titles `titleWidths` wide in a total: each title's width, at
    // least 120, at most what remains of the total, or 120 once less than 120 remains.
    static std::vector<int> ColumnWidths(const std::vector<int>& titleWidths, int totalPx);
    // The group column's width: `widthPx`, or the widest text plus the gap when below 1.
    static int GroupWidth(int widthPx, int widestTextPx);
    // The group column's width after its drag line was let go at x (in the summary).
    static int DraggedGroupWidth(int lineX) { return lineX - HeaderXPx; }
    // The row to scroll into view for a group that has just opened: its last row, or the last
    // row of the page that starts at its header row.
    static int SectionTargetRow(int headerRow, int rowCount, int rowsPerPage);
    // The row under y (pixels below the first row's top) of a list whose top visible row is
    // `topRow`; a row covers (top, top + rowHeight]. -1 without a row height.
    static int RowAt(int topRow, int y, int rowHeightPx);

    // The group column's width in a summary `summaryPx` wide: `widthPx`, narrowed where needed
    // so that one job column of the minimum width stays in sight beside it (a width saved in a
    // wider window would hide the job columns), but not below half the summary.
    static int ShownGroupWidth(int widthPx, int summaryPx);

    // Where the two parts go in a summary of `client` size; the group column ShownGroupWidth.
    struct Placement
    {
        wxRect header;             // the group column
        wxRect list;               // the job columns
        int firstColumnWidth = -1; // the one column without column headers; -1: left as it is
    };
    // `contentHeightPx`: the height of every line of the group column; `rowHeightPx`: one row.
    static Placement Layout(const wxSize& client, int groupWidthPx, int contentHeightPx,
                            int rowHeightPx, int hScrollHeightPx, int vScrollWidthPx,
                            bool showColumnHeader);
};
