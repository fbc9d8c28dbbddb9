#include "JPPCListCtrl.h"

#include "UILanguageManager.h"

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/menu.h>

#include <cstdlib>

namespace {

constexpr int ArrowSize = 12;

// A one-pixel line between two points of the image, in the colour, opaque.
void DrawLine(wxImage& image, wxPoint from, wxPoint to, const wxColour& colour)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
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
    : CNListCtrl(parent, id, position, size, style)
{
    Bind(wxEVT_LIST_COL_CLICK, &JPPCListCtrl::OnColClick, this);
    Bind(wxEVT_LIST_COL_RIGHT_CLICK, &JPPCListCtrl::OnColRightClick, this);
    Bind(wxEVT_MENU, &JPPCListCtrl::OnMenu, this);
    if ((style & NoSortHeaderStyle) != 0)
        return;
    m_sortImages = std::make_unique<wxImageList>(ArrowSize, ArrowSize, true, 1);
    m_sortImages->Add(CreateSortArrow(true));
    m_sortImages->Add(CreateSortArrow(false));
    SetImageList(m_sortImages.get(), wxIMAGE_LIST_SMALL);
}

JPPCListCtrl::~JPPCListCtrl()
{
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

wxBitmap JPPCListCtrl::CreateSortArrow(bool up)
{
    wxImage image(ArrowSize, ArrowSize);
    image.InitAlpha();
    for (int y = 0; y < ArrowSize; ++y) {
        for (int x = 0; x < ArrowSize; ++x)
            image.SetAlpha(x, y, wxALPHA_TRANSPARENT);
    }
    const wxColour shadow(0xA0, 0xA0, 0xA4);
    const wxColour light(0xFF, 0xFF, 0xFF);
    if (up) {
        DrawLine(image, {1, 9}, {5, 2}, shadow);
        DrawLine(image, {5, 2}, {9, 9}, light);
        DrawLine(image, {1, 9}, {9, 9}, light);
    } else {
        DrawLine(image, {1, 2}, {9, 2}, shadow);
        DrawLine(image, {1, 2}, {5, 9}, shadow);
        DrawLine(image, {5, 9}, {9, 2}, light);
    }
    return wxBitmap(image);
}

// --- Sorting ---

void JPPCListCtrl::InitSortDir(int direction)
{
    m_sortDirs.push_back(direction);
}

void JPPCListCtrl::SetSort()
{
    if (m_sortColumn == -1 || m_sortColumn >= static_cast<int>(m_sortDirs.size()))
        return;
    SortByColumn();
}

void JPPCListCtrl::SortByColumn()
{
    const int direction = m_sortDirs[m_sortColumn];
    ResetSortDir();
    m_sortDirs[m_sortColumn] = direction;
    ToggleSortDir();
    m_sorted = true;
    InitSortStrings();
    SortItems(&JPPCListCtrl::MyCompareFunction, reinterpret_cast<wxIntPtr>(this));
    MapUIIndexes();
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
    const long rows = GetItemCount();
    m_rowOfUIIndex.assign(static_cast<size_t>(rows), -1);
    for (long row = rows - 1; row >= 0; --row) {
        const long uiIndex = static_cast<long>(GetItemData(row)) / 2;
        if (uiIndex >= 0 && uiIndex < rows)
            m_rowOfUIIndex[uiIndex] = row;
    }
}

long JPPCListCtrl::GetSortedIndex(long uiIndex) const
{
    if (uiIndex >= 0 && uiIndex < static_cast<long>(m_rowOfUIIndex.size())) {
        const long row = m_rowOfUIIndex[uiIndex];
        if (row >= 0 && row < GetItemCount() && static_cast<long>(GetItemData(row)) / 2 == uiIndex)
            return row;
    }
    for (long row = 0; row < GetItemCount(); ++row) {
        if (static_cast<long>(GetItemData(row)) / 2 == uiIndex)
            return row;
    }
    return -1;
}

long JPPCListCtrl::GetItemIndex(long itemData) const
{
    for (long row = 0; row < GetItemCount(); ++row) {
        if (static_cast<long>(GetItemData(row)) == itemData)
            return row;
    }
    return -1;
}

void JPPCListCtrl::GetSortMap(std::vector<int>& map) const
{
    for (long row = 0; row < GetItemCount(); ++row)
        map.push_back(static_cast<int>(GetItemData(row) / 2));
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
    const long rows = GetItemCount();
    m_sortStrings.Clear();
    m_sortStrings.Add(wxEmptyString, static_cast<size_t>(rows));
    for (long row = 0; row < rows; ++row) {
        const long uiIndex = static_cast<long>(GetItemData(row)) / 2;
        if (uiIndex >= 0 && uiIndex < rows)
            m_sortStrings[uiIndex] = GetColumnItemText(row, m_sortColumn);
    }
}

int JPPCListCtrl::Sort(long a, long b) const
{
    const size_t left = static_cast<size_t>(a / 2);
    const size_t right = static_cast<size_t>(b / 2);
    if (left >= m_sortStrings.size() || right >= m_sortStrings.size())
        return 0;
    const int order = m_sortStrings[left].Cmp(m_sortStrings[right]);
    return m_sortDirs[m_sortColumn] * (order < 0 ? -1 : order > 0 ? 1 : 0);
}

int wxCALLBACK JPPCListCtrl::MyCompareFunction(wxIntPtr a, wxIntPtr b, wxIntPtr list)
{
    return reinterpret_cast<const JPPCListCtrl*>(list)->Sort(static_cast<long>(a),
                                                             static_cast<long>(b));
}

// --- Events ---

void JPPCListCtrl::OnColClick(wxListEvent& event)
{
    m_sortColumn = event.GetColumn();
    if (m_sortColumn == -1 || m_sortColumn >= static_cast<int>(m_sortDirs.size()))
        return;
    SortByColumn();
}

void JPPCListCtrl::OnColRightClick(wxListEvent&)
{
    if (!m_menuEnabled)
        return;
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    m_menuColumn = GetColumnFromXPos(mouse.x);
    std::unique_ptr<wxMenu> menu(CreateColumnMenu());
    PopupMenu(menu.get(), mouse);
}

wxMenu* JPPCListCtrl::CreateColumnMenu() const
{
    auto* menu = new wxMenu(wxEmptyString);
    if (!m_hiddenColumns.IsEmpty()) {
        auto* hidden = new wxMenu;
        for (size_t k = 0; k < m_hiddenColumns.size(); ++k)
            hidden->Append(MenuShowFirst + static_cast<int>(k), m_hiddenColumns[k]);
        menu->Append(MenuAdd, UILanguageManager::Localize1("&Add"), hidden);
    }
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
    InsertColumnKeepingRows(m_menuColumn, item);
    if (GetParent() != nullptr)
        GetParent()->GetEventHandler()->ProcessEvent(event);
    if (m_menuColumn <= m_sortColumn)
        ++m_sortColumn;
    m_sortDirs.insert(m_sortDirs.begin() + m_menuColumn, 0);
    m_hiddenColumns.RemoveAt(static_cast<size_t>(hidden));
    Refresh();
}

void JPPCListCtrl::InsertColumnKeepingRows(int column, wxListItem& item)
{
    if (column != 0) {
        InsertColumn(column, item);
        return;
    }
    // The generic list keeps a row's data and colours in its first cell, which a new first
    // column replaces.
    const long rows = GetItemCount();
    std::vector<wxUIntPtr> data(static_cast<size_t>(rows));
    std::vector<wxColour> colours(static_cast<size_t>(rows));
    for (long row = 0; row < rows; ++row) {
        data[row] = GetItemData(row);
        colours[row] = GetItemBackgroundColour(row);
    }
    InsertColumn(column, item);
    for (long row = 0; row < rows; ++row) {
        SetItemPtrData(row, data[row]);
        if (colours[row].IsOk())
            SetItemBackgroundColour(row, colours[row]);
    }
}

void JPPCListCtrl::HideMenuColumn()
{
    if (m_menuColumn < 0 || m_menuColumn >= GetColumnCount())
        return;
    wxArrayString headers;
    GetHeaders(headers);
    m_hiddenColumns.Add(headers[static_cast<size_t>(m_menuColumn)]);
    DeleteColumn(m_menuColumn);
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
    if (GetParent() != nullptr)
        GetParent()->Refresh(true);
}
