/*
 * Shows a paper catalog view as a sortable table and turns the chosen row back into a model key.
 * Sorting moves rows, so a row carries its identity in its data: twice its UI index, plus 1 when
 * the entry is free of constraints. The table is filled, then marked, then sorted, because marking
 * takes row numbers for UI indexes. Layout and sort order are read from the session's JPUIConfig
 * while building, and SaveState writes them back on OK and Cancel. SortPaperCatalogOptions uses
 * the hidden constructor just for the resulting order.
 */
#include "JPDlgPaperCatalog.h"

#include "JPFrameServices.h"
#include "JPPCListCtrl.h"
#include "JPPaperCatalog.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMRange.h"
#include "UILanguageManager.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wchar_t* const TrayColumnKey = L"TrayNo";
constexpr int DefaultColumnWidth = 100;
constexpr int32_t NoStoredWidth = -1;
constexpr int Margin = 10;

JPUIConfig& ConfigOf(long session)
{
    // Stands in when the session has no configuration, so callers need no null check. It is one
    // shared object: what SaveState writes there is seen by later dialogs that also lack a
    // configuration.
    static JPUIConfig none;
    JPUIConfig* config = GetJPUIConfig(session);
    return config != nullptr ? *config : none;
}

int NewWindowId(long session)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetResources().GetNewId() : wxID_ANY;
}

} // namespace

const wxColour& JPDlgPaperCatalog::InTrayAndConflictColour()
{
    static const wxColour yellow(255, 255, 3);
    return yellow;
}

// --- Construction ---

JPDlgPaperCatalog::JPDlgPaperCatalog(long session, wxWindow* parent, JPPaperCatalog* catalog,
                                     const CStdStr<wchar_t>& mediaId)
    : JPDlgContainer(session, parent, L"Paper Catalog",
                     wxPoint(ConfigOf(session).m_nPCDlgX, ConfigOf(session).m_nPCDlgY),
                     wxSize(ConfigOf(session).m_nPCDlgWidth, ConfigOf(session).m_nPCDlgHeight),
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_catalog(catalog)
{
    // Sends a cleared selection to the handler too, so that OK can be disabled again when no row
    // is selected.
    Bind(wxEVT_LIST_ITEM_DESELECTED, &JPDlgPaperCatalog::OnSelectItem, this);
    wxBusyCursor busy;
    CreateUI(session);
    // Sorting waits until CreateUI has filled and marked the rows, since MarkRows addresses them
    // by UI index.
    m_list->SetSort();
    const QnControlInfo* model = Model();
    const int current = model != nullptr ? model->GetPaperCatalogItemIndex(mediaId) : -1;
    if (current >= 0)
        SetUISelection(ConvertToUIIndex(current));
    // Called by hand so that OK matches the initial selection, including the case where nothing
    // was preselected.
    OnUIEvents(m_list->GetId());
}

// Does all its work while being constructed. MarkRows is not called, so the row data stay at twice
// the UI index.
JPDlgPaperCatalog::JPDlgPaperCatalog(long session, wxWindow* parent, JPPaperCatalog* catalog,
                                     std::vector<int>& sortMap)
    : JPDlgContainer(session, parent, L"", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE),
      m_catalog(catalog)
{
    m_list = new JPPCListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxLC_SINGLE_SEL | wxLC_REPORT);
    const JPUIConfig& config = ConfigOf(session);
    const CStdStr<wchar_t> sortKey = config.GetPCSortHeaderKey();
    // Has to come before AddColumnItems, which takes its rows from m_filtered. When no entry is
    // filtered out, UI index and catalog index are the same number, so the sort map can serve as
    // catalog indexes.
    m_catalog->SetFilters(session, QUARNRANGE{}, QUARNRANGE{});
    int column = FindColumnByKey(sortKey);
    // An unknown sort key falls back to the first catalog column.
    if (column == -1)
        column = 0;
    m_list->InsertColumn(0, wxEmptyString);
    AddColumnItems(0, column);
    m_list->InitSortDir(config.m_nPCSortOrder);
    // This is the table's column, not the catalog's: the sort texts sit in table column 0
    // whichever catalog column they came from.
    m_list->m_sortColumn = 0;
    m_list->SetSort();
    m_list->GetSortMap(sortMap);
}

void JPDlgPaperCatalog::CreateUI(long session)
{
    m_list = new JPPCListCtrl(this, NewWindowId(session), wxDefaultPosition, wxDefaultSize,
                              wxLC_SINGLE_SEL | wxLC_REPORT);
    m_list->m_menuEnabled = true;
    AddStoredColumns();
    // Follows AddStoredColumns because that creates the rows; on an empty table the marking would
    // stop at once.
    MarkRows();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Margin);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxLEFT | wxTOP, Margin);
    // Room below the table for the legend, which OnPaint draws 10 pixels under it.
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, Margin);
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetDefaultItem(ok);
    // No visible column was stored as the sort column, so the first one takes its place before the
    // constructor sorts.
    if (m_list->m_sortColumn == -1)
        m_list->m_sortColumn = 0;
    Layout();
}

void JPDlgPaperCatalog::AddStoredColumns()
{
    const JPUIConfig& config = ConfigOf(m_nSession);
    std::vector<CStdStr<wchar_t>> keys;
    config.GetPCHeaderKeys(keys);
    // Without stored columns the catalog's own headers are used, in their order.
    if (keys.empty()) {
        for (const KeyValue& header : m_catalog->m_headers)
            keys.push_back(header.key);
    }
    int column = 0;
    for (const CStdStr<wchar_t>& key : keys) {
        int32_t width = NoStoredWidth;
        bool shown = true;
        bool sorted = false;
        config.GetPCHeaderInfo(key, width, shown, sorted);
        // Noted before the checks below, so the key is kept even if its column is hidden or
        // missing from this catalog.
        if (sorted)
            m_sortKey = key;
        const int catalogColumn = FindColumnByKey(key);
        if (catalogColumn == -1)
            continue;
        const wxString name = m_catalog->m_headers[catalogColumn].value;
        if (!shown) {
            // Kept by display name, which OnMenu later looks up. The table column number does not
            // advance for hidden or unknown columns, so the inserted ones stay consecutive.
            m_list->m_hiddenColumns.Add(name);
            continue;
        }
        m_list->InsertColumn(column, name, wxLIST_FORMAT_LEFT);
        if (sorted) {
            m_list->InitSortDir(config.m_nPCSortOrder);
            m_list->m_sortColumn = column;
        } else {
            m_list->InitSortDir(0);
        }
        AddColumnItems(column, catalogColumn);
        // Sized after filling, because a fitted width depends on the cell texts.
        SizeColumn(column, width);
        ++column;
    }
}

void JPDlgPaperCatalog::SizeColumn(int column, int32_t storedWidth)
{
    const int width = storedWidth == NoStoredWidth
                          ? m_list->GetFittingColumnWidth(column, DefaultColumnWidth)
                          : storedWidth;
    m_list->SetColumnWidth(column, width);
}

void JPDlgPaperCatalog::MarkRows()
{
    long uiIndex = 0;
    // The catalog's rows, filter flags and constraint flags are parallel by catalog index, while
    // uiIndex counts just the listed entries.
    for (size_t i = 0; i < m_catalog->m_rows.size(); ++i) {
        if (m_catalog->m_filtered[i])
            continue;
        if (uiIndex >= m_list->GetItemCount())
            break;
        const long selectable = m_catalog->m_constrained[i] ? 0 : 1;
        m_list->SetRowColour(uiIndex, RowColour(static_cast<int>(i)));
        // UI index 3 is stored as 7 when selectable and as 6 when constrained; halving either
        // gives 3 again.
        m_list->SetRowData(uiIndex, 2 * uiIndex + selectable);
        ++uiIndex;
    }
}

wxColour JPDlgPaperCatalog::RowColour(int catalogIndex) const
{
    // Without a model no entry counts as being in a tray, and the constraint alone decides the
    // colour.
    const QnControlInfo* model = Model();
    const bool inTray =
        model != nullptr &&
        model->IsPaperCatalogItemInTray(model->GetPaperCatalogItemKey(catalogIndex));
    const bool constrained = m_catalog->m_constrained[catalogIndex];
    if (inTray)
        return constrained ? InTrayAndConflictColour() : *wxGREEN;
    return constrained ? ConfigOf(m_nSession).m_constraintColour : *wxWHITE;
}

void JPDlgPaperCatalog::AddColumnItems(int column, int catalogColumn)
{
    if (catalogColumn < 0 || catalogColumn >= static_cast<int>(m_catalog->m_headers.size()))
        return;
    // The first column filled creates the rows; later columns write into the same ones.
    if (m_list->GetItemCount() == 0)
        AddRows();
    const bool trayColumn = m_catalog->m_headers[catalogColumn].key == TrayColumnKey;
    long uiIndex = 0;
    for (size_t i = 0; i < m_catalog->m_rows.size(); ++i) {
        if (m_catalog->m_filtered[i])
            continue;
        const std::vector<CStdStr<wchar_t>>& cells = m_catalog->m_rows[i];
        wxString text;
        // A catalog row with fewer cells than there are headers shows an empty text.
        if (catalogColumn < static_cast<int>(cells.size()))
            text = cells[catalogColumn];
        // The mark goes on the copy shown, so a tray text "2" appears as "2*" and the catalog
        // keeps "2".
        if (trayColumn && !text.empty())
            text += "*";
        // Once the list is sorted, a UI index is no longer a row number and has to be mapped. This
        // matters when OnMenu fills a column in a sorted table.
        m_list->SetCellText(m_list->m_sorted ? m_list->GetSortedIndex(uiIndex) : uiIndex, column,
                            text);
        ++uiIndex;
    }
}

void JPDlgPaperCatalog::AddRows()
{
    const long listed = static_cast<long>(
        std::count(m_catalog->m_filtered.begin(), m_catalog->m_filtered.end(), false));
    m_list->SetRowCount(listed);
    // The low bit stays 0, which means not selectable until MarkRows sets it.
    for (long uiIndex = 0; uiIndex < listed; ++uiIndex)
        m_list->SetRowData(uiIndex, 2 * uiIndex);
}

// --- Indexes and selection ---

int JPDlgPaperCatalog::ConvertToUIIndex(int catalogIndex) const
{
    // Counts the listed entries before this one: if entry 1 of three is filtered out, catalog
    // index 2 becomes UI index 1. A filtered entry has no position of its own and yields that of
    // the next listed one.
    int uiIndex = 0;
    for (int i = 0; i < catalogIndex && i < static_cast<int>(m_catalog->m_filtered.size()); ++i) {
        if (!m_catalog->m_filtered[i])
            ++uiIndex;
    }
    return uiIndex;
}

int JPDlgPaperCatalog::ConvertFromUIIndex(int uiIndex) const
{
    // Reverses ConvertToUIIndex for listed entries: with entry 1 of three filtered out, UI index 1
    // gives 2, and UI index 5 gives the count, 3.
    const int count = static_cast<int>(m_catalog->m_filtered.size());
    int listed = 0;
    for (int i = 0; i < count; ++i) {
        if (m_catalog->m_filtered[i])
            continue;
        if (listed == uiIndex)
            return i;
        ++listed;
    }
    return count;
}

void JPDlgPaperCatalog::SetUISelection(int uiIndex)
{
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        // Rows are found by their data because sorting changes their numbers; the integer division
        // drops the selectable bit.
        if (m_list->GetRowData(row) / 2 == uiIndex)
            m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

int JPDlgPaperCatalog::GetUISelection() const
{
    // This is a table row, not the UI index that SetUISelection takes; GetRowData leads from one
    // to the other.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// --- Events ---

bool JPDlgPaperCatalog::OnUIEvents(int id)
{
    if (m_list != nullptr && id == m_list->GetId()) {
        wxWindow* ok = FindWindow(wxID_OK);
        if (ok == nullptr)
            return true;
        const int row = GetUISelection();
        // Row data 6 has a clear low bit, so that row disables OK unless the catalog allows mixed
        // media.
        const bool selectable =
            row >= 0 && (m_catalog->m_mixedMedia || (m_list->GetRowData(row) & 1) != 0);
        ok->Enable(selectable);
        if (selectable)
            ok->SetFocus();
        return true;
    }
    if (id != wxID_OK && id != wxID_CANCEL)
        return true;
    if (id == wxID_OK) {
        const int row = GetUISelection();
        const QnControlInfo* model = Model();
        if (row >= 0 && model != nullptr) {
            // The way back to the key goes from row to row data, UI index and catalog index.
            // Cancel, or OK without a selected row, leaves m_selectedKey as it was.
            const int uiIndex = static_cast<int>(m_list->GetRowData(row) / 2);
            m_selectedKey = model->GetPaperCatalogItemKey(ConvertFromUIIndex(uiIndex));
        }
    }
    // Runs before the close so that the window's area and columns are still there to be read.
    SaveState();
    OnDialogClose(id);
    return true;
}

void JPDlgPaperCatalog::SaveState()
{
    JPUIConfig& config = ConfigOf(m_nSession);
    const wxRect area = GetRect();
    config.m_nPCDlgX = area.x;
    config.m_nPCDlgY = area.y;
    config.m_nPCDlgWidth = area.width;
    config.m_nPCDlgHeight = area.height;

    // Rebuilds the stored columns first, so the configuration already names the new sort column
    // when the frame is asked to sort.
    const CStdStr<wchar_t> sortKey = SaveColumns();
    const int32_t sortOrder = m_list->GetSortOrder() < 0 ? 1 : 0;
    // Sorting the options again is skipped when neither direction nor column changed since the
    // table was built.
    if (sortOrder == config.m_nPCSortOrder && sortKey == m_sortKey)
        return;
    config.m_nPCSortOrder = sortOrder;
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->SortPaperCatalogItems();
}

CStdStr<wchar_t> JPDlgPaperCatalog::SaveColumns()
{
    JPUIConfig& config = ConfigOf(m_nSession);
    // The list is rebuilt from nothing: shown columns in table order, then the others in catalog
    // order. Stored keys this catalog lacks drop out.
    config.m_vecPCHeaders.clear();
    const std::vector<KeyValue>& headers = m_catalog->m_headers;
    std::vector<bool> stored(headers.size(), false);
    CStdStr<wchar_t> sortKey;
    wxArrayString shown;
    m_list->GetHeaders(shown);
    for (size_t column = 0; column < shown.size(); ++column) {
        for (size_t j = 0; j < headers.size(); ++j) {
            // The table knows its columns by title alone. Skipping headers already stored lets two
            // columns with the same title match two different headers.
            if (stored[j] || shown[column] != wxString(headers[j].value))
                continue;
            const bool sorted = static_cast<int>(column) == m_list->m_sortColumn;
            config.AddPCHeaderInfo(headers[j].key,
                                   m_list->GetColumnWidth(static_cast<int>(column)), true,
                                   sorted);
            if (sorted)
                sortKey = headers[j].key;
            stored[j] = true;
            break;
        }
    }
    for (size_t j = 0; j < headers.size(); ++j) {
        // A column that is not shown is stored with the default width of 100, whatever width it
        // had.
        if (!stored[j])
            config.AddPCHeaderInfo(headers[j].key, DefaultColumnWidth, false, false);
    }
    return sortKey;
}

void JPDlgPaperCatalog::OnMenu(wxCommandEvent& event)
{
    // Menu ids count up from MenuShowFirst in the order of m_hiddenColumns, so MenuShowFirst + 2
    // means the third hidden column. Other ids are ignored.
    const int hidden = event.GetId() - JPPCListCtrl::MenuShowFirst;
    if (hidden < 0 || hidden >= static_cast<int>(m_list->m_hiddenColumns.size()))
        return;
    const int catalogColumn = FindColumnByName(m_list->m_hiddenColumns[hidden]);
    int32_t width = NoStoredWidth;
    if (catalogColumn != -1) {
        bool shown = true;
        bool sorted = false;
        ConfigOf(m_nSession).GetPCHeaderInfo(m_catalog->m_headers[catalogColumn].key, width,
                                             shown, sorted);
    }
    // The column is filled and sized here but not inserted, so m_menuColumn has to name one that
    // the table already has.
    const int column = m_list->m_menuColumn;
    AddColumnItems(column, catalogColumn);
    SizeColumn(column, width);
}

void JPDlgPaperCatalog::OnPaint(wxPaintEvent& event)
{
    JPDlgContainer::OnPaint(event);
    // Created before the early return because wxWidgets requires a wxPaintDC in a paint handler
    // even when nothing is drawn.
    wxPaintDC dc(this);
    if (m_list == nullptr)
        return;
    dc.SetFont(m_list->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(wxPen(GetBackgroundColour(), 1, wxPENSTYLE_SOLID));
    // The table starts one margin down, so a second margin leaves a gap below it: a height of 300
    // ends at 310 and the legend starts at 320.
    const int y = m_list->GetSize().GetHeight() + 2 * Margin;
    const wxString inTray = UILanguageManager::Localize1("In Tray");
    const wxString conflict = UILanguageManager::Localize1("Conflict");
    int x = DrawLegend(dc, inTray, *wxBLACK, *wxGREEN, Margin, y);
    x = DrawLegend(dc, conflict, *wxBLACK, ConfigOf(m_nSession).m_constraintColour, x + Margin, y);
    DrawLegend(dc, inTray + " & " + conflict, *wxBLACK, InTrayAndConflictColour(), x + Margin, y);
}

int JPDlgPaperCatalog::DrawLegend(wxDC& dc, const wxString& text, const wxColour& textColour,
                                  const wxColour& fill, int x, int y)
{
    dc.SetTextForeground(textColour);
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    const wxSize extent = dc.GetTextExtent(text);
    // The extra 16 and 4 leave 8 pixels beside the centred text and 2 above and below. A text 40
    // wide at x 10 returns 66, and OnPaint starts the next box at 76.
    const wxRect box(x, y, extent.GetWidth() + 16, extent.GetHeight() + 4);
    dc.DrawRectangle(box);
    dc.DrawLabel(text, box, wxALIGN_CENTRE);
    return x + extent.GetWidth() + 16;
}

// --- Lookups ---

int JPDlgPaperCatalog::FindColumnByKey(const CStdStr<wchar_t>& key) const
{
    for (size_t j = 0; j < m_catalog->m_headers.size(); ++j) {
        if (m_catalog->m_headers[j].key == key)
            return static_cast<int>(j);
    }
    return -1;
}

int JPDlgPaperCatalog::FindColumnByName(const wxString& name) const
{
    for (size_t j = 0; j < m_catalog->m_headers.size(); ++j) {
        if (wxString(m_catalog->m_headers[j].value) == name)
            return static_cast<int>(j);
    }
    return -1;
}

void SortPaperCatalogOptions(long session, wxWindow* parent)
{
    JPPaperCatalog catalog;
    GetUIPaperCatalogInfo(session, &catalog);
    std::vector<int> order;
    {
        // The constructor has filled the order by the time the block ends, so the dialog can go at
        // once; the catalog, declared outside, outlives it.
        JPDlgPaperCatalog sorter(session, parent, &catalog, order);
    }
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner != nullptr)
        owner->GetControlInfo()->UpdatePaperCatalogSortItems(
            std::vector<int32_t>(order.begin(), order.end()));
}
