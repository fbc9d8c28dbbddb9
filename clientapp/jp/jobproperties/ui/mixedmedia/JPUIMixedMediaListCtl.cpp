/*
 * Wraps a report list for the mixed-media control and gives it row and column operations in terms
 * of cells, widths and row numbers. The constructor makes the child list and its columns; the
 * owner then fills rows through InsertSetting and replaces them through UpdateSetting, which
 * deletes the row and inserts it anew. Column widths pass through one helper that swaps unusable
 * values for the default. No copy of the rows is kept, so selection and widths are read back from
 * the list itself.
 */
#include "JPUIMixedMediaListCtl.h"

#include "JPMMListCtrl.h"
#include "JPUIMixedMedia.h"
#include "MixedMediaTexts.h"

#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPCtrlData.h"

#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

constexpr int ListHeightPx = 140;
constexpr int ListMinWidthPx = 590;
constexpr int ListRightBorderPx = 6;

// Widths of 0 and -1 both become 80, so wxWidgets' negative autosize codes never reach the list
// from here.
int WidthOrDefault(int width)
{
    return width >= 1 ? width : JPUIMixedMediaListCtl::DefaultColumnWidth;
}

} // namespace

JPUIMixedMediaListCtl::JPUIMixedMediaListCtl(long session, JPUIMixedMedia* owner, int id,
                                             const wxArrayString& titles, const wxArrayInt& widths,
                                             int width, int style)
    : JPUIBase(session, owner, 0)
{
    m_nUIId = id;
    m_pList = new JPMMListCtrl(this, id, wxDefaultPosition, wxSize(width, ListHeightPx), style);
    m_pList->CreateListCtrlHeaders(titles, widths, DefaultColumnWidth);
    GetSizer()->Add(m_pList, 1, wxEXPAND | wxRIGHT, ListRightBorderPx);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    SetMinSize(wxSize(ListMinWidthPx - scrollBar, ListHeightPx));
    // An empty array, or one shorter than the columns, leaves the remaining columns as
    // CreateListCtrlHeaders made them.
    SetColumnWidths(widths);
}

void JPUIMixedMediaListCtl::SetColumnWidths(const wxArrayInt& widths)
{
    const int columns = m_pList->GetColumnCount();
    for (int column = 0; column < columns && column < static_cast<int>(widths.size()); ++column)
        m_pList->SetColumnWidth(column, WidthOrDefault(widths[column]));
}

wxArrayInt JPUIMixedMediaListCtl::GetColumnWidths() const
{
    wxArrayInt widths;
    for (int column = 0; column < m_pList->GetColumnCount(); ++column)
        widths.Add(m_pList->GetColumnWidth(column));
    return widths;
}

bool JPUIMixedMediaListCtl::IsSelected(int row) const
{
    return m_pList->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void JPUIMixedMediaListCtl::SelectItems(const std::vector<int>& rows)
{
    // Visits each row so that rows missing from the argument lose their selection; numbers past
    // the end match nothing.
    for (int row = 0; row < m_pList->GetItemCount(); ++row) {
        const bool selected = std::find(rows.begin(), rows.end(), row) != rows.end();
        m_pList->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

void JPUIMixedMediaListCtl::GetSelectedItems(std::vector<int>& rows) const
{
    long row = -1;
    // The search starts below the row passed in, so -1 begins at row 0 and each hit is the start
    // of the next search.
    while ((row = m_pList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1)
        rows.push_back(static_cast<int>(row));
}

void JPUIMixedMediaListCtl::InsertSetting(const wxArrayString& cells, int row)
{
    if (cells.empty())
        return;
    const long position = row < 0 ? m_pList->GetItemCount() : row;
    // Cell 0 is the item's own label; the others are set as its columns, at the index the list
    // reports back. Cells past the last column are dropped.
    const long item = m_pList->InsertItem(position, cells[0]);
    const int columns = m_pList->GetColumnCount();
    for (int column = 1; column < columns && column < static_cast<int>(cells.size()); ++column)
        m_pList->SetItem(item, column, cells[column]);
}

void JPUIMixedMediaListCtl::UpdateSetting(int row, const wxArrayString& cells)
{
    if (row < 0)
        return;
    // Read before the deletion, because the selection state goes away with the old row.
    const bool selected = IsSelected(row);
    m_pList->DeleteItem(row);
    InsertSetting(cells, row);
    m_pList->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

CStdStr<wchar_t> JPUIMixedMediaListCtl::GetDescription(enumMMSettingType kind,
                                                       const CStdStr<wchar_t>& range) const
{
    const JPUISession& session = Session();
    return MixedMediaTexts(session.GetControlInfo(), session.GetUIManager().IsImpose())
        .Description(kind, range);
}

void JPUIMixedMediaListCtl::ResetColumns(const wxArrayString& titles, const wxArrayInt& widths)
{
    m_pList->DeleteAllColumns();
    // Titles without a width get the default: three titles with widths 120 and 0 give columns of
    // 120, 80 and 80.
    for (std::size_t column = 0; column < titles.size(); ++column)
        InsertColumn(static_cast<int>(column), titles[column],
                     column < widths.size() ? widths[column] : DefaultColumnWidth);
}

void JPUIMixedMediaListCtl::InsertColumn(int index, const wxString& title, int width)
{
    m_pList->wxListCtrl::InsertColumn(index, title, wxLIST_FORMAT_LEFT, WidthOrDefault(width));
}
