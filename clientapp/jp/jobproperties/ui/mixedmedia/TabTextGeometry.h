#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

// The arithmetic of the tab-text table and its rows, apart from any window: row height, how
// many row panels the table keeps, which record the first panel shows at a scroll position,
// where the controls and drop-down marks of a row go, how a typed page number reads and what
// the tab dialog's counters show. All lengths are in pixels.
namespace TabTextGeometry
{

constexpr int HeaderHeight = 22; // the column header above the rows
constexpr int ScrollUnit = 10;   // pixels per scroll-bar step
constexpr int MaxTabs = 99;      // tab inserts of a job's settings and the table together
constexpr int MinCuts = 1;
constexpr int MaxCuts = 32;
constexpr int TabStripWidth = 24; // kept free at the right of the tab-text column
constexpr int PageFieldMaxWidth = 60;

// Four text lines and their gaps.
int RowHeight(int lineHeight);
// The row panels a table of that height keeps: the whole rows that fit plus one (a first row
// may be cut at the top), never more than there are records; one while the row height is not
// known yet (no panel).
int PoolSize(int windowHeight, int rowHeight, int records);
// The scroll position that shows the record as the last full row (0 while it fits in view).
int IndexToScrollPos(int record, int rowHeight, int viewHeight);

// The record the first panel shows at a scroll position and that panel's top; the panels below
// follow one row height apart. A position that is a whole number of rows puts that record at 0.
struct ViewStart
{
    int record = 0;
    int top = 0;
};
// Needs a row height above 0.
ViewStart FirstShown(int pixels, int rowHeight);

// The places of a row's controls for the column widths w0 (page), w1 (tab text).
struct RowLayout
{
    wxRect page;   // height: the field's own
    wxRect before; // height: the box's own
    wxRect text;
    wxSize panel;
};
RowLayout LayoutRow(int w0, int w1, int w2, int lineHeight, const wxSize& pageField,
                    const wxSize& beforeBox);
// The page field is narrower than its column by 6 pixels and at most 60 wide.
int PageFieldWidth(int firstColumn);
// The x of the drop-down marks, from the left of the attribute column: right of the labels and
// the widest value when that leaves room, else 12 pixels from the column's right edge, and
// never closer than 4 pixels to its left edge.
int ArrowXPos(int valueWidth, int bitmapWidth, int labelWidth, int attributeColumn);

// The tab number of a tab at that 0-based position among all tabs: 1 to cuts (cuts below 1
// count as 1).
int TabNumber(int tabIndex, int cuts);
// The decimal number a typed page text starts with, after leading blanks; 0 when none.
int PageNumber(const std::wstring& text);
// The cut count a preset stores: a number from 1 to 32 at the start of the text; false for
// anything else (the dialog then keeps its cut count).
bool ParseCutCount(const std::wstring& text, int& cuts);

// The range and value of the tabs-to-insert control once `tabs` tabs exist.
struct InsertLimit
{
    long min = 0;
    long max = 0;
    long value = 0;
};
InsertLimit TabsToInsert(int tabs);
// The number as the dialog paints it: padded with blanks to at least 10 characters.
wxString TotalTabText(int tabs);

} // namespace TabTextGeometry
