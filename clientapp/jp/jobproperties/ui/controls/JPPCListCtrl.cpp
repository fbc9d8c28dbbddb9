/*
 * Shows a sortable table as a virtual list: the rows live in m_rows, and the toolkit asks for
 * texts and colours through the OnGetItem methods. Half of a row's data is its UI index, which
 * stays with the entry when sorting moves it and links rows to the cached sort strings and the
 * index map. A heading click sets the sort column and reorders m_rows, carrying selection and
 * focus along. The heading's menu hides and shows columns, and then cells, sort directions and the
 * sort column must all shift together. A column sorts only once InitSortDir has supplied a
 * direction for it.
 */
#include "JPPCListCtrl.h"

#include "UILanguageManager.h"

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

constexpr int ArrowSize = 12;
// The generic list draws a cell's text in its column's width less 8 pixels; 4 more keep it off
// the next column.
constexpr int CellTextMargin = 12;
// Fitting measures only the longest texts by character count: measuring every cell of a large
// catalog would cost more than building the whole table.
constexpr std::size_t MeasuredTextsPerColumn = 16;

// A one-pixel line between two points of the image, in the colour, opaque.
void DrawLine(wxImage& image, wxPoint from, wxPoint to, const wxColour& colour)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    // One step per pixel of the longer axis leaves no gaps. From (1,9) to (5,2) there are 7 steps,
    // and step 3 lands on (2,6) after integer division. Two equal points give 0 steps, hence the
    // guards against dividing by zero.
    const int steps = dx > dy ? dx : dy;
    for (int i = 0; i <= steps; ++i) {
        const int x = from.x + (steps == 0 ? 0 : (to.x - from.x) * i / steps);
        const int y = from.y + (steps == 0 ? 0 : (to.y - from.y) * i / steps);
        image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        image.SetAlpha(x, y, wxALPHA_OPAQUE);
    }
}

} // namespace

JPPCListCtrl::JPPCListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                           long style)
    : CNListCtrl(parent, id, position, size, style | wxLC_VIRTUAL)
{
    Bind(wxEVT_LIST_ITEM_SELECTED, &JPPCListCtrl::OnSelectionChange, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &JPPCListCtrl::OnSelectionChange, this);
    Bind(wxEVT_LIST_COL_CLICK, &JPPCListCtrl::OnColClick, this);
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, &JPPCListCtrl::OnColRightClick, this);
    Bind(wxEVT_MENU, &JPPCListCtrl::OnMenu, this);
    // Without sort headings m_sortImages stays null, which SetColImage takes as no arrow.
    if ((style & NoSortHeaderStyle) != 0)
        return;
    m_sortImages = std::make_unique<wxImageList>(ArrowSize, ArrowSize, true, 1);
    const wxColour arrow = HeadingTextColour();
    // The order fixes the image numbers that SetColImage uses: 0 is the up arrow, 1 the down
    // arrow.
    m_sortImages->Add(CreateSortArrow(true, arrow));
    m_sortImages->Add(CreateSortArrow(false, arrow));
    SetImageList(m_sortImages.get(), wxIMAGE_LIST_SMALL);
}

JPPCListCtrl::~JPPCListCtrl()
{
    // SetImageList does not take ownership, so the list must let go of the images before the
    // member that owns them is destroyed.
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

wxColour JPPCListCtrl::HeadingTextColour()
{
    // The generic list's header window is private; it draws its texts in the theme's text colour.
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

wxBitmap JPPCListCtrl::CreateSortArrow(bool up, const wxColour& colour)
{
    wxImage image(ArrowSize, ArrowSize);
    image.InitAlpha();
    // Everything starts transparent, so only the triangle's outline covers the heading's
    // background.
    for (int y = 0; y < ArrowSize; ++y) {
        for (int x = 0; x < ArrowSize; ++x)
            image.SetAlpha(x, y, wxALPHA_TRANSPARENT);
    }
    if (up) {
        DrawLine(image, {1, 9}, {5, 2}, colour);
        DrawLine(image, {5, 2}, {9, 9}, colour);
        DrawLine(image, {1, 9}, {9, 9}, colour);
    } else {
        DrawLine(image, {1, 2}, {9, 2}, colour);
        DrawLine(image, {1, 2}, {5, 9}, colour);
        DrawLine(image, {5, 9}, {9, 2}, colour);
    }
    return wxBitmap(image);
}

// --- Rows ---

void JPPCListCtrl::SetRowCount(long rows)
{
    const std::size_t count = static_cast<std::size_t>(std::max(rows, 0L));
    Row empty;
    empty.cells.resize(static_cast<std::size_t>(GetColumnCount()));
    // Rows that remain keep their cells, data and colour; only added rows are copies of the empty
    // one.
    m_rows.resize(count, empty);
    // The toolkit's item count must equal the size of m_rows, because SortRows uses the toolkit's
    // row numbers as indexes into vectors of that size.
    SetItemCount(static_cast<long>(count));
    Refresh();
}

// Only stores the text and requests no repaint. Cells exist only for the columns known when the
// row was made or inserted since; a column beyond them is ignored.
void JPPCListCtrl::SetCellText(long row, int column, const wxString& text)
{
    if (row < 0 || row >= static_cast<long>(m_rows.size()) || column < 0)
        return;
    std::vector<wxString>& cells = m_rows[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) < cells.size())
        cells[static_cast<std::size_t>(column)] = text;
}

// Half of the value is the UI index, so 6 and 7 both belong to index 3. Changing it after a sort
// leaves the index map stale, which GetSortedIndex detects.
void JPPCListCtrl::SetRowData(long row, long data)
{
    if (row >= 0 && row < static_cast<long>(m_rows.size()))
        m_rows[static_cast<std::size_t>(row)].data = data;
}

// A row out of range gives 0, which is also a legitimate value for a row of UI index 0.
long JPPCListCtrl::GetRowData(long row) const
{
    if (row < 0 || row >= static_cast<long>(m_rows.size()))
        return 0;
    return m_rows[static_cast<std::size_t>(row)].data;
}

void JPPCListCtrl::SetRowColour(long row, const wxColour& colour)
{
    if (row < 0 || row >= static_cast<long>(m_rows.size()))
        return;
    m_rows[static_cast<std::size_t>(row)].attr.SetBackgroundColour(colour);
}

int JPPCListCtrl::GetFittingColumnWidth(int column, int minimumWidth) const
{
    if (column < 0 || column >= GetColumnCount())
        return minimumWidth;
    std::vector<const wxString*> texts;
    texts.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        if (static_cast<std::size_t>(column) < row.cells.size())
            texts.push_back(&row.cells[static_cast<std::size_t>(column)]);
    }
    // Only the front part gets sorted, longest first; the order of the rest does not matter.
    // Sorting pointers avoids copying the texts.
    const std::size_t measured = std::min(texts.size(), MeasuredTextsPerColumn);
    std::partial_sort(
        texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(measured), texts.end(),
        [](const wxString* a, const wxString* b) { return a->length() > b->length(); });
    int width = minimumWidth;
    for (std::size_t i = 0; i < measured; ++i)
        width = std::max(width, GetTextExtent(*texts[i]).GetWidth() + CellTextMargin);
    const int margin =
        wxRendererNative::GetGeneric().GetHeaderButtonMargin(const_cast<JPPCListCtrl*>(this));
    const int heading = GetTextExtent(GetColumnText(column)).GetWidth();
    // The heading needs room for its margins and the sort arrow. With a longest text of 80 pixels,
    // a heading of 60 and a margin of 6, the text asks for 92 and the heading for 90, so the
    // column gets 92, unless the minimum is larger.
    return std::max(width, heading + 3 * margin + ArrowSize);
}

long JPPCListCtrl::DoInsertColumn(long column, const wxListItem& item)
{
    const long count = GetColumnCount();
    const long inserted = CNListCtrl::DoInsertColumn(column, item);
    // The cells change only if the toolkit really added a column.
    if (GetColumnCount() != count + 1)
        return inserted;
    // The toolkit appends a column whose index lies outside the present ones.
    const std::size_t at = static_cast<std::size_t>(column >= 0 && column < count ? column : count);
    for (Row& row : m_rows) {
        // A row with fewer cells than the insertion point gets the new cell at its end.
        const std::size_t cell = std::min(at, row.cells.size());
        row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(cell), wxString());
    }
    return inserted;
}

bool JPPCListCtrl::DeleteColumn(int column)
{
    // The base class goes first, so a refused deletion leaves the cells in step with the columns.
    if (!CNListCtrl::DeleteColumn(column))
        return false;
    for (Row& row : m_rows) {
        if (column >= 0 && static_cast<std::size_t>(column) < row.cells.size())
            row.cells.erase(row.cells.begin() + column);
    }
    return true;
}

wxString JPPCListCtrl::OnGetItemText(long item, long column) const
{
    if (item < 0 || item >= static_cast<long>(m_rows.size()) || column < 0)
        return wxEmptyString;
    const std::vector<wxString>& cells = m_rows[static_cast<std::size_t>(item)].cells;
    if (static_cast<std::size_t>(column) >= cells.size())
        return wxEmptyString;
    return cells[static_cast<std::size_t>(column)];
}

wxItemAttr* JPPCListCtrl::OnGetItemAttr(long item) const
{
    if (item < 0 || item >= static_cast<long>(m_rows.size()))
        return nullptr;
    wxItemAttr& attr = m_rows[static_cast<std::size_t>(item)].attr;
    // Null gives the row the default look. Otherwise the pointer leads into m_rows and is valid
    // only until the rows change.
    return attr.HasBackgroundColour() ? &attr : nullptr;
}

int JPPCListCtrl::OnGetItemImage(long) const
{
    // The small image list serves the heading arrows only; -1 means that a row has no picture.
    return -1;
}

// --- Sorting ---

void JPPCListCtrl::InitSortDir(int direction)
{
    // Directions are 1 ascending, -1 descending and 0 unsorted. They are appended, so the calls
    // must follow the column order.
    m_sortDirs.push_back(direction);
}

// Sorting also flips the stored direction, just as a click does: 0 or -1 becomes 1, and 1 becomes
// -1. A caller who wants ascending order must therefore start from 0 or -1.
void JPPCListCtrl::SetSort()
{
    if (m_sortColumn == -1 || m_sortColumn >= static_cast<int>(m_sortDirs.size()))
        return;
    SortByColumn();
}

void JPPCListCtrl::SortByColumn()
{
    // ResetSortDir clears this column too, so its direction is saved and put back before the
    // toggle. Without that, a second click would sort ascending again instead of reversing.
    const int direction = m_sortDirs[m_sortColumn];
    ResetSortDir();
    m_sortDirs[m_sortColumn] = direction;
    ToggleSortDir();
    m_sorted = true;
    // The strings must be cached before the sort, which compares nothing else, and the index map
    // must be built afterwards, when the rows have their final places.
    InitSortStrings();
    SortRows();
    MapUIIndexes();
    Refresh();
}

void JPPCListCtrl::SortRows()
{
    // Selection and focus are read before the rows move, while the toolkit's row numbers still
    // match the old order.
    std::vector<long> selected;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(row);
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);

    std::vector<std::size_t> order(m_rows.size()); // new row -> old row
    std::iota(order.begin(), order.end(), std::size_t{0});
    const wxIntPtr self = reinterpret_cast<wxIntPtr>(this);
    // Only the index list is sorted here, so m_rows stays intact for the comparison. The stable
    // sort keeps rows with equal texts in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return MyCompareFunction(m_rows[a].data, m_rows[b].data, self) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<long> newRow(m_rows.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        sorted.push_back(std::move(m_rows[order[row]]));
        // Inverts the permutation: an order of {2, 0, 1} gives newRow {1, 2, 0}, so old row 0 is
        // now row 1.
        newRow[order[row]] = static_cast<long>(row);
    }
    m_rows.swap(sorted);

    // The toolkit keeps selection and focus by row number; move them with their entries.
    m_movingSelection = true;
    // All old rows are cleared before any new one is selected. If rows 1 and 2 move to 2 and 3, a
    // single pass would select row 2 and then clear it again.
    for (long row : selected)
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    if (focused != -1)
        SetItemState(newRow[static_cast<std::size_t>(focused)], wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_FOCUSED);
    for (long row : selected)
        SetItemState(newRow[static_cast<std::size_t>(row)], wxLIST_STATE_SELECTED,
                     wxLIST_STATE_SELECTED);
    m_movingSelection = false;
}

void JPPCListCtrl::OnSelectionChange(wxListEvent& event)
{
    // Events raised while SortRows moves the selection stop here, so handlers further along do not
    // take them for a user's choice.
    if (!m_movingSelection)
        event.Skip();
}

void JPPCListCtrl::ToggleSortDir()
{
    int& direction = m_sortDirs[m_sortColumn];
    direction = direction == 0 ? 1 : -direction;
    SetColImage(m_sortColumn);
}

void JPPCListCtrl::ResetSortDir()
{
    for (size_t column = 0; column < m_sortDirs.size(); ++column) {
        m_sortDirs[column] = 0;
        SetColImage(static_cast<int>(column));
    }
}

void JPPCListCtrl::SetColImage(int column)
{
    wxListItem item;
    // The mask limits the change to the image, leaving the title and width alone.
    item.SetMask(wxLIST_MASK_IMAGE);
    const int direction = m_sortDirs[column];
    item.SetImage(m_sortImages == nullptr ? -1 : direction == 1 ? 0 : direction == -1 ? 1 : -1);
    SetColumn(column, item);
}

int JPPCListCtrl::GetSortOrder() const
{
    if (m_sortColumn == -1 || m_sortColumn >= static_cast<int>(m_sortDirs.size()))
        return 0;
    return m_sortDirs[m_sortColumn];
}

void JPPCListCtrl::MapUIIndexes()
{
    const long rows = static_cast<long>(m_rows.size());
    m_rowOfUIIndex.assign(static_cast<size_t>(rows), -1);
    // Running backwards lets the lowest row win when two share an index, as in the forward search
    // of GetSortedIndex. With data 4 in row 1 and 5 in row 6, index 2 maps to row 1.
    for (long row = rows - 1; row >= 0; --row) {
        const long uiIndex = GetRowData(row) / 2;
        if (uiIndex >= 0 && uiIndex < rows)
            m_rowOfUIIndex[uiIndex] = row;
    }
}

long JPPCListCtrl::GetSortedIndex(long uiIndex) const
{
    if (uiIndex >= 0 && uiIndex < static_cast<long>(m_rowOfUIIndex.size())) {
        const long row = m_rowOfUIIndex[uiIndex];
        // The map may be older than the rows, so its answer counts only if the row still carries
        // the index; otherwise the search below decides.
        if (row >= 0 && row < static_cast<long>(m_rows.size()) && GetRowData(row) / 2 == uiIndex)
            return row;
    }
    for (long row = 0; row < static_cast<long>(m_rows.size()); ++row) {
        if (GetRowData(row) / 2 == uiIndex)
            return row;
    }
    return -1;
}

// Compares the whole value, unlike GetSortedIndex, which compares the halved one.
long JPPCListCtrl::GetItemIndex(long itemData) const
{
    for (long row = 0; row < static_cast<long>(m_rows.size()); ++row) {
        if (GetRowData(row) == itemData)
            return row;
    }
    return -1;
}

// Appends the UI index of each row in display order; entries already in the map stay in front.
void JPPCListCtrl::GetSortMap(std::vector<int>& map) const
{
    for (const Row& row : m_rows)
        map.push_back(static_cast<int>(row.data / 2));
}

void JPPCListCtrl::GetHeaders(wxArrayString& headers) const
{
    // The full titles are stored in column order as the paint fits them.
    auto* self = const_cast<JPPCListCtrl*>(this);
    for (int column = 0; column < GetColumnCount(); ++column)
        headers.Add(self->GetOriginalColumnText(column));
}

void JPPCListCtrl::InitSortStrings()
{
    const long rows = static_cast<long>(m_rows.size());
    m_sortStrings.Clear();
    // The strings are stored by UI index, not by row, because the comparison receives only the
    // rows' data.
    m_sortStrings.Add(wxEmptyString, static_cast<size_t>(rows));
    for (long row = 0; row < rows; ++row) {
        const long uiIndex = GetRowData(row) / 2;
        if (uiIndex >= 0 && uiIndex < rows)
            m_sortStrings[uiIndex] = OnGetItemText(row, m_sortColumn);
    }
}

int JPPCListCtrl::Sort(long a, long b) const
{
    // Data 6 and 3 compare strings 3 and 1. A negative index becomes a huge unsigned value, so the
    // range check below catches it too and treats the pair as equal.
    const size_t left = static_cast<size_t>(a / 2);
    const size_t right = static_cast<size_t>(b / 2);
    if (left >= m_sortStrings.size() || right >= m_sortStrings.size())
        return 0;
    const int order = m_sortStrings[left].Cmp(m_sortStrings[right]);
    // The result is reduced to -1, 0 or 1, and a direction of -1 reverses it.
    return m_sortDirs[m_sortColumn] * (order < 0 ? -1 : order > 0 ? 1 : 0);
}

int wxCALLBACK JPPCListCtrl::MyCompareFunction(wxIntPtr a, wxIntPtr b, wxIntPtr list)
{
    // A static function has no object, so SortRows passes the list's address as the third
    // argument.
    return reinterpret_cast<const JPPCListCtrl*>(list)->Sort(static_cast<long>(a),
                                                             static_cast<long>(b));
}

// --- Events ---

void JPPCListCtrl::OnColClick(wxListEvent& event)
{
    m_sortColumn = event.GetColumn();
    // A click that hits no column, or a column without a direction, sorts nothing.
    if (m_sortColumn == -1 || m_sortColumn >= static_cast<int>(m_sortDirs.size()))
        return;
    SortByColumn();
}

void JPPCListCtrl::OnColRightClick(wxListEvent&)
{
    if (!m_menuEnabled)
        return;
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    // Kept in a member because the chosen command arrives separately in OnMenu.
    m_menuColumn = GetColumnFromXPos(mouse.x);
    // PopupMenu does not take ownership, so the menu is freed here.
    std::unique_ptr<wxMenu> menu(CreateColumnMenu());
    PopupMenu(menu.get(), mouse);
}

wxMenu* JPPCListCtrl::CreateColumnMenu() const
{
    auto* menu = new wxMenu(wxEmptyString);
    if (!m_hiddenColumns.IsEmpty()) {
        auto* hidden = new wxMenu;
        // The id carries the position in m_hiddenColumns, which OnMenu recovers by subtracting
        // MenuShowFirst.
        for (size_t k = 0; k < m_hiddenColumns.size(); ++k)
            hidden->Append(MenuShowFirst + static_cast<int>(k), m_hiddenColumns[k]);
        menu->Append(MenuAdd, UILanguageManager::Localize1("&Add"), hidden);
    }
    // A menu column equal to the column count means the space after the last column: nothing to
    // delete there, but a hidden column can be appended.
    if (m_menuColumn != GetColumnCount()) {
        if (!m_hiddenColumns.IsEmpty())
            menu->InsertSeparator(1);
        menu->Append(MenuDelete, UILanguageManager::Localize1("&Delete"));
    }
    return menu;
}

void JPPCListCtrl::OnMenu(wxCommandEvent& event)
{
    const int hidden = event.GetId() - MenuShowFirst;
    if (hidden >= 0 && hidden < static_cast<int>(m_hiddenColumns.size()))
        ShowHiddenColumn(event, hidden);
    else if (event.GetId() == MenuDelete)
        HideMenuColumn();
}

void JPPCListCtrl::ShowHiddenColumn(wxCommandEvent& event, int hidden)
{
    if (m_menuColumn < 0 || m_menuColumn > GetColumnCount())
        return;
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    item.SetText(m_hiddenColumns[hidden]);
    item.SetAlign(wxLIST_FORMAT_LEFT);
    InsertColumn(m_menuColumn, item);
    // The parent gets the event when the column already exists but its title is still in
    // m_hiddenColumns, so the id still matches that list.
    if (GetParent() != nullptr)
        GetParent()->GetEventHandler()->ProcessEvent(event);
    // Columns from the insertion point on move right: a sort column of 3 becomes 4 when a column
    // is inserted at 1.
    if (m_menuColumn <= m_sortColumn)
        ++m_sortColumn;
    m_sortDirs.insert(m_sortDirs.begin() + m_menuColumn, 0);
    m_hiddenColumns.RemoveAt(static_cast<size_t>(hidden));
    Refresh();
}

void JPPCListCtrl::HideMenuColumn()
{
    if (m_menuColumn < 0 || m_menuColumn >= GetColumnCount())
        return;
    wxArrayString headers;
    // The titles must be read before the deletion. The full ones are kept, so a column shown again
    // gets its complete title.
    GetHeaders(headers);
    m_hiddenColumns.Add(headers[static_cast<size_t>(m_menuColumn)]);
    DeleteColumn(m_menuColumn);
    // Hiding the sort column ends the sort but leaves the rows in their order. Hiding one to its
    // left shifts the index, so 3 becomes 2.
    if (m_menuColumn == m_sortColumn)
        m_sortColumn = -1;
    else if (m_menuColumn < m_sortColumn)
        --m_sortColumn;
    if (m_menuColumn < static_cast<int>(m_sortDirs.size()))
        m_sortDirs.erase(m_sortDirs.begin() + m_menuColumn);
    Refresh();
}

void JPPCListCtrl::OnSize(wxSizeEvent& event)
{
    CNListCtrl::OnSize(event);
    // The parent is redrawn with its background erased, after the base class has handled the new
    // size.
    if (GetParent() != nullptr)
        GetParent()->Refresh(true);
}
