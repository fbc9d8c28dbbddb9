// CNVerticalHeaderCtrl: construction, the group data, sizes and scrolling.
#include "CNVerticalHeaderCtrl.h"

#include "CNBitmapButton.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int ArrowButtonXPx = 2;
constexpr unsigned char SubHeaderGrey = 140;

template <typename T> bool HasIndex(const std::vector<T>& items, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Callers rely on
    // this, as -1 stands for a group that was not found or for the group's own header row.
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

template <typename T> void EraseAt(std::vector<T>& items, int index)
{
    // An index outside the list is ignored, so lists of different lengths can be trimmed with the
    // same row number.
    if (HasIndex(items, index))
        items.erase(items.begin() + index);
}

} // namespace

CNVerticalHeaderCtrl::CNVerticalHeaderCtrl(wxWindow* parent, int id, const wxPoint& position,
                                           const wxSize& size, int style)
    : wxScrolledWindow(parent, id, position, size, (style & StyleBorder) != 0 ? wxBORDER_SIMPLE : 0,
                       wxPanelNameStr),
      m_headerFont(UIBase::GetUIFont(nullptr)), m_fixedSize(size), m_lineColour(*wxWHITE),
      m_headerBackColour(*wxWHITE), m_subHeaderColour(SubHeaderGrey, SubHeaderGrey, SubHeaderGrey),
      m_style(style)
{
    // Sets the row height and the scroll rate. It reads the style bits through HasStyle, so
    // m_style must be initialised by then.
    SetSubHeaderFont(UIBase::GetUIFont(nullptr));
    if (HasStyle(StyleHScroll) || HasStyle(StyleVScroll)) {
        // The sizer holds a single empty spacer whose size stands for the scrollable content.
        // UpdateScrollBars swaps that spacer for one of the current size, and does nothing in a
        // control built without a scroll style, which has no sizer.
        auto* content = new wxBoxSizer(wxVERTICAL);
        content->Add(0, 0);
        SetSizer(content);
        FitInside();
    }
    BindEvents();
}

CNVerticalHeaderCtrl::~CNVerticalHeaderCtrl() = default;

void CNVerticalHeaderCtrl::BindEvents()
{
    // Button events climb from child to parent, so this one binding serves the arrow buttons of
    // all groups.
    Bind(wxEVT_BUTTON, &CNVerticalHeaderCtrl::OnButton, this);
    Bind(wxEVT_SIZE, &CNVerticalHeaderCtrl::OnSize, this);
    Bind(wxEVT_PAINT, &CNVerticalHeaderCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CNVerticalHeaderCtrl::OnLButtonDown, this);
    Bind(wxEVT_MOTION, &CNVerticalHeaderCtrl::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CNVerticalHeaderCtrl::OnLeaveWindow, this);
    Bind(wxEVT_CHAR, &CNVerticalHeaderCtrl::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &CNVerticalHeaderCtrl::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNVerticalHeaderCtrl::OnKillFocus, this);
}

// The pointer goes into the vector itself, so it holds only until a group is added or the list is
// cleared. Null for an index outside the list.
CNHeader* CNVerticalHeaderCtrl::Group(int group)
{
    return HasIndex(m_headers, group) ? &m_headers[static_cast<std::size_t>(group)] : nullptr;
}

const CNHeader* CNVerticalHeaderCtrl::Group(int group) const
{
    return HasIndex(m_headers, group) ? &m_headers[static_cast<std::size_t>(group)] : nullptr;
}

// --- Building and data ---

int CNVerticalHeaderCtrl::AddHeader(const KeyValue& header, bool open)
{
    constexpr unsigned char grey = CNHeader::ArrowGrey;
    // The button is a child window of this control, and the header keeps a pointer to it for
    // moving and destroying it.
    auto* button = new CNBitmapButton(
        this, wxID_ANY, CNHeader::ArrowRight, wxSize(CNHeader::ArrowSidePx, CNHeader::ArrowSidePx),
        CNHeader::ArrowLength, wxColour(grey, grey, grey), wxNullColour);
    // Only the horizontal place is set here; PositionArrows sets the final one once the group
    // heights are known.
    button->Move(ArrowButtonXPx, button->GetPosition().y);
    button->m_bAcceptsFocus = false;
    button->m_bgColour = *wxWHITE;
    // Growing the vector may move the headers, so pointers and references to them must be fetched
    // again after this call.
    m_headers.emplace_back(header, button, open);
    return static_cast<int>(m_headers.size()) - 1;
}

void CNVerticalHeaderCtrl::AddString(const wxString& groupName, const wxString& name,
                                     const wxString& key)
{
    int group = FindGroup(groupName);
    // A name that is not found creates its group, open and with an empty key. With an empty item
    // name the call does no more than make sure that the group exists.
    if (group < 0)
        group = AddHeader(KeyValue(L"", groupName.ToStdWstring()), /*open=*/true);
    if (name.empty())
        return;
    // Taken after AddHeader, which may have moved the vector's elements.
    CNHeader& header = m_headers[static_cast<std::size_t>(group)];
    header.m_subHeaders.emplace_back(key.ToStdWstring(), name.ToStdWstring());
    // The flags and arrow types run parallel to the sub-headers: entry n of each list describes
    // row n of the group.
    header.m_itemFlags.push_back(false);
    header.m_arrowTypes.push_back(0);
}

bool CNVerticalHeaderCtrl::AddSubHeader(int group, const wxString& key, const wxString& name,
                                        bool itemFlag)
{
    CNHeader* header = Group(group);
    // Nothing is added for a group index outside the list, and false tells the caller so.
    if (header == nullptr)
        return false;
    header->m_subHeaders.emplace_back(key.ToStdWstring(), name.ToStdWstring());
    header->m_itemFlags.push_back(itemFlag);
    return true;
}

void CNVerticalHeaderCtrl::AddGroupSubHeaders(int group, const std::vector<KeyValue>& subHeaders,
                                              const std::vector<bool>& itemFlags,
                                              const std::vector<int>& arrowTypes)
{
    CNHeader* header = Group(group);
    if (header == nullptr)
        return;
    // Replaces the three lists whole instead of adding to them. Their lengths are not compared, so
    // the caller passes one flag and one arrow type for each sub-header. Settings and edit
    // permissions stay as they were.
    header->m_subHeaders = subHeaders;
    header->m_itemFlags = itemFlags;
    header->m_arrowTypes = arrowTypes;
}

bool CNVerticalHeaderCtrl::SetGroupSettings(int group, int subHeader,
                                            const std::vector<std::wstring>& settings,
                                            const std::vector<bool>& flags)
{
    CNHeader* header = Group(group);
    if (header == nullptr)
        return false;
    // True means that the row already had settings, which are replaced. Otherwise they go to the
    // end of the list, whatever the index: with two rows stored, index 5 lands at 2. Rows are
    // therefore filled in order the first time. False is also the answer for an unknown group.
    if (HasIndex(header->m_settings, subHeader)) {
        header->m_settings[static_cast<std::size_t>(subHeader)] = settings;
        // Gives the flag list an entry for each row of settings before it is indexed.
        header->m_settingFlags.resize(header->m_settings.size());
        header->m_settingFlags[static_cast<std::size_t>(subHeader)] = flags;
        return true;
    }
    header->m_settings.push_back(settings);
    header->m_settingFlags.push_back(flags);
    return false;
}

void CNVerticalHeaderCtrl::GetGroupSettings(int group, int subHeader,
                                            std::vector<std::wstring>& settings,
                                            std::vector<bool>& flags) const
{
    const CNHeader* header = Group(group);
    // Nothing is written to the outputs in this case, so the caller gives them their defaults
    // beforehand.
    if (header == nullptr || !HasIndex(header->m_settings, subHeader))
        return;
    settings = header->m_settings[static_cast<std::size_t>(subHeader)];
    if (HasIndex(header->m_settingFlags, subHeader))
        flags = header->m_settingFlags[static_cast<std::size_t>(subHeader)];
}

void CNVerticalHeaderCtrl::SetItemSetting(int group, int column, int subHeader,
                                          const std::wstring& text, bool flag)
{
    CNHeader* header = Group(group);
    if (header == nullptr || !HasIndex(header->m_settings, subHeader))
        return;
    // Settings are stored by row and then by column, the other way round from m_allowEdit.
    std::vector<std::wstring>& texts = header->m_settings[static_cast<std::size_t>(subHeader)];
    if (HasIndex(texts, column))
        texts[static_cast<std::size_t>(column)] = text;
    // The text and the flag are bounds-checked separately, so a row that has texts but no flags
    // still takes the new text.
    if (!HasIndex(header->m_settingFlags, subHeader))
        return;
    std::vector<bool>& flags = header->m_settingFlags[static_cast<std::size_t>(subHeader)];
    if (HasIndex(flags, column))
        flags[static_cast<std::size_t>(column)] = flag;
}

void CNVerticalHeaderCtrl::GetItemSetting(int group, int column, int subHeader, std::wstring& text,
                                          bool& flag) const
{
    const CNHeader* header = Group(group);
    // As in GetGroupSettings, an output with no stored value keeps what the caller put into it.
    if (header == nullptr || !HasIndex(header->m_settings, subHeader))
        return;
    const std::vector<std::wstring>& texts =
        header->m_settings[static_cast<std::size_t>(subHeader)];
    if (HasIndex(texts, column))
        text = texts[static_cast<std::size_t>(column)];
    if (!HasIndex(header->m_settingFlags, subHeader))
        return;
    const std::vector<bool>& flags = header->m_settingFlags[static_cast<std::size_t>(subHeader)];
    if (HasIndex(flags, column))
        flag = flags[static_cast<std::size_t>(column)];
}

void CNVerticalHeaderCtrl::SetGroupAllowEdit(int group, int column,
                                             const std::vector<bool>& allowed)
{
    CNHeader* header = Group(group);
    if (header == nullptr)
        return;
    // The outer list is by column, and each entry holds one permission per row of the group. A
    // column outside the list is appended at the end, so new columns are set in ascending order.
    if (HasIndex(header->m_allowEdit, column))
        header->m_allowEdit[static_cast<std::size_t>(column)] = allowed;
    else
        header->m_allowEdit.push_back(allowed);
}

void CNVerticalHeaderCtrl::UpdateGroupAllowEdit(int group, int column, int subHeader, bool allowed)
{
    CNHeader* header = Group(group);
    // Changes existing entries only; a column or row that SetGroupAllowEdit has not stored is
    // ignored.
    if (header == nullptr || !HasIndex(header->m_allowEdit, column))
        return;
    std::vector<bool>& rows = header->m_allowEdit[static_cast<std::size_t>(column)];
    if (HasIndex(rows, subHeader))
        rows[static_cast<std::size_t>(subHeader)] = allowed;
}

bool CNVerticalHeaderCtrl::IsAllowedToEdit(int row, int column) const
{
    const int group = FindGroupIndex(row);
    const CNHeader* header = Group(group);
    if (header == nullptr || !HasIndex(header->m_allowEdit, column))
        return false;
    const std::vector<bool>& rows = header->m_allowEdit[static_cast<std::size_t>(column)];
    // With the group's header at row 4, row 6 gives 6 - 4 - 1 = 1, its second sub-header. The
    // header row gives -1, which HasIndex rejects, so a header is never editable.
    const int subHeader = row - FindGroupEntry(group) - 1;
    return HasIndex(rows, subHeader) && rows[static_cast<std::size_t>(subHeader)];
}

int CNVerticalHeaderCtrl::GetItemArrowType(int row) const
{
    const int group = FindGroupIndex(row);
    const CNHeader* header = Group(group);
    if (header == nullptr)
        return 0;
    const int subHeader = row - FindGroupEntry(group) - 1;
    // The list may be shorter than the group's rows, since AddSubHeader stores no arrow type; 0 is
    // the answer for a row without an entry.
    return HasIndex(header->m_arrowTypes, subHeader)
               ? header->m_arrowTypes[static_cast<std::size_t>(subHeader)]
               : 0;
}

void CNVerticalHeaderCtrl::Clear()
{
    // The buttons are destroyed while the headers still hold the pointers to them. The scroll
    // range is not updated and no repaint is requested here.
    for (CNHeader& header : m_headers) {
        if (header.m_button != nullptr)
            header.m_button->Destroy();
    }
    m_headers.clear();
}

void CNVerticalHeaderCtrl::RemoveSubHeader(CNHeader& header, int subHeader)
{
    EraseAt(header.m_subHeaders, subHeader);
    EraseAt(header.m_itemFlags, subHeader);
    // The per-row lists stay aligned with the rows that remain.
    EraseAt(header.m_arrowTypes, subHeader);
    EraseAt(header.m_settings, subHeader);
    EraseAt(header.m_settingFlags, subHeader);
    // Permissions are kept by column, so the row is taken out of each column's list, whereas the
    // settings above lose one outer entry.
    for (std::vector<bool>& column : header.m_allowEdit)
        EraseAt(column, subHeader);
}

void CNVerticalHeaderCtrl::Delete(const wxArrayInt& fullRows)
{
    // Every row is located before any is removed, and removed from the last place to the
    // first, so that the input's order and repeats do not matter.
    std::vector<HeaderRowPlace> places;
    const VerticalHeaderRows rows = Rows();
    for (int fullRow : fullRows) {
        const std::optional<HeaderRowPlace> place = rows.LocateFullRow(fullRow);
        // Header rows have a negative sub-header and are passed over, so a group stays even when
        // its last row is deleted.
        if (place && place->subHeader >= 0)
            places.push_back(*place);
    }
    // With sub-headers 1 and 3 of a group to go, 3 goes first and 1 keeps its place. The other way
    // round, the old 3 would have moved to 2 and the wrong row would go.
    std::sort(places.begin(), places.end(), [](const HeaderRowPlace& a, const HeaderRowPlace& b) {
        return a.group != b.group ? a.group > b.group : a.subHeader > b.subHeader;
    });
    // Works only on sorted places, where repeats are neighbours. A place left in twice would also
    // remove the row that moved up into it.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (const HeaderRowPlace& place : places)
        RemoveSubHeader(m_headers[static_cast<std::size_t>(place.group)], place.subHeader);
    UpdateScrollBars(m_style);
    // The anchor row may be gone or have moved, so it is dropped.
    m_anchor = -1;
    Refresh();
}

bool CNVerticalHeaderCtrl::IsKeyUsed() const
{
    // Only the first sub-header of the first group is looked at and stands for the whole control.
    // The order of the tests keeps front() away from empty lists.
    return !m_headers.empty() && !m_headers.front().m_subHeaders.empty() &&
           !m_headers.front().m_subHeaders.front().key.empty();
}

// --- Layout and scrolling ---

void CNVerticalHeaderCtrl::SetSubHeaderFont(const wxFont& font)
{
    SetFont(font);
    const int height = UIBase::GetUICharHeight(this);
    // An unchanged row height leaves the scroll rate and the scroll position alone.
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    // One scroll unit is one row, which is why GetTopIndex can return the view start as a row
    // number. A rate of 0 turns scrolling off in that direction.
    SetScrollRate(HasStyle(StyleHScroll) ? height : 0, HasStyle(StyleVScroll) ? height : 0);
    Scroll(0, 0);
}

void CNVerticalHeaderCtrl::SetScrollYPos(int row)
{
    // Row 3 at 16 pixels a row gives 48. This offset is what PositionArrows subtracts; the
    // window's own scroll position is not moved here.
    const int scrollY = row * m_rowHeight;
    if (scrollY == m_scrollY)
        return;
    m_scrollY = scrollY;
    Refresh();
}

int CNVerticalHeaderCtrl::GetTopIndex() const
{
    return GetViewStart().y;
}

int CNVerticalHeaderCtrl::GetSelIndex(int y) const
{
    // With row 5 on top and rows 16 high, y = 40 gives 5 + 2 = 7. The result is not limited to the
    // existing rows, so the caller checks it.
    return GetTopIndex() + (m_rowHeight > 0 ? y / m_rowHeight : 0);
}

// Counts whole rows only: 100 pixels at 16 a row give 6.
int CNVerticalHeaderCtrl::GetCountPerPage() const
{
    // The client area is what shows: it leaves out the border and any scroll bar that takes
    // room (GTK's overlay scroll bars take none).
    return m_rowHeight > 0 ? GetClientSize().GetHeight() / m_rowHeight : 0;
}

int CNVerticalHeaderCtrl::GetTotalWidth() const
{
    if (m_headers.empty())
        return 0;
    // A client DC needs a non-const window even though it is used here only to measure text.
    auto* self = const_cast<CNVerticalHeaderCtrl*>(this);
    wxClientDC headerDC(self);
    headerDC.SetFont(m_headerFont);
    m_headerWidths.UseFont(m_headerFont);
    wxClientDC subHeaderDC(self);
    subHeaderDC.SetFont(GetFont());
    m_subHeaderWidths.UseFont(GetFont());
    // The first group's button stands for all of them, since AddHeader makes each with the same
    // size.
    const wxSize button = m_headers.front().m_button != nullptr
                              ? m_headers.front().m_button->GetSize()
                              : wxSize(CNHeader::ArrowSidePx, CNHeader::ArrowSidePx);
    return Rows().GetTotalWidth(
        [&](const wxString& text) { return m_headerWidths.Width(headerDC, text); },
        [&](const wxString& text) { return m_subHeaderWidths.Width(subHeaderDC, text); }, button);
}

void CNVerticalHeaderCtrl::UpdateScrollBars(int styleBits)
{
    wxSizer* content = GetSizer();
    if (content == nullptr)
        return;
    // A direction that scrolls takes the size of the content, the other the size given at
    // construction. A default size of -1 is raised to 0 below.
    const int width = (styleBits & StyleHScroll) != 0 ? GetTotalWidth() : m_fixedSize.GetWidth();
    const int height = (styleBits & StyleVScroll) != 0 ? GetTotalHeight() : m_fixedSize.GetHeight();
    // The old spacer is removed before the new one is added; otherwise the sizer would add up both
    // heights.
    if (content->GetItemCount() > 0)
        content->Remove(static_cast<int>(content->GetItemCount()) - 1);
    content->Add(std::max(width, 0), std::max(height, 0));
    FitInside();
}

void CNVerticalHeaderCtrl::PositionArrows()
{
    // With the first row at 0, a scroll offset of 48 and a first group 64 high, the first arrow is
    // placed from -48 and the second from 16. The height is added for a group without a button
    // too, so the later arrows stay in line.
    int y = m_firstRowY - m_scrollY;
    for (std::size_t g = 0; g < m_headers.size(); ++g) {
        CNBitmapButton* button = m_headers[g].m_button;
        if (button != nullptr)
            button->Move(
                VerticalHeaderRows::ArrowPosition(y, button->GetSize().GetWidth(), m_topMargin));
        y += GetGroupHeight(static_cast<int>(g));
    }
}

void CNVerticalHeaderCtrl::OnSize(wxSizeEvent& event)
{
    const wxSize now = GetSize();
    const wxSize kept(
        m_fixedSize.GetWidth() == wxDefaultCoord ? now.GetWidth() : m_fixedSize.GetWidth(),
        m_fixedSize.GetHeight() == wxDefaultCoord ? now.GetHeight() : m_fixedSize.GetHeight());
    // Holds each dimension that was given at construction: a fixed size of 200 by -1 turns 250 by
    // 300 into 200 by 300. SetSize may raise another size event, but by then the sizes agree and
    // the handler does not call it again.
    if (kept != now)
        SetSize(kept);
    event.Skip();
}
