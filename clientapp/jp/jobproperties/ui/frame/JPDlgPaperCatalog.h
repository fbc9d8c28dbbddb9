#pragma once

#include "JPDlgContainer.h"

#include <vector>

class JPPaperCatalog;
class JPPCListCtrl;
class wxDC;

// The modal dialog in which the user picks a paper catalog entry from a sortable table of the
// catalog's columns, coloured by tray and conflict with a legend below, with hideable columns.
// Size, columns and sort order are kept in the session's UI configuration. A second
// constructor builds only a hidden one-column table to compute the remembered sort order.
//
// Catalog index: an entry's row in the catalog view. UI index: its position among the listed
// (not filtered) entries. The catalog view is the opener's and outlives the dialog. GUI thread
// only.
class JPDlgPaperCatalog : public JPDlgContainer
{
public:
    // The selectable dialog with the entry `mediaId` preselected.
    JPDlgPaperCatalog(long session, wxWindow* parent, JPPaperCatalog* catalog,
                      const CStdStr<wchar_t>& mediaId);
    // Never shown: appends the catalog index of every entry in the remembered sort order.
    JPDlgPaperCatalog(long session, wxWindow* parent, JPPaperCatalog* catalog,
                      std::vector<int>& sortMap);

    void CreateUI(long session);
    // Fills table column `column` with catalog column `catalogColumn` (nothing for -1).
    void AddColumnItems(int column, int catalogColumn);
    int ConvertToUIIndex(int catalogIndex) const;
    // The number of catalog entries when no entry has the UI index.
    int ConvertFromUIIndex(int uiIndex) const;
    void SetUISelection(int uiIndex);
    // The first selected row, -1 when none.
    int GetUISelection() const;
    // One legend box at (x, y); its right edge.
    int DrawLegend(wxDC& dc, const wxString& text, const wxColour& textColour,
                   const wxColour& fill, int x, int y);

    // The table's id: OK follows the selection. OK and Cancel store the dialog's state.
    bool OnUIEvents(int id) override;
    void OnMenu(wxCommandEvent& event) override;
    void OnPaint(wxPaintEvent& event) override;

    static const wxColour& InTrayAndConflictColour();

    CStdStr<wchar_t> m_selectedKey; // the entry chosen with OK
    CStdStr<wchar_t> m_sortKey;     // the stored sort column's key when the table was built
    JPPaperCatalog* m_catalog;
    JPPCListCtrl* m_list = nullptr;

private:
    // The catalog column with the key or display name; -1 when none.
    int FindColumnByKey(const CStdStr<wchar_t>& key) const;
    int FindColumnByName(const wxString& name) const;
    void AddStoredColumns();
    // One row per listed entry, item data 2 x UI index.
    void AddRows();
    // The stored width, or without one the width that fits heading and texts (at least the
    // default width).
    void SizeColumn(int column, int32_t storedWidth);
    void MarkRows();
    wxColour RowColour(int catalogIndex) const;
    void SaveState();
    // Stores the table's columns; the key of the sort column, empty when none.
    CStdStr<wchar_t> SaveColumns();
};

// The window's paper catalog options in the remembered sort order: a fresh catalog view sorted
// by the hidden dialog, the order handed to the model.
void SortPaperCatalogOptions(long session, wxWindow* parent);
