// The group's structure and geometry: rows, draw range and where its items' bitmaps lie. The
// window and the slots are in GroupInfoBitmaps.cpp, the hit test in GroupInfoMouse.cpp.
#include "GroupInfo.h"

#include "BitmapInfo.h"
#include "BufferInfo.h"
#include "LayoutInfo.h"
#include "ThumbnailView.h"
#include "UIInfo.h"

#include <algorithm>

// The window must exist before the body runs, because Reset empties it.
GroupInfo::GroupInfo(ThumbnailView* view, int count, int first, bool open)
    : m_pView(view), m_bOpen(open), m_iFirst(first), m_iCount(count),
      m_pBuffer(std::make_unique<BufferInfo>(count))
{
    Reset(open);
}

// Defined here because the unique_ptr needs the complete BufferInfo to delete it.
GroupInfo::~GroupInfo() = default;

void GroupInfo::Reset(bool open)
{
    // Zero rows keep the row searches off the old m_vRowItems until the next LayoutUI.
    m_iRows = 0;
    m_iHeight = 0;
    m_iFirstRow = 0;
    m_iTop = 0;
    ClearDrawStartEnd();
    m_bOpen = open;
    ResetBuffer();
    m_vBitmaps.clear();
}

void GroupInfo::LayoutUI(LayoutInfo& layout)
{
    layout.LayoutUI(*m_pView, m_iCount, m_iFirst);
    m_vRowItems = layout.m_vRowItems;
    m_vRowSheets = layout.m_vRowSheets;
    m_vSheets = layout.m_vGroupSheets;
    m_iRows = static_cast<int>(m_vRowItems.size());
    m_iHeight = m_iRows * m_pView->GetUIInfo().m_iRowHeight;
}

// Adds up row sizes until the sum exceeds the index: with rows of 4, 4 and 2, index 5 gives row 1
// and index 10 gives -1.
int GroupInfo::GetIndexRow(int index) const
{
    int counted = 0;
    for (int row = 0; row < m_iRows; ++row) {
        counted += m_vRowItems[static_cast<std::size_t>(row)];
        if (counted > index)
            return row;
    }
    return -1;
}

int GroupInfo::GetRowFromIndex(int item) const
{
    // An item beyond the rows gives m_iFirstRow - 1, so the answer is a row number only for items
    // the rows hold.
    return GetIndexRow(item - m_iFirst) + m_iFirstRow;
}

int GroupInfo::GetRowFirst(int row) const
{
    int first = 0;
    for (int r = 0; r < row && r < m_iRows; ++r)
        first += m_vRowItems[static_cast<std::size_t>(r)];
    return first;
}

void GroupInfo::SetDrawStartEnd(const wxSize& range)
{
    m_iDrawStart = range.x;
    m_iDrawEnd = range.y;
    m_iDrawStartRow = GetIndexRow(range.x);
    m_iDrawEndRow = GetIndexRow(range.y);
}

void GroupInfo::ResetDrawStartEnd()
{
    // An empty group gets 0 to -1, which UpdateBitmaps takes as nothing on screen.
    SetDrawStartEnd(wxSize(0, m_iCount - 1));
}

void GroupInfo::ClearDrawStartEnd()
{
    m_iDrawStart = -1;
    m_iDrawEnd = -1;
    m_iDrawStartRow = -1;
    m_iDrawEndRow = -1;
}

// With rows of 60 and 150 above the screen, the rest goes 90, 30, -30 and the loop stops at row 2.
// At exactly 120 it stops at row 1, so a row that only touches the screen's top still counts.
int GroupInfo::SetDrawStart(int above, int rowHeight)
{
    int row = 0;
    if (m_iRows > 0 && above > 0) {
        // Whole rows above the screen's top are passed; the row it falls in starts the range.
        for (; row < m_iRows - 1; ++row) {
            above -= rowHeight;
            if (above <= 0)
                break;
        }
    }
    const int start = GetRowFirst(row);
    if (start != m_iDrawStart) {
        m_iDrawStart = start;
        m_iDrawStartRow = row;
    }
    return m_iDrawStartRow;
}

// Drops rows from the end while more than one row height lies below the screen. With rows of 4, 4
// and 2, a height of 60 and 130 below, the end goes from 9 to 7 to 3, in row 0.
void GroupInfo::SetDrawEnd(int below, int rowHeight)
{
    int end = m_iCount - 1;
    int row = m_iRows - 1;
    while (below > rowHeight && row >= 0) {
        below -= rowHeight;
        end -= m_vRowItems[static_cast<std::size_t>(row)];
        --row;
    }
    if (end == m_iDrawEnd && m_iDrawEndRow != -1)
        return;
    m_iDrawEnd = end;
    m_iDrawEndRow = row;
}

bool GroupInfo::IsVisible(int item) const
{
    const int index = item - m_iFirst;
    // Without the first test, a cleared range of -1 to -1 would match the item just before the
    // group.
    return m_iDrawStart >= 0 && index >= m_iDrawStart && index <= m_iDrawEnd;
}

int GroupInfo::GetDrawInfo(wxArrayInt& rows) const
{
    if (m_iDrawEnd == -1)
        return 0;
    if (!m_bOpen)
        return m_iDrawStartRow;
    // A single row can be cut at both sides by a horizontal screen, so its count comes from the
    // draw range: 2 to 5 gives 4 items.
    if (m_iRows == 1) {
        rows.Add(m_iDrawEnd - m_iDrawStart + 1);
        return m_iDrawStartRow;
    }
    for (int row = std::max(m_iDrawStartRow, 0); row <= m_iDrawEndRow && row < m_iRows; ++row)
        rows.Add(m_vRowItems[static_cast<std::size_t>(row)]);
    return m_iDrawStartRow;
}

// Skips the sheets of the earlier rows, then searches all the rest, not just this row's. On false,
// `sheet` may hold the last one examined.
bool GroupInfo::GetSheetInfo(int item, int row, SheetInfo& sheet) const
{
    std::size_t position = 0;
    for (int r = 0; r < row && r < static_cast<int>(m_vRowSheets.size()); ++r)
        position +=
            static_cast<std::size_t>(std::max(m_vRowSheets[static_cast<std::size_t>(r)], 0));
    for (; position < m_vSheets.size(); ++position) {
        sheet = m_vSheets[position];
        if (sheet.Holds(item))
            return true;
    }
    return false;
}

void GroupInfo::GetCell(int item, int row, int& space, int& cell) const
{
    const int hspace = m_pView->GetLayoutInfo().m_iHSpace;
    const int width = m_pView->GetBitmapInfo().GetWidth(item);
    // These values stand when no sheet holds the item.
    space = hspace;
    cell = width + hspace;
    SheetInfo sheet;
    if (!GetSheetInfo(item, row, sheet))
        return;
    space = m_pView->GetBitmapHSpace(item, sheet);
    // A one-page sheet's cell holds its blank or hidden side too.
    cell = sheet.GetPageCount() == 2 ? width + space : m_pView->GetSheetWidth(sheet) + hspace;
}

wxRect GroupInfo::GetBitmapRect(int item) const
{
    if (!IsItemOfGroup(item) || m_iRows == 0)
        return wxRect();
    const int rowHeight = m_pView->GetUIInfo().m_iRowHeight;
    int y = m_iTop + m_pView->GetLayoutInfo().m_iVSpace;
    int rest = item - m_iFirst;
    int row = 0;
    while (row < m_iRows && rest >= m_vRowItems[static_cast<std::size_t>(row)]) {
        rest -= m_vRowItems[static_cast<std::size_t>(row)];
        y += rowHeight;
        ++row;
    }
    // The rows hold fewer items than the group counts, so the item has no place yet.
    if (row == m_iRows)
        return wxRect();
    int x = 0;
    // Needs no end test: the walk above proved that the item lies in this row. With widths of 100
    // and a space of 10 in the normal view, the third item gets x = 110 + 110 + 10 = 230.
    for (int i = m_iFirst + GetRowFirst(row);; ++i) {
        int space = 0;
        int cell = 0;
        GetCell(i, row, space, cell);
        if (i == item) {
            x += space;
            break;
        }
        x += cell;
    }
    return wxRect(wxPoint(x, y), m_pView->GetBitmapInfo().GetSize(item));
}
