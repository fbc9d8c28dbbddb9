/*
 * Paints the summary table's own rules and edit marks over the rows the base class draws, and
 * hands the list's mouse events to the parent. OnPaint runs the base painting first, then the
 * vertical rules, the horizontal rules and the marks, so later parts cover earlier ones. Header
 * rows are recognised by their white background alone. Init must have stored the first row's top
 * before the vertical rules can start at the right height.
 */
#include "JPSummaryListCtrl.h"

#include "CNArrowBitmap.h"
#include "JPSummaryView.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <vector>

namespace {

const wxColour RuleGrey(170, 170, 170);
constexpr int MarkWidthPx = 6;
constexpr int MarkTopPx = 6;
constexpr int EdgeInsetPx = 4;
constexpr int EdgeSlackPx = 10;

// One-pixel lines as filled rectangles: Cairo blends the end pixels of a drawn line.
void HorizontalLine(wxDC& dc, int x1, int x2, int y, const wxColour& colour)
{
    // The end x2 is not painted: from 10 to 14 fills the four pixels 10 to 13.
    if (x2 <= x1)
        return;
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    const wxDCBrushChanger brush(dc, wxBrush(colour));
    dc.DrawRectangle(x1, y, x2 - x1, 1);
}

void VerticalLine(wxDC& dc, int x, int y1, int y2, const wxColour& colour)
{
    if (y2 <= y1)
        return;
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    const wxDCBrushChanger brush(dc, wxBrush(colour));
    dc.DrawRectangle(x, y1, 1, y2 - y1);
}

struct ColumnEdge
{
    int column;
    int x; // four pixels left of the column's right edge
};

} // namespace

JPSummaryListCtrl::JPSummaryListCtrl(wxWindow* parent, int id, const wxPoint& position,
                                     const wxSize& size, long style)
    : CNListCtrl(parent, id, position, size, style)
{
    // The rows live in a child window, and mouse events do not travel up to parent windows by
    // themselves, so each kind is bound there.
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
          wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        GetMainWindow()->Bind(type, &JPSummaryListCtrl::OnMouseEvent, this);
}

void JPSummaryListCtrl::Init()
{
    wxRect first;
    // Without a first row the earlier measures stay as they are.
    if (GetItemCount() == 0 || !GetItemRect(0, first))
        return;
    m_nFirstRowTop = first.GetTop();
    m_nRowHeight = first.GetHeight();
}

bool JPSummaryListCtrl::IsItemHeader(long row) const
{
    // Giving an ordinary row a white background would turn it into a header: it would lose its
    // marks and be painted over by DrawHorizontalRules.
    return GetItemBackgroundColour(row) == *wxWHITE;
}

void JPSummaryListCtrl::DrawItemArrow(wxDC& dc, int x, int width, int y, int kind)
{
    // Kind 0 draws nothing: every paint lets the toolkit draw the rows first, which has already
    // wiped an earlier mark; asking for a repaint here would repaint without end.
    switch (kind) {
    case 1:
    case 2:
        if (width > 3)
            CNArrowBitmap::DrawArrow(dc, kind == 1 ? ArrowDown : ArrowRight, wxSize(4, 4),
                                     width - 3, wxPoint(x, y), /*stem=*/false);
        break;
    case 3:
        if (width > 1) {
            // With a width of 6 the four adjoining lines form a block of 4 by 4 pixels. The colour
            // comes from the pen DrawItemArrows selected; HorizontalLine puts that pen back each
            // time, so the next pass reads the same colour.
            for (int i = 0; i < 4; ++i)
                HorizontalLine(dc, x, x + width - 2, y + i, dc.GetPen().GetColour());
        }
        break;
    default:
        break;
    }
}

void JPSummaryListCtrl::DrawItemArrows(wxDC& dc)
{
    const wxDCPenChanger pen(dc, wxPen(RuleGrey, 1, wxPENSTYLE_SOLID));
    auto* view = dynamic_cast<JPSummaryView*>(GetParent());
    const long count = GetItemCount();
    if (view == nullptr || count == 0)
        return;
    const int width = GetClientSize().GetWidth();
    wxPoint first;
    GetItemPosition(0, first);

    std::vector<ColumnEdge> edges;
    // Sums the widths from the first cell's left side, which is negative when the list is scrolled
    // sideways. With the first cell at 4 and widths of 100 and 80 the edges are 100 and 180.
    int edge = first.x - EdgeInsetPx;
    for (int column = 0; column < GetColumnCount(); ++column) {
        edge += GetColumnWidth(column);
        // The edges only grow to the right, so the first one beyond the window ends the search.
        // The slack keeps a mark that is partly in view.
        if (edge >= width + EdgeSlackPx)
            break;
        if (edge > -EdgeSlackPx)
            edges.push_back({column, edge});
    }

    const long top = GetTopItem();
    // One row more than fits whole, for the row cut off at the bottom.
    const long end = std::min<long>(top + 1 + GetCountPerPage(), count);
    for (long row = top; row < end; ++row) {
        wxRect rect;
        if (IsItemHeader(row) || !GetItemRect(row, rect))
            continue;
        const int kind = view->GetItemArrowType(row);
        for (const ColumnEdge& e : edges) {
            // In a very narrow first column the mark is cut at the cell's start; DrawItemArrow
            // then drops it if too little width remains.
            const int from = std::max(e.x - MarkWidthPx, first.x);
            DrawItemArrow(dc, from, e.x - from, rect.GetTop() + MarkTopPx,
                          view->IsAllowedToEdit(row, e.column) ? kind : 0);
        }
    }
}

void JPSummaryListCtrl::OnPaint(wxPaintEvent& event)
{
    CNListCtrl::OnPaint(event);
    if (!HasFlag(wxLC_HRULES) && !HasFlag(wxLC_VRULES))
        return;
    wxPaintDC dc(GetMainWindow());
    PrepareRowsDC(dc);
    if (HasFlag(wxLC_VRULES))
        DrawVerticalRules(dc);
    if (HasFlag(wxLC_HRULES)) {
        DrawHorizontalRules(dc);
        DrawItemArrows(dc);
    }
}

void JPSummaryListCtrl::OnMouseEvent(wxMouseEvent& event)
{
    // The list still handles the event itself. The parent gets a changed copy, so the original
    // keeps the position the list expects.
    event.Skip();
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    wxMouseEvent forwarded(event);
    // Moves the position from the rows' window to the whole list: with the rows starting 24 pixels
    // down, a y of 10 becomes 34.
    forwarded.SetPosition(event.GetPosition() + GetMainWindow()->GetPosition());
    forwarded.SetEventObject(this);
    forwarded.SetId(GetId());
    parent->GetEventHandler()->ProcessEvent(forwarded);
}

void JPSummaryListCtrl::DrawVerticalRules(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const int count = GetItemCount();
    const int columns = GetColumnCount();
    wxPoint first(0, 0);
    if (count > 0)
        GetItemPosition(0, first);
    int column = 0;
    int x = first.x;
    // Skips the columns that begin left of the window; x ends as the left side of `column`. From
    // -150 with widths of 100 it passes -50 and stops at 50, with column 2.
    while (column < columns && x < 0)
        x += GetColumnWidth(column++);
    int bottom = client.GetHeight();
    wxRect last;
    // The rules end with the last row when it lies above the window's bottom. GetBottom is the
    // last pixel inside the row, hence the 1.
    if (count > 0 && GetItemRect(count - 1, last))
        bottom = std::min(last.GetBottom() + 1, bottom);
    // Runs one past the last column, so that the last one also gets a rule at its right end.
    for (; column <= columns && x <= client.GetWidth(); ++column) {
        VerticalLine(dc, x - EdgeInsetPx, m_nFirstRowTop, bottom, *wxWHITE);
        if (column < columns)
            x += GetColumnWidth(column);
    }
}

void JPSummaryListCtrl::DrawHorizontalRules(wxDC& dc)
{
    const int width = GetClientSize().GetWidth();
    const long count = GetItemCount();
    const long top = GetTopItem();
    // Reaches past the full rows of a page, so that a row cut off at the bottom gets its rules
    // too.
    const long end = std::min<long>(count, top + GetCountPerPage() + 2);
    for (long row = std::max<long>(top, 0); row < end; ++row) {
        wxRect rect;
        if (!GetItemRect(row, rect))
            continue;
        if (IsItemHeader(row)) {
            // Covers the inside of the header row, including what the vertical rules drew there:
            // in a row 20 high, the lines at offsets 1 to 18.
            for (int y = rect.GetTop() + 1; y < rect.GetTop() + rect.GetHeight() - 1; ++y)
                HorizontalLine(dc, 0, width, y, *wxWHITE);
            HorizontalLine(dc, 0, width, rect.GetTop(), RuleGrey);
        } else {
            const bool underHeader = row > 0 && IsItemHeader(row - 1);
            HorizontalLine(dc, 0, width, rect.GetTop(), underHeader ? RuleGrey : *wxWHITE);
        }
        if (row == count - 1)
            HorizontalLine(dc, 0, width, rect.GetTop() + rect.GetHeight() - 1, RuleGrey);
    }
}
