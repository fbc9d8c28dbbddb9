// The grid's structure: groups, layout, virtual size, visible range, requests, the loader's
// stores and keyboard scrolling. Painting is in UIBitmapsPaint.cpp.
#include "UIBitmaps.h"

#include "BitmapInfo.h"
#include "LayoutInfo.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

namespace {

constexpr int DefaultSpacing = 20;
// Titles are few per view; the bound only keeps a view whose titles keep changing small.
constexpr std::size_t MaxKeptTitles = 4096;

} // namespace

UIBitmaps::UIBitmaps(wxWindow* parent, BitmapInfo* items, int id, int orientation,
                     const wxPoint& pos, const wxSize& size)
    : wxScrolled<wxPanel>(parent, id, pos, size, wxBORDER_SIMPLE), m_pBitmapInfo(items)
{
    m_drawInfo.m_font = GetFont();
    SetScrollRate(ScrollUnitPixels, ScrollUnitPixels);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    m_pLayout = std::make_unique<LayoutInfo>(orientation, LayoutInfo::NormalView,
                                             wxSize(DefaultSpacing, DefaultSpacing));
    // During construction GetGroupStarts can only be the version in this class, which adds no
    // starts, so the view begins as one open group over all items. A derived class with its own
    // starts has to call CreateGroups again once it is built.
    CreateGroups(/*open=*/true);
    Bind(wxEVT_PAINT, &UIBitmaps::OnPaint, this);
    Bind(wxEVT_SIZE, &UIBitmaps::OnSize, this);
    Bind(wxEVT_CHAR, &UIBitmaps::OnCharEvent, this);
}

UIBitmaps::~UIBitmaps() = default;

bool UIBitmaps::IsVertical() const
{
    return m_pLayout->m_iOrient == LayoutInfo::Vertical;
}

void UIBitmaps::Reset(bool open)
{
    ResetGroups(open);
    UpdateRowHeight();
    // Without a client width there is nothing to lay out against; UpdateUISize does the layout
    // when a size arrives.
    if (m_uiInfo.m_szClient.x < 1)
        return;
    // The reset groups need a repaint even when the size, scroll offsets and visible range came
    // out the same.
    if (!UpdateView(/*relayout=*/true))
        Refresh(/*eraseBackground=*/true);
}

wxBitmap UIBitmaps::GetBitmap(int index, bool)
{
    return m_pBitmapInfo->GetBitmap(index);
}

wxBitmap UIBitmaps::GetSelectedBitmap(int, const wxBitmap& bitmap)
{
    return bitmap;
}

wxString UIBitmaps::GetBitmapTitle(int index)
{
    return wxString::Format("%d", index + 1);
}

wxString UIBitmaps::GetBitmapMediaName(int)
{
    return wxString();
}

int UIBitmaps::GetXOff(int, int)
{
    return 0;
}

bool UIBitmaps::IsBitmapSelected(int)
{
    return false;
}

bool UIBitmaps::PauseRequest()
{
    return false;
}

void UIBitmaps::ResumeRequest() {}

bool UIBitmaps::RequestBitmaps(const wxArrayInt&, const wxArrayInt&, bool)
{
    return false;
}

bool UIBitmaps::GetDuplex() const
{
    return false;
}

void UIBitmaps::RefreshGroupHeaders() {}

wxBitmap UIBitmaps::GetBitmapFromGroup(int index)
{
    return GetBitmap(index, false);
}

bool UIBitmaps::IsGroupStart(int)
{
    return false;
}

void UIBitmaps::GetGroupStarts(std::vector<int>&) {}

void UIBitmaps::GetSheetInfo(std::vector<SheetInfo>&) {}

void UIBitmaps::SetView(int view)
{
    m_pLayout->m_iView = view;
    UpdateSheetInfo();
}

void UIBitmaps::DrawGroupHeaders(wxDC&, const wxSize&) {}

void UIBitmaps::DrawMediaName(wxDC&, const wxString&, const wxPoint&, int, int) {}

void UIBitmaps::DrawBackground(wxDC&, const wxPoint&) {}

wxColour UIBitmaps::GetRowBackgroundColor(int)
{
    return GetBackgroundColour();
}

// Turns a key into a pixel distance along the layout's axis, so up and left both step back
// whichever way the view runs. End and Home pass the target minus the current offset, because
// ScrollDir adds that offset again.
void UIBitmaps::OnChar(wxKeyEvent& event)
{
    const bool vertical = IsVertical();
    const int orientation = vertical ? wxVERTICAL : wxHORIZONTAL;
    const int page = vertical ? m_uiInfo.m_szClient.y : m_uiInfo.m_szClient.x;
    const int offset = vertical ? m_uiInfo.m_iScrollY : m_uiInfo.m_iScrollX;
    const auto along = [vertical](int delta) {
        return vertical ? wxSize(0, delta) : wxSize(delta, 0);
    };
    switch (event.GetKeyCode()) {
    case WXK_PAGEUP:
        Scroll(along(-page));
        break;
    case WXK_PAGEDOWN:
        Scroll(along(page));
        break;
    case WXK_END:
        Scroll(along(ScrollUnitPixels * GetScrollRange(orientation) - offset));
        break;
    case WXK_HOME:
        Scroll(along(-offset));
        Refresh(/*eraseBackground=*/true);
        break;
    case WXK_LEFT:
    case WXK_UP:
        Scroll(along(-ScrollUnitPixels));
        break;
    case WXK_RIGHT:
    case WXK_DOWN:
        Scroll(along(ScrollUnitPixels));
        break;
    default:
        break;
    }
}

wxSize UIBitmaps::GetBitmapTitleSize(int index, int width)
{
    return GetDrawTitleSize(GetBitmapTitle(index), width);
}

wxSize UIBitmaps::GetBitmapMediaNameSize(int index, int width)
{
    return GetDrawTitleSize(GetBitmapMediaName(index), width);
}

// Stores a loaded bitmap in its group and answers the window area to repaint, empty when the item
// is not visible. A bitmap that is not OK is replaced by the one the item list gives for that
// index.
wxRect UIBitmaps::BitmapCallback(int index, const wxBitmap& bitmap, const SizeInfo&)
{
    const int groupIndex = GetGroupFromIndex(index);
    if (groupIndex < 0)
        return wxRect();
    GroupInfo& group = *m_vGroups[static_cast<std::size_t>(groupIndex)];
    group.SetBitmap(index, bitmap.IsOk() ? bitmap : m_pBitmapInfo->GetBitmap(index));
    if (!group.IsVisible(index))
        return wxRect();
    // The area takes in the text under the bitmap and moves from layout to window coordinates: a
    // top of 500 with a vertical offset of 400 becomes 100.
    wxRect rect = GetBitmapRect(index);
    rect.height += m_uiInfo.m_iTextHeight;
    rect.Offset(-m_uiInfo.m_iScrollX, -m_uiInfo.m_iScrollY);
    return rect;
}

void UIBitmaps::RefreshBitmapRect(const wxRect& rect)
{
    RefreshRect(rect, /*eraseBackground=*/false);
}

void UIBitmaps::UpdateRowHeight()
{
    m_uiInfo.UpdateRowHeight(m_pLayout->m_iVSpace, m_drawInfo.GetTitleHeight(this) + TitleGap);
}

// Brings the view up to date in a fixed order: group sizes, group positions, virtual size, scroll
// offsets, visible range. Later steps read what earlier ones stored. True means a full repaint was
// asked for or an update is already in progress. Without a relayout the total height can still
// change, as when a group opens or closes.
bool UIBitmaps::UpdateView(bool relayout)
{
    if (m_bUpdating)
        return true;
    const int width = m_pLayout->m_iWidth;
    const int height = m_pLayout->m_iHeight;
    if (relayout)
        LayoutBitmaps();
    UpdateLayoutInfo();
    bool changed = false;
    if (m_pLayout->m_iWidth != width || m_pLayout->m_iHeight != height) {
        m_drawInfo.m_iStartIndex = 0;
        m_drawInfo.m_iEndIndex = -1;
        m_drawInfo.m_iFirstGroup = 0;
        m_drawInfo.m_iLastGroup = -1;
        m_drawInfo.m_ptOrigin = wxPoint(-1, -1);
        // Fitting the virtual size can show or hide scroll bars and so send a size event, which
        // leads back here through OnSize; the flag ends that nested call at once.
        m_bUpdating = true;
        UpdateSizer();
        m_bUpdating = false;
        changed = true;
    }
    if (UpdateScrolls())
        changed = true;
    if (UpdateDrawInfo(relayout) || changed) {
        Refresh(/*eraseBackground=*/true);
        return true;
    }
    return false;
}

bool UIBitmaps::UpdateUISize(const wxSize& client)
{
    if (client == m_uiInfo.m_szClient)
        return false;
    // Kept even when there are no items yet, so a later Reset finds the client size.
    m_uiInfo.m_szClient = client;
    if (m_pBitmapInfo->m_vSizes.empty())
        return false;
    if (UpdateView(/*relayout=*/true))
        return true;
    RefreshGroupHeaders();
    return true;
}

// Finds the visible items and their groups and renews the bitmap requests when either changed.
// With `force` the requests are renewed for an unchanged range too, but the answer stays false, so
// the caller can tell that nothing moved.
bool UIBitmaps::UpdateDrawInfo(bool force)
{
    const wxSize range = m_drawInfo.GetStartEndIndex(*this, m_uiInfo, IsVertical());
    const int firstGroup = GetGroupFromIndex(range.x);
    const int lastGroup = GetGroupFromIndex(range.y);
    bool changed = range.x != m_drawInfo.m_iStartIndex || range.y != m_drawInfo.m_iEndIndex;
    m_drawInfo.m_iStartIndex = range.x;
    m_drawInfo.m_iEndIndex = range.y;
    if (firstGroup != m_drawInfo.m_iFirstGroup || lastGroup != m_drawInfo.m_iLastGroup) {
        m_drawInfo.m_iFirstGroup = firstGroup;
        m_drawInfo.m_iLastGroup = lastGroup;
        changed = true;
    }
    if (!changed && !force)
        return false;
    UpdateBuffer();
    return changed;
}

bool UIBitmaps::UpdateBuffer()
{
    if (m_drawInfo.m_iFirstGroup < 0)
        return false;
    wxArrayInt shown;
    wxArrayInt buffered;
    for (int g = m_drawInfo.m_iFirstGroup; g <= m_drawInfo.m_iLastGroup; ++g) {
        GroupInfo& group = *m_vGroups[static_cast<std::size_t>(g)];
        group.UpdateBitmaps();
        group.GetRequestedBitmaps(shown, buffered);
    }
    // Comes before the new request lists are handed over; when both lists are empty the pause
    // still happens but no request follows.
    PauseRequest();
    if (shown.empty() && buffered.empty())
        return false;
    // The loader stays paused until the next paint ends.
    RequestBitmaps(shown, buffered, /*reset=*/true);
    return true;
}

bool UIBitmaps::UpdateScrolls()
{
    int unitsX = 0;
    int unitsY = 0;
    GetViewStart(&unitsX, &unitsY);
    const int h = unitsX * ScrollUnitPixels;
    const int v = unitsY * ScrollUnitPixels;
    if (h != m_uiInfo.m_iScrollX) {
        // Runs before the new offsets are stored, so an override still sees the old ones. A purely
        // vertical move leaves the headers alone.
        RefreshGroupHeaders();
        m_uiInfo.m_iScrollX = h;
        m_uiInfo.m_iScrollY = v;
        return true;
    }
    if (v != m_uiInfo.m_iScrollY) {
        m_uiInfo.m_iScrollX = h;
        m_uiInfo.m_iScrollY = v;
        return true;
    }
    return false;
}

void UIBitmaps::UpdateSizer()
{
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr)
        return;
    // One spacer stands for the whole layout. Left in place, the old one would be stacked on the
    // new in this vertical sizer: heights of 900 and 1200 would give 2100.
    if (sizer->GetItemCount() > 0)
        sizer->Remove(0);
    sizer->Add(m_pLayout->m_iWidth, m_pLayout->m_iHeight);
    sizer->FitInside(this);
}

void UIBitmaps::LayoutBitmaps()
{
    m_pLayout->m_iWidth = 0;
    m_pLayout->m_iHeight = 0;
    for (auto& group : m_vGroups)
        group->LayoutUI(*m_pLayout);
}

// Stacks the groups from top to bottom. After an open group of 3 rows and height 300, the next one
// starts at row 3 and y 300. A closed group takes ClosedHeight instead of its own height, yet its
// rows still count.
void UIBitmaps::UpdateLayoutInfo()
{
    int rows = 0;
    int y = 0;
    for (auto& group : m_vGroups) {
        group->m_iFirstRow = rows;
        group->m_iTop = y;
        y += group->m_bOpen ? group->m_iHeight : GroupInfo::ClosedHeight;
        rows += group->m_iRows;
    }
    m_pLayout->m_iHeight = y;
}

void UIBitmaps::UpdateSheetInfo()
{
    if (m_pLayout->m_iView == LayoutInfo::NormalView)
        return;
    std::vector<SheetInfo> sheets;
    GetSheetInfo(sheets);
    m_pLayout->SetSheetInfo(*this, sheets);
}

void UIBitmaps::ResetGroups(bool open)
{
    for (auto& group : m_vGroups)
        group->Reset(open);
}

// Turns start indexes into groups by closing the list with the item count: starts 5 and 12 with 20
// items become 0, 5, 12, 20 and give groups of 5, 7 and 8. Starts must ascend, or a count turns
// negative. With no items the list is 0, 0, which still makes one empty group.
void UIBitmaps::CreateGroups(bool open)
{
    DeleteGroups();
    std::vector<int> starts;
    GetGroupStarts(starts);
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
    starts.push_back(static_cast<int>(m_pBitmapInfo->m_vSizes.size()));
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        m_vGroups.push_back(
            std::make_unique<GroupInfo>(this, starts[i + 1] - starts[i], starts[i], open));
}

// A position outside the list appends. The start indexes stay as they are, so call
// UpdateGroupsStartIndex from the changed position afterwards; the same holds for DeleteGroup.
void UIBitmaps::InsertGroup(std::unique_ptr<GroupInfo> group, int position)
{
    if (position < 0 || position >= static_cast<int>(m_vGroups.size()))
        m_vGroups.push_back(std::move(group));
    else
        m_vGroups.insert(m_vGroups.begin() + position, std::move(group));
}

void UIBitmaps::DeleteGroup(int group)
{
    // The last group is never removed here, so index lookups still have a group to answer with.
    if (m_vGroups.size() < 2 || group < 0 || group >= static_cast<int>(m_vGroups.size()))
        return;
    m_vGroups.erase(m_vGroups.begin() + group);
}

void UIBitmaps::DeleteGroups()
{
    m_vGroups.clear();
}

// Derives a start from the group before it, so the groups ahead of `group` must already be right:
// counts 5, 7 and 8 give starts 0, 5 and 12.
void UIBitmaps::UpdateGroupsStartIndex(int group)
{
    for (int g = std::max(group, 0); g < static_cast<int>(m_vGroups.size()); ++g) {
        const std::size_t at = static_cast<std::size_t>(g);
        m_vGroups[at]->m_iFirst =
            g == 0 ? 0 : m_vGroups[at - 1]->m_iFirst + m_vGroups[at - 1]->m_iCount;
    }
}

// The separate test for the first index lets an empty group match its own start. An index that no
// group holds, such as -1 or one past the end, falls to the last group; -1 comes back just when
// there are no groups.
int UIBitmaps::GetGroupFromIndex(int index) const
{
    for (std::size_t g = 0; g < m_vGroups.size(); ++g) {
        const GroupInfo& group = *m_vGroups[g];
        if (index == group.m_iFirst ||
            (index > group.m_iFirst && index < group.m_iFirst + group.m_iCount))
            return static_cast<int>(g);
    }
    return static_cast<int>(m_vGroups.size()) - 1;
}

int UIBitmaps::GetDrawStartRow(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_vGroups.size()))
        return 0;
    const GroupInfo& info = *m_vGroups[static_cast<std::size_t>(group)];
    // The group's own start row counts from its top, so the rows of the groups before it are
    // added: 2 in a group whose first row is 3 gives 5.
    return info.m_iDrawStartRow + info.m_iFirstRow;
}

wxRect UIBitmaps::GetBitmapRect(int index) const
{
    const int group = GetGroupFromIndex(index);
    if (group < 0)
        return wxRect();
    return m_vGroups[static_cast<std::size_t>(group)]->GetBitmapRect(index);
}

// Shortening needs text measuring, so results are kept by width and full text. The font is not
// part of the key: a DC with another font empties the whole store, as does reaching the size
// limit.
wxString UIBitmaps::GetDrawTitle(wxDC& dc, const wxString& text, int width) const
{
    if (!(m_titlesFont == dc.GetFont()) || m_titles.size() >= MaxKeptTitles) {
        m_titles.clear();
        m_titlesFont = dc.GetFont();
    }
    const auto key = std::make_pair(width, text);
    const auto kept = m_titles.find(key);
    if (kept != m_titles.end())
        return kept->second;
    wxString title = text;
    UIBase::GetDottedText(dc, title, width);
    m_titles.emplace(key, title);
    return title;
}

wxSize UIBitmaps::GetDrawTitleSize(const wxString& text, int width)
{
    wxClientDC dc(this);
    // Must be set before measuring: the kept titles depend on the DC's font, and switching between
    // fonts would empty them again and again.
    dc.SetFont(m_drawInfo.m_font);
    return dc.GetTextExtent(GetDrawTitle(dc, text, width));
}

void UIBitmaps::Scroll(const wxSize& delta)
{
    ScrollDir(delta.y, m_uiInfo.m_iScrollY, wxVERTICAL);
    ScrollDir(delta.x, m_uiInfo.m_iScrollX, wxHORIZONTAL);
}

// Scrolls by sending the window a thumb-track event with an absolute position in scroll units, so
// it takes the same path as a dragged scroll bar. With units of 10 pixels, offset 200 and delta 50
// give position 25; a remainder below one unit is dropped.
void UIBitmaps::ScrollDir(int delta, int current, int orientation)
{
    if (delta == 0)
        return;
    wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBTRACK, (current + delta) / ScrollUnitPixels,
                           orientation);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void UIBitmaps::OnSize(wxSizeEvent& event)
{
    // Lets the scrolled window's own size handling run as well. The client size is used rather
    // than the event's, since it leaves out borders and scroll bars.
    event.Skip();
    UpdateUISize(GetClientSize());
}
