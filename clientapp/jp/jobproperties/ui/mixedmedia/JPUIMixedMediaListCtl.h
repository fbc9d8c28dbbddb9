#pragma once

#include "JPUIBase.h"

#include "QnMMSetting.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <vector>

class JPMMListCtrl;
class JPUIMixedMedia;

// The list item of the mixed-media control: a report list with one row per shown definition,
// cell 0 its description and the other cells the display values of its properties under the
// property columns. It keeps no state beyond the rows of its report list; the control decides
// what the rows hold. The report list is a child window and carries the item's id. GUI thread
// only.
class JPUIMixedMediaListCtl : public JPUIBase
{
public:
    static constexpr int DefaultColumnWidth = 80;

    JPUIMixedMediaListCtl(long session, JPUIMixedMedia* owner, int id, const wxArrayString& titles,
                          const wxArrayInt& widths, int width, int style);

    // Column i takes widths[i]; entries past the last column are ignored and a width below 1
    // gives the default width.
    void SetColumnWidths(const wxArrayInt& widths);
    wxArrayInt GetColumnWidths() const;
    bool IsSelected(int row) const;
    // Exactly these rows are selected.
    void SelectItems(const std::vector<int>& rows);
    // Appends the selected rows in ascending order.
    void GetSelectedItems(std::vector<int>& rows) const;
    // A new row at `row` (-1: after the last) from the cells; nothing for no cells.
    void InsertSetting(const wxArrayString& cells, int row);
    // Replaces the row's cells, keeping whether it is selected; nothing for -1.
    void UpdateSetting(int row, const wxArrayString& cells);
    CStdStr<wchar_t> GetDescription(enumMMSettingType kind, const CStdStr<wchar_t>& range) const;
    // Replaces every column by the titles, with the widths by position.
    void ResetColumns(const wxArrayString& titles, const wxArrayInt& widths);
    void InsertColumn(int index, const wxString& title, int width);

    JPMMListCtrl* GetListCtrl() const { return m_pList; }

private:
    JPMMListCtrl* m_pList = nullptr; // child window
};
