#pragma once

#include "CNListCtrl.h"

#include <memory>
#include <vector>

class wxImageList;
class wxMenu;

// The paper catalog dialog's table: one row per listed entry, one column per shown catalog
// column. Sorts by one column in either direction with an arrow in its heading, maps rows back
// to entries, and offers a heading menu that hides a column or shows a hidden one again.
//
// A virtual list: the rows (cells, item data, background colour) live here and the toolkit asks
// for what it shows, so a large catalog costs no per-cell storage in the toolkit. Item data of a
// row: the entry's UI index times 2, plus 1 when it may be chosen. A sort keeps the selected and
// focused entries, not row numbers. A child of its dialog. GUI thread only.
class JPPCListCtrl : public CNListCtrl
{
public:
    // Menu identifiers: hidden column k is MenuShowFirst + k; "&Add" and "&Delete" lie below.
    static constexpr int MenuAdd = 498;
    static constexpr int MenuDelete = 499;
    static constexpr int MenuShowFirst = 500;
    // A style bit of the toolkit's list: no heading images.
    static constexpr long NoSortHeaderStyle = wxLC_NO_SORT_HEADER;

    // The style gains wxLC_VIRTUAL.
    JPPCListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                 long style);
    ~JPPCListCtrl() override;

    // The rows from the top. New rows have empty cells, item data 0 and no colour of their own;
    // rows beyond `rows` are dropped. Setting cells, data or colours does not repaint: a shown
    // list wants a Refresh afterwards.
    void SetRowCount(long rows);
    void SetCellText(long row, int column, const wxString& text);
    void SetRowData(long row, long data);
    // 0 for a row that does not exist.
    long GetRowData(long row) const;
    void SetRowColour(long row, const wxColour& colour);
    // The width that shows the column's heading (with room for an arrow) and its texts whole,
    // at least `minimumWidth`.
    int GetFittingColumnWidth(int column, int minimumWidth) const;

    // The direction (0 none, 1 ascending, -1 descending) of the column just created.
    void InitSortDir(int direction);
    // Sorts by the sort column: its stored direction 0 or -1 comes out ascending, 1 descending.
    void SetSort();
    void ToggleSortDir();
    void ResetSortDir();
    void SetColImage(int column);
    // The sort column's direction; 0 without one.
    int GetSortOrder() const;
    // The row showing the UI index, -1 when none.
    long GetSortedIndex(long uiIndex) const;
    // The first row with the item data, -1 when none.
    long GetItemIndex(long itemData) const;
    // Appends each row's UI index from the top.
    void GetSortMap(std::vector<int>& map) const;
    // Appends each column's full heading text from the left.
    void GetHeaders(wxArrayString& headers) const;
    void InitSortStrings();
    int Sort(long a, long b) const;
    static int wxCALLBACK MyCompareFunction(wxIntPtr a, wxIntPtr b, wxIntPtr list);

    void OnColClick(wxListEvent& event);
    void OnColRightClick(wxListEvent& event);
    // The heading menu for the column under m_menuColumn; the caller owns it.
    wxMenu* CreateColumnMenu() const;
    void OnMenu(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event) override;
    // Inserting or deleting a column inserts an empty cell into, or drops the cell from, every
    // row.
    bool DeleteColumn(int column) override;

    // The arrows of the headings: image 0 up, image 1 down, 12 x 12, outlined in `colour`.
    static wxBitmap CreateSortArrow(bool up, const wxColour& colour);
    // The colour the headings' texts are drawn in.
    static wxColour HeadingTextColour();

    int m_menuColumn = -1;
    int m_sortColumn = -1;
    std::vector<int> m_sortDirs;
    bool m_menuEnabled = false;
    bool m_sorted = false;
    wxArrayString m_hiddenColumns;
    wxArrayString m_sortStrings;
    std::unique_ptr<wxImageList> m_sortImages;

protected:
    long DoInsertColumn(long column, const wxListItem& item) override;
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;
    // No row images: the image list holds the headings' arrows.
    int OnGetItemImage(long item) const override;

private:
    struct Row
    {
        std::vector<wxString> cells; // one per column
        long data = 0;
        mutable wxItemAttr attr; // handed to the toolkit, which only reads it
    };

    void SortByColumn();
    // Orders the rows by MyCompareFunction; the selected and focused entries stay so.
    void SortRows();
    void ShowHiddenColumn(wxCommandEvent& event, int hidden);
    void HideMenuColumn();
    // Rebuilds the row of each UI index after a sort.
    void MapUIIndexes();
    // Lets selection events go on, except those of a sort moving the selection along.
    void OnSelectionChange(wxListEvent& event);

    std::vector<Row> m_rows;          // from the top
    std::vector<long> m_rowOfUIIndex; // valid while the rows keep the last sort's order
    bool m_movingSelection = false;   // a sort is moving the selection to the entries' new rows
};
