/*
 * Breaks one group's items or sheets into rows and keeps the width of the widest. LayoutUI clears
 * the last result, then either adds all widths into a single horizontal row or fills vertical rows
 * greedily, by item in the normal view and by sheet otherwise. The sheet views need SetSheetInfo
 * beforehand, because each group's sheets are cut out of m_vSheets.
 */
#include "LayoutInfo.h"

#include "BitmapInfo.h"
#include "ThumbnailView.h"

#include <algorithm>

namespace {

// Room taken off the client width before rows break: the normal view keeps 12 pixels, the sheet
// views 10.
constexpr int NormalViewMargin = 12;
constexpr int SheetViewMargin = 10;

// A row being filled; a cell joins while the row stays strictly narrower than the available
// width.
struct Row
{
    int width = 0;
    int items = 0;
    int sheets = 0;
};

} // namespace

LayoutInfo::LayoutInfo(int orientation, int view, const wxSize& spacing)
    : m_iOrient(orientation), m_iView(view), m_iHSpace(spacing.x), m_iVSpace(spacing.y),
      m_iSheetGap(4)
{}

void LayoutInfo::Reset()
{
    m_iWidth = 0;
    m_iHeight = 0;
    m_vRowItems.clear();
    m_vRowSheets.clear();
    m_vGroupSheets.clear();
}

void LayoutInfo::LayoutUI(const ThumbnailView& view, int count, int first)
{
    Reset();
    if (m_iOrient == Vertical) {
        LayoutVertical(view, count, first);
        return;
    }
    const BitmapInfo& items = view.GetBitmapInfo();
    for (int item = first; item < first + count; ++item)
        m_iWidth += m_iHSpace + items.GetWidth(item);
    // There is one row even for an empty group; a negative count is stored as 0.
    m_vRowItems.assign(1, std::max(count, 0));
}

void LayoutInfo::LayoutVertical(const ThumbnailView& view, int count, int first)
{
    if (m_iView == NormalView) {
        LayoutNormalView(view, count, first);
        return;
    }
    // The group's sheets must be cut out first: LayoutSheetView gets neither count nor first and
    // reads m_vGroupSheets.
    SetLayoutSheetInfo(count, first, view.GetDuplex());
    LayoutSheetView(view);
}

void LayoutInfo::CloseRow(int width, int items, int sheets, bool withSheets)
{
    m_iWidth = std::max(m_iWidth, width);
    m_vRowItems.push_back(items);
    if (withSheets)
        m_vRowSheets.push_back(sheets);
}

void LayoutInfo::LayoutNormalView(const ThumbnailView& view, int count, int first)
{
    const int available = view.GetClientWidth() - NormalViewMargin;
    const BitmapInfo& items = view.GetBitmapInfo();
    Row row;
    for (int item = first; item < first + count; ++item) {
        const int cell = items.GetWidth(item) + m_iHSpace;
        // With 330 pixels available and cells of 110, two cells fill 220; the third would make
        // exactly 330, so it starts the next row.
        if (row.width + cell < available) {
            row.width += cell;
            row.items += 1;
        } else if (row.items == 0) {
            CloseRow(cell, 1, 0, false); // too wide for any row: alone in this one
            row = Row();
        } else {
            CloseRow(row.width, row.items, 0, false);
            row = Row{cell, 1, 0};
        }
    }
    if (row.items > 0)
        CloseRow(row.width, row.items, 0, false);
    if (count <= 0)
        m_vRowItems.assign(1, 0);
}

void LayoutInfo::LayoutSheetView(const ThumbnailView& view)
{
    const int available = view.GetClientWidth() - SheetViewMargin;
    Row row;
    for (const SheetInfo& sheet : m_vGroupSheets) {
        const int cell = view.GetSheetWidth(sheet) + m_iHSpace;
        const int pages = sheet.GetPageCount();
        if (row.width + cell < available) {
            row.width += cell;
            row.sheets += 1;
            row.items += pages;
        } else if (row.sheets == 0) {
            CloseRow(cell, pages, 1, true);
            row = Row();
        } else {
            CloseRow(row.width, row.items, row.sheets, true);
            row = Row{cell, pages, 1};
        }
    }
    // Nothing is open after a sheet too wide for any row has closed its own. A group without
    // sheets records no row here, unlike the normal view.
    if (row.width != 0)
        CloseRow(row.width, row.items, row.sheets, true);
}

void LayoutInfo::SetLayoutSheetInfo(int count, int first, bool duplex)
{
    m_vGroupSheets.clear();
    if (count <= 0)
        return; // a group without items has no sheets
    const int last = first + count - 1;
    // If no sheet holds the first item, the loop does not run and the group stays without sheets.
    auto sheet = std::find_if(m_vSheets.begin(), m_vSheets.end(),
                              [first](const SheetInfo& s) { return s.Holds(first); });
    for (; sheet != m_vSheets.end(); ++sheet) {
        m_vGroupSheets.push_back(*sheet);
        if (sheet->Holds(last))
            break;
    }
    if (!duplex || m_vGroupSheets.empty())
        return;
    // For a group starting at item 3, the sheet with front 2 and back 3 hides its front. Only the
    // group's copy changes, so the neighbouring group still finds both sides in m_vSheets.
    if (m_vGroupSheets.front().m_iBack == first)
        m_vGroupSheets.front().m_iFront = SheetInfo::HiddenSide;
    if (m_vGroupSheets.back().m_iFront == last)
        m_vGroupSheets.back().m_iBack = SheetInfo::HiddenSide;
}

void LayoutInfo::SetSheetInfo(const ThumbnailView&, const std::vector<SheetInfo>& sheets)
{
    m_vSheets = sheets;
    if (m_iView != SpreadView || sheets.empty())
        return;
    m_vSheets.clear();
    // Sheets (0,1) and (2,3) become (hidden,0), (1,2) and (3,blank), one more pair than came in.
    int left = SheetInfo::HiddenSide;
    for (const SheetInfo& sheet : sheets) {
        m_vSheets.push_back(SheetInfo{left, sheet.m_iFront});
        left = sheet.m_iBack;
    }
    m_vSheets.push_back(SheetInfo{left, SheetInfo::BlankSide});
}

int LayoutInfo::GetHSpace(int index) const
{
    if (m_iView == NormalView)
        return m_iHSpace;
    // In the sheet view cell 1 is a back, so odd cells get the sheet gap. The spread view starts
    // with a hidden left side, which makes cell 0 the right half of its pair and shifts the parity
    // by one.
    const int position = m_iView == SpreadView ? index + 1 : index;
    return position % 2 != 0 ? m_iSheetGap : m_iHSpace;
}
