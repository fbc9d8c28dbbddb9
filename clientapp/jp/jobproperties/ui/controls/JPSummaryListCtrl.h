#pragma once

#include "CNListCtrl.h"

// The table of the job-settings summary: option values grouped under header rows (a row whose
// background is white is a header), with small edit marks at the right end of the cells that
// may be edited in place. With rules it draws its own: white inside header rows, grey above
// the first row of a group and below the last row. Its parent window is the summary view
// (JPSummaryView), which gives the marks and receives every mouse event of the list, in the
// list's client coordinates. GUI thread only.
class JPSummaryListCtrl : public CNListCtrl
{
public:
    JPSummaryListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                      long style);

    // Stores the top and height of the first row; call once rows exist.
    void Init();
    bool IsItemHeader(long row) const;
    // One edit mark of `kind` in a cell's last `width` pixels, its top left at (x, y): 0
    // repaints that place (no mark), 1 and 2 a down or right arrow (width above 3), 3 four bars
    // (width above 1).
    void DrawItemArrow(wxDC& dc, int x, int width, int y, int kind);
    // The marks of all visible rows.
    void DrawItemArrows(wxDC& dc);

    void OnPaint(wxPaintEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event);

private:
    void DrawVerticalRules(wxDC& dc);
    void DrawHorizontalRules(wxDC& dc);

    int m_nFirstRowTop = 0;
    int m_nRowHeight = 0;
};
