/*
 * Shows the job-settings summary as a group column beside a list, kept in step row by row. The
 * group column holds the groups, their rows, texts, locks and edit flags, closed groups included;
 * the list mirrors one white header row per group and the rows of the open ones. Groups and list
 * columns are added first, then the texts with column 0 before the others, then InitUIs measures
 * the rows. Later changes are stored in the group column before the list is updated. When the list
 * paints, OnListCtrl passes its scroll position back to the group column.
 */
#include "JPSummaryUI.h"

#include "CNVerticalHeaderCtrl.h"
#include "JPSummaryListCtrl.h"
#include "SummaryGeometry.h"
#include "UIFloater.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIConfig.h"
#include "JPUISession.h"
#include "UIResourceManager.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr int ImageSidePx = 14;
constexpr int HeaderFontPt = 12;
constexpr int DragMinX = 20;
constexpr int DragRightMarginPx = 30;
// Rows not selectable, so that the group column passes mouse presses to us.
constexpr int HeaderStyle = CNVerticalHeaderCtrl::StyleLines | CNVerticalHeaderCtrl::StyleMarks;
const wxColour LineGrey(170, 170, 170);
const wxColour ListGrey(240, 240, 240);

std::vector<std::wstring> Wide(const std::vector<CStdStr<wchar_t>>& texts)
{
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

wxFont HeaderFont(wxFontWeight weight)
{
    return wxFont(HeaderFontPt, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false,
                  UIResourceManager::GetUIFontName(), UIResourceManager::GetUIFontEncoding());
}

long NewFloaterId(long session)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    // FindFloater looks the drag line up by this id, so it must differ from the ids of the windows
    // inside this one.
    return owner != nullptr ? owner->GetResources().GetNewId() : wxWindow::NewControlId();
}

} // namespace

JPSummaryUI::JPSummaryUI(long session, wxWindow* parent, bool showColumnHeader, int image)
    : UIBase(parent, wxEmptyString, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_bShowColumnHeader(showColumnHeader), m_nFloaterId(NewFloaterId(session)),
      m_lSession(session)
{
    CreateUIs(image, showColumnHeader);
    Bind(wxEVT_COMMAND_LISTCTRL_PAINTING, &JPSummaryUI::OnListCtrl, this);
    Bind(wxEVT_LEFT_DCLICK, &JPSummaryUI::OnDClick, this);
    Bind(wxEVT_MOTION, &JPSummaryUI::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &JPSummaryUI::OnLButtonDown, this);
    Bind(wxEVT_LEFT_UP, &JPSummaryUI::OnLButtonUp, this);
}

JPSummaryUI::~JPSummaryUI()
{
    // The list goes with the window tree after this; it must not draw with our images.
    if (m_pListCtrl != nullptr)
        m_pListCtrl->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    if (m_bSizingCursor)
        wxSetCursor(wxNullCursor);
}

void JPSummaryUI::CreateUIs(int image, bool showColumnHeader)
{
    if (image != -1) {
        m_pImageList = std::make_unique<wxImageList>(ImageSidePx, ImageSidePx, /*mask=*/true);
        wxBitmap bitmap = GetGlobalData()->GetCommonBitmap(image);
        // The image list takes only images of its own size, so any other bitmap is scaled to it
        // first.
        if (bitmap.IsOk() && bitmap.GetSize() != wxSize(ImageSidePx, ImageSidePx))
            bitmap = wxBitmap(
                bitmap.ConvertToImage().Rescale(ImageSidePx, ImageSidePx, wxIMAGE_QUALITY_HIGH));
        if (bitmap.IsOk())
            m_pImageList->Add(bitmap);
    }

    m_pHeaderCtrl =
        new CNVerticalHeaderCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, HeaderStyle);
    m_pHeaderCtrl->SetSubHeaderFont(HeaderFont(wxFONTWEIGHT_NORMAL));
    m_pHeaderCtrl->m_headerFont = HeaderFont(wxFONTWEIGHT_BOLD);
    m_pHeaderCtrl->m_lineColour = LineGrey;
    m_pHeaderCtrl->m_headerBackColour = *wxWHITE;

    long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER | wxLC_HRULES | wxLC_VRULES |
                 wxBORDER_NONE;
    // The row offset measured later allows for either case, as it is read from the list itself.
    if (!showColumnHeader)
        style |= wxLC_NO_HEADER;
    m_pListCtrl = new JPSummaryListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    m_pListCtrl->SetBackgroundColour(ListGrey);
    m_pListCtrl->m_notifyPaint = true;
    if (m_pImageList != nullptr)
        m_pListCtrl->SetImageList(m_pImageList.get(), wxIMAGE_LIST_SMALL);
    m_pHeaderCtrl->m_topMargin = m_nYTop;
    m_pHeaderCtrl->m_firstRowY = m_nYTop;
    m_pHeaderCtrl->m_rowHeight = m_nYSpace;
}

// --- Building ---

void JPSummaryUI::AddGroup(const KeyValue& group, const std::vector<KeyValue>& rows,
                           const std::vector<bool>& rerip, const std::vector<int>& arrows,
                           bool open)
{
    AddGroupControls(m_pHeaderCtrl->AddHeader(group, open), rows, rerip, arrows);
}

void JPSummaryUI::AddGroupControls(int group, const std::vector<KeyValue>& rows,
                                   const std::vector<bool>& rerip, const std::vector<int>& arrows)
{
    m_pHeaderCtrl->AddGroupSubHeaders(group, rows, rerip, arrows);
}

void JPSummaryUI::SetGroupWidth(int32_t width)
{
    m_nGroupWidth = SummaryGeometry::GroupWidth(width, m_pHeaderCtrl->GetTotalWidth());
    LayoutParts();
}

void JPSummaryUI::AddSettingHeader(const CStdStr<wchar_t>& name)
{
    m_pListCtrl->InsertColumn(m_pListCtrl->GetColumnCount(), wxString(name), wxLIST_FORMAT_LEFT);
    if (m_bFitColumns) {
        // A new column changes the split although the total width is the same, so the remembered
        // width is dropped to force a new fit.
        m_nFittedWidth = -1;
        LayoutParts();
    }
}

void JPSummaryUI::AddGroupSettings(int group, int column,
                                   const std::vector<CStdStr<wchar_t>>& texts,
                                   const std::vector<bool>& locked)
{
    // Column 0 opens the group in the list by appending its header row, even for a closed group.
    // Groups must therefore arrive in the group column's order, each with column 0 first. Two open
    // groups of 3 and 2 rows take list rows 0 to 3 and 4 to 6, with headers at 0 and 4.
    if (column == 0) {
        const long row = m_pListCtrl->InsertItem(m_pListCtrl->GetItemCount(), wxEmptyString, -1);
        m_pListCtrl->SetItemBackgroundColour(row, *wxWHITE);
    }
    SetGroupSettings(group, column, texts, locked);
}

void JPSummaryUI::SetGroupSettings(int group, int column,
                                   const std::vector<CStdStr<wchar_t>>& texts,
                                   const std::vector<bool>& locked)
{
    // The answer decides whether UpdateGroupUI inserts new list rows for column 0 or writes into
    // those already there.
    const bool replaced = m_pHeaderCtrl->SetGroupSettings(group, column, Wide(texts), locked);
    UpdateGroupUI(group, column, replaced);
}

void JPSummaryUI::SetGroupAllowEdit(int group, int column, const std::vector<bool>& allowed)
{
    m_pHeaderCtrl->SetGroupAllowEdit(group, column, allowed);
}

void JPSummaryUI::SetColumnWidth(int total)
{
    std::vector<int> titles;
    for (int c = 0; c < m_pListCtrl->GetColumnCount(); ++c)
        titles.push_back(
            GetStringSize("W" + m_pListCtrl->GetOriginalColumnText(c) + "W", m_pListCtrl)
                .GetWidth());
    const std::vector<int> widths = SummaryGeometry::ColumnWidths(titles, total);
    for (std::size_t c = 0; c < widths.size(); ++c)
        m_pListCtrl->SetColumnWidth(static_cast<int>(c), widths[c]);
}

void JPSummaryUI::FitColumnsToWidth()
{
    m_bFitColumns = true;
    // Forces one fit now, even if the list's width has not changed since the last one.
    m_nFittedWidth = -1;
    LayoutParts();
}

void JPSummaryUI::InitUIs()
{
    // Both this and MeasureFirstRow read row 0, so the rows should be in the list by now.
    m_pListCtrl->Init();
    MeasureFirstRow();
    m_pHeaderCtrl->m_topMargin = m_nYTop;
    m_pHeaderCtrl->m_firstRowY = m_nYTop;
    m_pHeaderCtrl->m_rowHeight = m_nYSpace;
    m_pHeaderCtrl->SetScrollYPos(0);
    m_pHeaderCtrl->PositionArrows();
}

void JPSummaryUI::MeasureFirstRow()
{
    // Without rows (no job) the first row would start right below the column headers.
    if (m_pListCtrl->GetItemCount() == 0) {
        m_nYTop = m_pListCtrl->GetMainWindow()->GetPosition().y;
        return;
    }
    wxRect first;
    // Without a usable rectangle the previous measures stay in force, which keeps m_nYSpace from
    // becoming zero here.
    if (!m_pListCtrl->GetItemRect(0, first) || first.GetHeight() <= 0)
        return;
    // Row 0's rectangle moves up as the list scrolls; the offset is that of the unscrolled list.
    m_nYSpace = first.GetHeight();
    // With rows 20 high, headings of 24 and three rows scrolled away, row 0 is at -36, and -36 + 3
    // * 20 gives 24 again.
    m_nYTop = first.GetTop() + m_pListCtrl->GetTopItem() * m_nYSpace;
}

// --- Cells in the list ---

int JPSummaryUI::CellImage(bool locked) const
{
    // The image list holds the lock image alone; an unlocked cell shows none.
    return locked && m_pImageList != nullptr ? 0 : -1;
}

void JPSummaryUI::UpdateGroupUI(int group, int column, bool update)
{
    // A closed group has only its header row in the list. Its texts wait in the group column until
    // OnCloseOpenHeader puts them in.
    if (!IsGroupOpen(group))
        return;
    std::vector<std::wstring> texts;
    std::vector<bool> locked;
    m_pHeaderCtrl->GetGroupSettings(group, column, texts, locked);
    // The group's own rows follow directly below its header row.
    const long first = m_pHeaderCtrl->FindGroupEntry(group) + 1;
    const bool insert = column == 0 && !update;
    // Column 0 makes the rows: one per row of the group, so that the list stays in line with
    // the group column even when fewer texts came.
    const std::size_t rows =
        insert ? static_cast<std::size_t>(GetNumberSubHeaders(group)) : texts.size();
    for (std::size_t i = 0; i < rows; ++i) {
        // A row without a text still gets an empty cell when rows are inserted; leaving it out
        // would shift all later groups against the group column.
        const wxString text = i < texts.size() ? wxString(texts[i]) : wxString();
        const int image = CellImage(i < locked.size() && locked[i]);
        const long row = first + static_cast<long>(i);
        if (insert)
            m_pListCtrl->InsertItem(row, text, image);
        else if (row < m_pListCtrl->GetItemCount())
            m_pListCtrl->SetItem(row, column, text, image);
    }
}

void JPSummaryUI::UpdateItemUI(int group, int row, int column)
{
    std::wstring text;
    bool locked = false;
    // Reads the cell back from the group column, so the new value must have been stored there
    // first.
    m_pHeaderCtrl->GetItemSetting(group, row, column, text, locked);
    // With the group's header in list row 4, row 1 of the group is list row 6.
    const long listRow = m_pHeaderCtrl->FindGroupEntry(group) + 1 + row;
    // A cell whose list row or column has not been made yet is skipped.
    if (listRow < m_pListCtrl->GetItemCount() && column < m_pListCtrl->GetColumnCount())
        m_pListCtrl->SetItem(listRow, column, text, CellImage(locked));
}

void JPSummaryUI::DeleteGroupUI(int group)
{
    const long header = m_pHeaderCtrl->FindGroupEntry(group);
    const int rows = GetNumberSubHeaders(group);
    // Each deletion moves the next row up, so the row below the header is deleted time after time.
    // The count comes from the group column and the header row stays.
    for (int i = 0; i < rows && header + 1 < m_pListCtrl->GetItemCount(); ++i)
        m_pListCtrl->DeleteItem(header + 1);
}

// --- Updating ---

void JPSummaryUI::UpdateGroup(int group, const std::vector<KeyValue>& rows,
                              const std::vector<bool>& rerip, const std::vector<int>& arrows)
{
    if (group < 0 || group >= GetGroupCount())
        return;
    // The list rows must go before the group's rows are cleared, because DeleteGroupUI takes their
    // number from there.
    if (IsGroupOpen(group))
        DeleteGroupUI(group);
    CNHeader& header = m_pHeaderCtrl->m_headers[static_cast<std::size_t>(group)];
    // These vectors describe the same rows and are emptied together, so that no old text or flag
    // lands on a new row. The list keeps the header row, so the texts must come back through
    // SetGroupSettings; AddGroupSettings for column 0 would append a second header.
    header.m_subHeaders.clear();
    header.m_settings.clear();
    header.m_settingFlags.clear();
    header.m_arrowTypes.clear();
    header.m_allowEdit.clear();
    header.m_itemFlags.clear();
    AddGroupControls(group, rows, rerip, arrows);
}

bool JPSummaryUI::UpdateSetting(const KeyValue& setting, int column, bool locked)
{
    // The search goes on after a hit, since the same key may stand in several groups.
    bool found = false;
    for (int g = 0; g < GetGroupCount(); ++g) {
        const int row = FindGroupControlEntryKey(setting.key, g);
        if (row < 0)
            continue;
        UpdateSetting(g, row, column, setting.value, locked);
        found = true;
    }
    return found;
}

void JPSummaryUI::UpdateSetting(int group, int row, int column, const CStdStr<wchar_t>& text,
                                bool locked)
{
    // Stored for closed groups too, so that the new text appears once the group is opened.
    m_pHeaderCtrl->SetItemSetting(group, row, column, text, locked);
    if (IsGroupOpen(group))
        UpdateItemUI(group, row, column);
}

bool JPSummaryUI::UpdateControlAllowed(const CStdStr<wchar_t>& key, int column, bool allowed)
{
    bool found = false;
    for (int g = 0; g < GetGroupCount(); ++g) {
        const int row = FindGroupControlEntryKey(key, g);
        if (row < 0)
            continue;
        // Changes the flag in the group column only; the list's marks ask for it when they are
        // next painted.
        m_pHeaderCtrl->UpdateGroupAllowEdit(g, column, row, allowed);
        found = true;
    }
    return found;
}

void JPSummaryUI::SetColumnItem(int column, wxListItem& item)
{
    m_pListCtrl->SetColumn(column, item);
}

void JPSummaryUI::DrawItemArrows()
{
    // GTK draws only while painting: the list's paint draws the arrows.
    m_pListCtrl->GetMainWindow()->Refresh();
}

void JPSummaryUI::Resize()
{
    LayoutParts();
    m_pListCtrl->Refresh();
}

void JPSummaryUI::MakeSectionVisible(int group)
{
    const int row = SummaryGeometry::SectionTargetRow(m_pHeaderCtrl->FindGroupEntry(group),
                                                      GetNumberSubHeaders(group),
                                                      m_pListCtrl->GetCountPerPage());
    // The target row is computed from counts alone, so it is checked against the rows the list
    // really has.
    if (row >= 0 && row < m_pListCtrl->GetItemCount())
        m_pListCtrl->EnsureVisible(row);
}

// --- Questions ---

int JPSummaryUI::GetColumnCount() const
{
    return m_pListCtrl->GetColumnCount();
}

bool JPSummaryUI::IsHeader(int row) const
{
    return row >= 0 && row < m_pListCtrl->GetItemCount() && m_pListCtrl->IsItemHeader(row);
}

bool JPSummaryUI::IsGroupOpen(int group) const
{
    return group >= 0 && group < GetGroupCount() &&
           m_pHeaderCtrl->m_headers[static_cast<std::size_t>(group)].m_open;
}

int JPSummaryUI::GetGroupCount() const
{
    return static_cast<int>(m_pHeaderCtrl->m_headers.size());
}

int JPSummaryUI::GetNumberSubHeaders(int group) const
{
    if (group < 0 || group >= GetGroupCount())
        return 0;
    return m_pHeaderCtrl->m_headers[static_cast<std::size_t>(group)].SubHeaderCount();
}

void JPSummaryUI::GetGroupHeaderIndices(int row, int& group, int& index) const
{
    // Both stay -1 for a row outside the group column, which callers can test for.
    group = -1;
    index = -1;
    if (row < 0 || row >= m_pHeaderCtrl->GetCount())
        return;
    m_pHeaderCtrl->GetGroupHeaderIndices(row, group, index);
}

CStdStr<wchar_t> JPSummaryUI::GetSubHeaderKey(int group, int index) const
{
    // An unknown group has no rows, so this check also covers a bad group index and the access
    // below stays in range.
    if (index < 0 || index >= GetNumberSubHeaders(group))
        return {};
    return m_pHeaderCtrl->m_headers[static_cast<std::size_t>(group)]
        .m_subHeaders[static_cast<std::size_t>(index)]
        .key;
}

int JPSummaryUI::FindControlEntry(const CStdStr<wchar_t>& name, int& group) const
{
    return m_pHeaderCtrl->Rows().FindControlEntry(name, group);
}

int JPSummaryUI::FindGroupControlEntryKey(const CStdStr<wchar_t>& key, int group) const
{
    return m_pHeaderCtrl->Rows().FindGroupControlEntryKey(key, group);
}

void JPSummaryUI::GetItemSetting(int group, int index, int column, CStdStr<wchar_t>& text,
                                 bool& locked) const
{
    std::wstring stored;
    m_pHeaderCtrl->GetItemSetting(group, index, column, stored, locked);
    text = stored;
}

void JPSummaryUI::GetGroupSettings(int group, int column, std::vector<CStdStr<wchar_t>>& texts,
                                   std::vector<bool>& locked) const
{
    std::vector<std::wstring> stored;
    m_pHeaderCtrl->GetGroupSettings(group, column, stored, locked);
    texts.assign(stored.begin(), stored.end());
}

int JPSummaryUI::GetItemArrowType(long row)
{
    return m_pHeaderCtrl->GetItemArrowType(static_cast<int>(row));
}

bool JPSummaryUI::IsAllowedToEdit(long row, int column)
{
    return m_pHeaderCtrl->IsAllowedToEdit(static_cast<int>(row), column);
}

bool JPSummaryUI::IsKeyUsed() const
{
    return m_pHeaderCtrl->IsKeyUsed();
}

int JPSummaryUI::SettingHeaderHitTest(const wxPoint& point, int flags) const
{
    // The result is the list row under the point, or -1. The flags are a copy, so what HitTest
    // writes into them does not reach the caller.
    const long row = m_pListCtrl->HitTest(point, flags);
    return row == wxNOT_FOUND ? -1 : static_cast<int>(row);
}

int JPSummaryUI::GetColumnFromXPos(int x) const
{
    return m_pListCtrl->GetColumnFromXPos(x);
}

void JPSummaryUI::GetCellPos(int row, int column, wxPoint& position) const
{
    m_pListCtrl->GetCellPos(row, column, position);
}

wxPoint JPSummaryUI::SettingHeaderClientToScreen(const wxPoint& point) const
{
    return m_pListCtrl->ClientToScreen(point);
}

// --- JPSummaryPanel ---

void JPSummaryUI::AddGroup(const KeyValue& header, const std::vector<KeyValue>& rows, bool open)
{
    // This shorter form marks no row for rerip and gives every row arrow kind 0, which draws no
    // mark.
    AddGroup(header, rows, std::vector<bool>(rows.size(), false), std::vector<int>(rows.size(), 0),
             open);
}

void JPSummaryUI::AddGroupSettings(int32_t group, int32_t column,
                                   const std::vector<CStdStr<wchar_t>>& values)
{
    // Texts given in this form all count as unlocked.
    AddGroupSettings(static_cast<int>(group), static_cast<int>(column), values,
                     std::vector<bool>(values.size(), false));
}

bool JPSummaryUI::UpdateSetting(const KeyValue& setting, int32_t column)
{
    // Also takes away a lock the cell had before.
    return UpdateSetting(setting, static_cast<int>(column), /*locked=*/false);
}

// --- Layout ---

void JPSummaryUI::LayoutParts()
{
    // Size events can arrive while the window is still being built, before both parts exist.
    if (m_pHeaderCtrl == nullptr || m_pListCtrl == nullptr)
        return;
    const SummaryGeometry::Placement place = SummaryGeometry::Layout(
        GetClientSize(), m_nGroupWidth, m_pHeaderCtrl->GetTotalHeight(), m_nYSpace,
        wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this),
        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), m_bShowColumnHeader);
    m_pHeaderCtrl->SetSize(place.header);
    // The group column gets the fresh offset and row height before PositionArrows is called, as in
    // InitUIs and OnListCtrl.
    MeasureFirstRow();
    m_pHeaderCtrl->m_firstRowY = m_nYTop;
    m_pHeaderCtrl->m_rowHeight = m_nYSpace;
    m_pHeaderCtrl->PositionArrows();
    m_pListCtrl->SetSize(place.list);
    // A negative width leaves the first column alone; only then are the columns fitted, with the
    // width of a vertical scroll bar left free.
    if (place.firstColumnWidth >= 0 && m_pListCtrl->GetColumnCount() > 0)
        m_pListCtrl->SetColumnWidth(0, place.firstColumnWidth);
    else if (m_bFitColumns && m_bShowColumnHeader)
        FitColumns(place.list.GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
}

void JPSummaryUI::FitColumns(int width)
{
    // A list not laid out yet has no width to spread over; a list narrower than one column
    // scrolls rather than squeeze a column out of sight.
    if (width <= 0 || width == m_nFittedWidth || m_pListCtrl->GetColumnCount() == 0)
        return;
    // Remembered so that a layout at the same width leaves the columns as they are. Resetting it
    // to -1 forces a new fit, as no width that gets this far is negative.
    m_nFittedWidth = width;
    SetColumnWidth(std::max(width, SummaryGeometry::MinColumnWidthPx));
}

void JPSummaryUI::OnSize(wxSizeEvent& event)
{
    LayoutParts();
    event.Skip();
}

// --- Events ---

void JPSummaryUI::OnButton(wxCommandEvent& event)
{
    // For events of the group column the id is the index of the group; those of other buttons go
    // to the base class.
    if (event.GetEventObject() != m_pHeaderCtrl) {
        UIBase::OnButton(event);
        return;
    }
    OnCloseOpenHeader(event.GetId());
}

void JPSummaryUI::OnCloseOpenHeader(int group)
{
    if (group < 0 || group >= GetGroupCount())
        return;
    // The flag has already been flipped by now, so it tells the new state: true means the rows are
    // still to be put into the list.
    const bool open = IsGroupOpen(group);
    if (open) {
        // Column 0 must come first, as it inserts the rows that the other columns fill. In another
        // order the texts would be written over the rows of the group below.
        for (int c = 0; c < GetColumnCount(); ++c)
            UpdateGroupUI(group, c, /*update=*/false);
        MakeSectionVisible(group);
    } else {
        DeleteGroupUI(group);
    }
    Resize();
    const CStdStr<wchar_t>& key =
        m_pHeaderCtrl->m_headers[static_cast<std::size_t>(group)].m_header.key;
    // The state is kept by the group's key, so a group without a key is not remembered.
    JPUIConfig* config = GetJPUIConfig(m_lSession);
    if (!key.empty() && config != nullptr)
        config->UpdateSummaryHeaderStatus(key, open);
}

void JPSummaryUI::OnListCtrl(wxCommandEvent& event)
{
    if (event.GetEventObject() != m_pListCtrl)
        return;
    MeasureFirstRow();
    m_pHeaderCtrl->m_firstRowY = m_nYTop;
    // The list scrolls by whole rows, so its top row is the scroll position handed over.
    m_pHeaderCtrl->SetScrollYPos(static_cast<int>(m_pListCtrl->GetTopItem()));
    m_pHeaderCtrl->PositionArrows();
    m_pHeaderCtrl->Refresh();
}

void JPSummaryUI::OnDClick(wxMouseEvent& event)
{
    // Only events passed on by the list count, as their positions are in the list's coordinates,
    // which the row calculation needs.
    if (event.GetEventObject() != m_pListCtrl)
        return;
    // Taking off m_nYTop leaves the distance from the top of the rows area: with an offset of 24,
    // a click at 70 lies 46 pixels into it.
    const int row = SummaryGeometry::RowAt(static_cast<int>(m_pListCtrl->GetTopItem()),
                                           event.GetY() - m_nYTop, m_nYSpace);
    if (!IsHeader(row))
        return;
    // Each group has exactly one header row, so the number of headers above is the group's index.
    // With headers in rows 0 and 4, a double click on row 4 gives group 1.
    int group = 0;
    for (int r = 0; r < row; ++r) {
        if (IsHeader(r))
            ++group;
    }
    // The toggle must come first, because OnCloseOpenHeader acts on the state it finds.
    m_pHeaderCtrl->ToggleHeader(group);
    OnCloseOpenHeader(group);
}

void JPSummaryUI::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    // In an event passed on by the list, 0 is the list's leftmost pixel, the border to the group
    // column.
    const bool onEdge = event.GetX() == 0;
    // The cursor is set only when the state changes, and stays untouched while a drag line is
    // showing.
    if (onEdge == m_bSizingCursor || FindFloater() != nullptr)
        return;
    m_bSizingCursor = onEdge;
    wxSetCursor(onEdge ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
}

void JPSummaryUI::OnLButtonDown(wxMouseEvent& event)
{
    if (event.GetX() == 0 && FindFloater() == nullptr) {
        auto* line =
            new UIFloater(this, UIFLOATER_TRACK, wxDefaultPosition, static_cast<int>(m_nFloaterId));
        // The line may move from 20 to 30 pixels before the right side: in a window 500 wide,
        // between 20 and 470.
        line->CreateUI(wxVERTICAL, GetSize().GetHeight() - m_nYTop,
                       wxSize(DragMinX, GetSize().GetWidth() - DragRightMarginPx));
        // Starts on the present border and below the column headings.
        line->Move(m_pListCtrl->GetPosition().x, m_nYTop);
        return;
    }
    m_pListCtrl->SetFocus();
    // A press that starts no drag is passed on with the list as its object and in the list's
    // coordinates; presses from other windows stop here.
    if (event.GetEventObject() == m_pListCtrl && GetParent() != nullptr)
        GetParent()->GetEventHandler()->ProcessEvent(event);
}

void JPSummaryUI::OnLButtonUp(wxMouseEvent&)
{
    UIFloater* line = FindFloater();
    // A release without a visible drag line ends no drag and changes nothing.
    if (line == nullptr)
        return;
    // The position is read while the line is still in place, before it is hidden and handed over
    // for destruction.
    const int width = SummaryGeometry::DraggedGroupWidth(line->GetPosition().x);
    // The line is still in its own button handler, which called us: it goes at idle time.
    if (line->HasCapture())
        line->ReleaseMouse();
    line->Hide();
    // The line exists until idle time. Without its id it cannot be found in place of the line of a
    // new drag, which uses the same id again.
    line->SetId(wxID_ANY);
    wxTheApp->ScheduleForDestruction(line);
    // The drag bypassed OnMouseMove's bookkeeping, so flag and cursor are reset together;
    // otherwise the next move would compare against an old state.
    m_bSizingCursor = false;
    wxSetCursor(wxNullCursor);
    // Set before Resize, which lays both parts out from this width.
    m_nGroupWidth = width;
    if (JPUIConfig* config = GetJPUIConfig(m_lSession))
        config->m_nSummaryHeaderWidth = width;
    Resize();
}

UIFloater* JPSummaryUI::FindFloater() const
{
    auto* line = dynamic_cast<UIFloater*>(FindWindow(m_nFloaterId));
    // A line that is hidden counts as no drag, and the parent check rules out one that belongs to
    // a window further down.
    return line != nullptr && line->GetParent() == this && line->IsShown() ? line : nullptr;
}
