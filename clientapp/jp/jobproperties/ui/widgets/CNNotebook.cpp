// CNNotebook: pages, geometry, scrolling, input and events.
#include "CNNotebook.h"

#include "CNNotebookEvent.h"
#include "CNNotebookImages.h"
#include "CNNotebookSpinBtn.h"
#include "FindAccelIndex.h"
#include "KeyboardFocusPassing.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>

#include <algorithm>

namespace {

// Thickness of the tab strip for a type that has no image for the selected tab.
constexpr int IconTabHeightPx = 52;
constexpr int IconGapPx = 3;     // between a type-1 tab's icon and its label
constexpr int SideIconGapPx = 5; // between the icon and the label of the other types
// Added once to the width of a document tab, on top of its padding.
constexpr int DocumentExtraPx = 10;

// Space on each side of a tab's content, so CalcTabSize counts it twice: a document tab becomes 2
// * 10 + 10 = 30 pixels wider and 2 * 4 = 8 higher than its content.
wxSize PaddingOf(T_CNNotebookType type)
{
    switch (type) {
    case CNNotebookImageTabs:
        return wxSize(30, 0);
    case CNNotebookDocumentTabs:
        return wxSize(10, 4);
    default:
        return wxSize(6, 0);
    }
}

} // namespace

bool CNNotebook::Create(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                        T_CNNotebookType type, const wxString& name)
{
    // Set before Init, which loads the images and the strip thickness by type.
    m_nType = type;
    m_szPadding = PaddingOf(type);
    if (!wxBookCtrlBase::Create(parent, id, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, name))
        return false;
    Init();
    SetInitialSize(size);

    Bind(wxEVT_KEY_DOWN, &CNNotebook::OnChar, this);
    // Inside this loop `type` is a mouse event type and hides the parameter of the same name.
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
          wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK,
          wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &CNNotebook::OnMouse, this);
    Bind(wxEVT_SET_FOCUS, &CNNotebook::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNNotebook::OnKillFocus, this);
    Bind(wxEVT_PAINT, &CNNotebook::OnPaint, this);
    Bind(wxEVT_SIZE, &CNNotebook::OnSize, this);
    // The notebook takes the focus for its tabs: keyboard moves still reach the page's controls.
    PassKeyboardFocusToChildren(*this);
    return true;
}

// Puts the tab lists, the selection and the scroll state back to those of a notebook without
// pages. It leaves m_pages alone, so it may run only when there are no pages; otherwise the lists
// would no longer match them.
void CNNotebook::Init()
{
    m_arrTexts.clear();
    m_arrTabWidths.clear();
    m_arrImages.clear();
    m_arrHotKeys.clear();
    m_nSelection = m_nFocusTab = m_nHotTab = -1;
    m_nScrollOffset = 0;
    m_nFirstVisible = m_nEndVisible = m_nLastVisible = 0;
    m_nFixedTabWidth = 0;
    m_bHasFocus = false;
    LoadTypeImages();
}

void CNNotebook::LoadTypeImages()
{
    m_imgStrip = NotebookStripImage(m_nType);
    m_imgSelected = NotebookSelectedImage(m_nType);
    // Also undoes any growth of the strip caused by earlier tabs, since InsertPage and ResizeTab
    // only ever raise this value.
    m_nTabHeight = m_imgSelected.IsOk() ? m_imgSelected.GetHeight() : IconTabHeightPx;
}

// --- Pages ---

bool CNNotebook::InsertPage(size_t n, wxWindow* page, const wxString& label, bool select, int image)
{
    // n equal to the page count is valid and appends the page.
    if (n > GetPageCount() || page == nullptr)
        return false;
    wxString text;
    FindAccelIndex(label, &text);
    m_pages.insert(m_pages.begin() + n, page);
    m_arrTexts.Insert(text, n);
    m_arrImages.Insert(image, n);
    // Zero means that the tab has no hot key; ProcessHotKey passes over it.
    m_arrHotKeys.Insert(0, n);
    // CalcTabSize reads the text and image of tab n, so both must be in their lists by now; the
    // measured length goes in last.
    const wxSize tab = CalcTabSize(n);
    m_nTabHeight = std::max(m_nTabHeight, tab.GetHeight());
    if (HasFlag(wxNB_FIXEDWIDTH))
        m_nFixedTabWidth = std::max(m_nFixedTabWidth, tab.GetWidth());
    m_arrTabWidths.Insert(tab.GetWidth(), n);
    // The selected page keeps its selection when a page goes in before it.
    if (m_nSelection != -1 && static_cast<int>(n) <= m_nSelection)
        ++m_nSelection;
    // The selection was moved up first on purpose: with page 2 selected and a new page inserted at
    // 2, an unmoved selection would equal n and SetSelection would return without showing the new
    // page.
    if (select)
        SetSelection(n);
    else
        page->Hide();
    return true;
}

// Takes page n out of m_pages and its entries out of the four parallel lists, then hands the
// window back without destroying it. The selection moves to a neighbour when the selected page
// goes.
wxWindow* CNNotebook::DoRemovePage(size_t n)
{
    if (n >= GetPageCount())
        return nullptr;
    wxWindow* page = m_pages[n];
    m_pages.erase(m_pages.begin() + n);
    m_arrTexts.RemoveAt(n);
    m_arrImages.RemoveAt(n);
    m_arrHotKeys.RemoveAt(n);
    m_arrTabWidths.RemoveAt(n);
    const size_t count = GetPageCount();
    // The hot tab may have been the last one; an index past the end must not stay behind.
    if (m_nHotTab >= static_cast<int>(count))
        m_nHotTab = -1;
    // With tab 4 first in view and only 4 pages left, the first visible tab becomes 3. The offset
    // is then summed again, because it must equal the length of the tabs before the first visible
    // one.
    m_nFirstVisible = std::min<unsigned>(m_nFirstVisible, count > 0 ? count - 1 : 0);
    m_nScrollOffset = LengthBefore(m_nFirstVisible);
    UpdateSpinBtn();
    const int removed = static_cast<int>(n);
    if (count == 0) {
        m_nSelection = -1;
    } else if (removed == m_nSelection) {
        // Cleared first because the next page now has the removed page's index: SetSelection would
        // take it for already selected and return, leaving it hidden.
        m_nSelection = -1;
        // The page that moved into the gap is selected, or the new last page when the last one was
        // removed: taking page 2 out of 3 selects page 1.
        SetSelection(n < count ? n : n - 1);
    } else if (removed < m_nSelection) {
        // The same page stays selected; only its index drops by one.
        --m_nSelection;
    }
    Relayout();
    return page;
}

bool CNNotebook::DeleteAllPages()
{
    InvalidateBestSize();
    // The base deletes the page windows first; Init may then reset the lists, and UpdateSpinBtn
    // hides the arrows because no page is left.
    wxBookCtrlBase::DeleteAllPages();
    Init();
    UpdateSpinBtn();
    Relayout();
    return true;
}

bool CNNotebook::SetPageText(size_t n, const wxString& label)
{
    if (n >= GetPageCount())
        return false;
    wxString text;
    FindAccelIndex(label, &text);
    if (text == m_arrTexts[n])
        return true;
    m_arrTexts[n] = text;
    // Tabs of fixed width keep their length whatever the text, so a redraw is enough; otherwise
    // the tab is measured again and the tabs after it move.
    if (HasFlag(wxNB_FIXEDWIDTH))
        RefreshTab(n);
    else
        ResizeTab(n);
    return true;
}

wxString CNNotebook::GetPageText(size_t n) const
{
    return n < GetPageCount() ? m_arrTexts[n] : wxString();
}

int CNNotebook::GetPageImage(size_t n) const
{
    return n < GetPageCount() ? m_arrImages[n] : NO_IMAGE;
}

bool CNNotebook::SetPageImage(size_t n, int image)
{
    if (n >= GetPageCount() || !HasImages() || image >= GetImageCount())
        return false;
    const int old = m_arrImages[n];
    if (old == image)
        return true;
    m_arrImages[n] = image;
    if (old == NO_IMAGE || image == NO_IMAGE)
        RefreshAllTabs();
    else
        RefreshTab(n);
    return true;
}

void CNNotebook::SetHotKey(size_t n, int keyCode)
{
    if (n < GetPageCount())
        m_arrHotKeys[n] = keyCode;
}

bool CNNotebook::ProcessHotKey(int keyCode)
{
    for (size_t n = 0; n < m_arrHotKeys.size(); ++n) {
        // When two tabs share a key, the first one wins.
        if (m_arrHotKeys[n] != 0 && m_arrHotKeys[n] == keyCode) {
            SetSelection(n);
            SetFocus();
            return true;
        }
    }
    return false;
}

// --- Selection ---

int CNNotebook::SetSelection(size_t n)
{
    // Tested before the range on purpose: a count of 0 minus 1, as the End key passes for an empty
    // notebook, becomes -1 here, equals the empty selection and returns quietly.
    if (static_cast<int>(n) == m_nSelection)
        return m_nSelection;
    if (n >= GetPageCount())
        return wxNOT_FOUND;
    const int old = m_nSelection;
    // Handlers of this event still find the old page selected; ShowPage runs later, from
    // SelectPage, and only when PAGE_CHANGING was allowed.
    SendPageEvent(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, static_cast<int>(n), old, nullptr);
    SelectPage(n, /*force=*/false);
    return old;
}

// Shows page n without sending any page event, so no handler can refuse it.
int CNNotebook::ChangeSelection(size_t n)
{
    if (n >= GetPageCount())
        return wxNOT_FOUND;
    const int old = m_nSelection;
    if (static_cast<int>(n) != old)
        ShowPage(n);
    return old;
}

// Asks by PAGE_CHANGING whether page n may be shown and shows it if so. With `force` the page
// already selected is asked for and shown again too. Returns the earlier selection even when a
// handler refused.
int CNNotebook::SelectPage(size_t n, bool force)
{
    if (n >= GetPageCount())
        return wxNOT_FOUND;
    const int old = m_nSelection;
    if (static_cast<int>(n) == old && !force)
        return old;
    bool allowed = true;
    SendPageEvent(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, static_cast<int>(n), old, &allowed);
    if (allowed)
        ShowPage(n);
    return old;
}

void CNNotebook::ShowPage(size_t n)
{
    const int old = m_nSelection;
    m_nSelection = static_cast<int>(n);
    m_nFocusTab = m_nSelection;
    // The old index is tested against the page count because pages may have been removed since it
    // was set.
    if (old != -1 && static_cast<size_t>(old) < GetPageCount()) {
        RefreshTab(old);
        m_pages[old]->Hide();
    }
    // Sized before it is shown, so that the page does not appear for a moment at an outdated size.
    m_pages[n]->SetSize(GetPagePart());
    m_pages[n]->Show();
    RefreshTab(n);
}

void CNNotebook::SendPageEvent(wxEventType type, int selection, int oldSelection, bool* allowed)
{
    CNNotebookEvent event(type, GetId(), selection, oldSelection);
    event.SetEventObject(this);
    // ProcessEvent runs the handlers before it returns, so their answer can be read right after
    // it.
    GetEventHandler()->ProcessEvent(event);
    if (allowed != nullptr)
        *allowed = event.IsAllowed();
}

// --- Geometry ---

bool CNNotebook::IsVertical() const
{
    const int side = GetTabOrientation();
    return side == wxLEFT || side == wxRIGHT;
}

// When several side flags are set, bottom wins over right and right over left; with none the tabs
// are on top.
int CNNotebook::GetTabOrientation() const
{
    if (HasFlag(wxNB_BOTTOM))
        return wxBOTTOM;
    if (HasFlag(wxNB_RIGHT))
        return wxRIGHT;
    if (HasFlag(wxNB_LEFT))
        return wxLEFT;
    return wxTOP;
}

// m_nTabHeight is the strip's thickness: its height for tabs at the top or bottom, its width for
// tabs at the left or right. Without pages there is no strip and the rectangle is empty.
wxRect CNNotebook::GetAllTabsRect() const
{
    if (GetPageCount() == 0)
        return wxRect();
    const wxSize client = GetClientSize();
    switch (GetTabOrientation()) {
    case wxBOTTOM:
        return wxRect(0, client.GetHeight() - m_nTabHeight, client.GetWidth(), m_nTabHeight);
    case wxLEFT:
        return wxRect(0, 0, m_nTabHeight, client.GetHeight());
    case wxRIGHT:
        return wxRect(client.GetWidth() - m_nTabHeight, 0, m_nTabHeight, client.GetHeight());
    default:
        return wxRect(0, 0, client.GetWidth(), m_nTabHeight);
    }
}

// What the strip leaves of the client area: a 400 x 300 client with a strip of 52 at the top gives
// a page of 400 x 248, starting 52 pixels down.
wxRect CNNotebook::GetPagePart() const
{
    wxRect page(GetClientAreaOrigin(), GetClientSize());
    const wxRect tabs = GetAllTabsRect();
    if (tabs.IsEmpty())
        return page;
    switch (GetTabOrientation()) {
    case wxBOTTOM:
        page.height -= tabs.height;
        break;
    case wxLEFT:
        page.x += tabs.width;
        page.width -= tabs.width;
        break;
    case wxRIGHT:
        page.width -= tabs.width;
        break;
    default:
        page.y += tabs.height;
        page.height -= tabs.height;
        break;
    }
    return page;
}

// Length of a tab along the strip, which is its height when the strip is vertical. Without the
// fixed width flag n must be an existing page, as it indexes the list directly.
int CNNotebook::TabLength(size_t n) const
{
    return HasFlag(wxNB_FIXEDWIDTH) ? m_nFixedTabWidth : m_arrTabWidths[n];
}

// Also takes n equal to the page count, which gives the length of the whole strip.
int CNNotebook::LengthBefore(size_t n) const
{
    int length = 0;
    for (size_t i = 0; i < n && i < GetPageCount(); ++i)
        length += TabLength(i);
    return length;
}

void CNNotebook::GetTabSize(size_t n, int* width, int* height) const
{
    const int length = n < GetPageCount() ? TabLength(n) : 0;
    *width = IsVertical() ? m_nTabHeight : length;
    *height = IsVertical() ? length : m_nTabHeight;
}

wxRect CNNotebook::GetTabRect(size_t n) const
{
    if (n >= GetPageCount())
        return wxRect();
    wxRect rect = GetAllTabsRect();
    // Tabs scrolled out before the first visible one get a negative place: with tabs 80 long and
    // an offset of 160, tab 3 starts at 240 - 160 = 80 and tab 1 at -80.
    const int along = LengthBefore(n) - m_nScrollOffset;
    int width = 0;
    int height = 0;
    GetTabSize(n, &width, &height);
    if (IsVertical())
        rect.y += along;
    else
        rect.x += along;
    rect.SetSize(wxSize(width, height));
    return rect;
}

wxSize CNNotebook::CalcTabSize(size_t n) const
{
    if (n >= GetPageCount())
        return wxSize(0, 0);
    // A device context wants a window it may change; measuring leaves the notebook as it is.
    wxClientDC dc(const_cast<CNNotebook*>(this));
    dc.SetFont(GetFont());
    wxSize size = dc.GetTextExtent(m_arrTexts[n]);
    if (HasTabImage(n)) {
        const wxSize icon = GetImageLogicalSize(this, m_arrImages[n]);
        const int iconWidth = icon.GetWidth();
        const int iconHeight = icon.GetHeight();
        // Icon tabs stack the icon and the label, the other types put them side by side. A label
        // of 40 x 16 with a 32 x 32 icon and a padding of (6, 0) makes an icon tab of 40 + 12 = 52
        // by 16 + 32 + 3 = 51 pixels.
        if (m_nType == CNNotebookIconTabs) {
            size.x = std::max(size.x, iconWidth);
            size.y += iconHeight + IconGapPx;
        } else {
            size.x += iconWidth + SideIconGapPx;
        }
    }
    size.x += 2 * m_szPadding.x;
    if (m_nType == CNNotebookDocumentTabs)
        size.x += DocumentExtraPx;
    size.y += 2 * m_szPadding.y;
    return size;
}

void CNNotebook::ResizeTab(size_t n)
{
    const wxSize size = CalcTabSize(n);
    const int thickness = IsVertical() ? size.GetWidth() : size.GetHeight();
    const int length = IsVertical() ? size.GetHeight() : size.GetWidth();
    const bool grew = thickness > m_nTabHeight;
    // The strip only grows here, because other tabs may still need the present thickness.
    m_nTabHeight = std::max(m_nTabHeight, thickness);
    m_arrTabWidths[n] = length;
    m_nFixedTabWidth = std::max(m_nFixedTabWidth, length);
    UpdateSpinBtn();
    if (grew)
        Relayout();
    else
        RefreshAllTabs();
}

// Works only with the fixed width flag, and does not redraw. In a vertical strip the given height
// is the tab's length and the width its thickness.
void CNNotebook::SetTabSize(const wxSize& size)
{
    if (!HasFlag(wxNB_FIXEDWIDTH))
        return;
    m_nFixedTabWidth = IsVertical() ? size.GetHeight() : size.GetWidth();
    m_nTabHeight = IsVertical() ? size.GetWidth() : size.GetHeight();
}

void CNNotebook::SetPadding(const wxSize& padding)
{
    if (padding == m_szPadding)
        return;
    m_szPadding = padding;
    Relayout();
}

// The reverse of GetPagePart: adds the strip's thickness to the page on the side where the tabs
// are. Without pages the strip is empty and the size comes back unchanged.
wxSize CNNotebook::GetSizeForPage(const wxSize& pageSize) const
{
    const wxRect tabs = GetAllTabsRect();
    return IsVertical() ? pageSize + wxSize(tabs.width, 0) : pageSize + wxSize(0, tabs.height);
}

wxSize CNNotebook::CalcSizeFromPage(const wxSize& pageSize) const
{
    return GetSizeForPage(pageSize);
}

void CNNotebook::SetPageSize(const wxSize& size)
{
    SetClientSize(GetSizeForPage(size));
}

wxSize CNNotebook::DoGetBestClientSize() const
{
    if (GetPageCount() == 0)
        return GetSizeForPage(wxSize(100, 100));
    wxSize largest(0, 0);
    for (const wxWindow* page : m_pages)
        largest.IncTo(page->GetBestSize());
    wxSize best = GetSizeForPage(largest);
    // Room for every tab, so that no scroll arrows are needed.
    const int strip = LengthBefore(GetPageCount());
    if (IsVertical())
        best.y = std::max(best.y, strip);
    else
        best.x = std::max(best.x, strip);
    return best;
}

wxSize CNNotebook::DoGetBestSize() const
{
    return DoGetBestClientSize();
}

int CNNotebook::HitTest(const wxPoint& point, long* flags) const
{
    if (flags != nullptr)
        *flags = wxNB_HITTEST_NOWHERE;
    const wxRect tabs = GetAllTabsRect();
    if (!wxRect(GetClientSize()).Contains(point) || !tabs.Contains(point))
        return wxNOT_FOUND;
    // The first visible tab starts at the strip's own corner, since the scroll offset is the
    // length of the tabs before it; so no offset is needed here.
    wxPoint at = tabs.GetPosition();
    // m_nEndVisible lies one past a tab that is cut off at the edge, so that tab can be clicked as
    // well.
    for (size_t n = m_nFirstVisible; n < m_nEndVisible && n < GetPageCount(); ++n) {
        int width = 0;
        int height = 0;
        GetTabSize(n, &width, &height);
        if (wxRect(at, wxSize(width, height)).Contains(point)) {
            if (flags != nullptr)
                *flags = wxNB_HITTEST_ONITEM;
            return static_cast<int>(n);
        }
        if (IsVertical())
            at.y += height;
        else
            at.x += width;
    }
    return wxNOT_FOUND;
}

// --- Scrolling ---

bool CNNotebook::HasSpinBtn() const
{
    return m_pSpinBtn != nullptr && m_pSpinBtn->IsShown();
}

wxWindow* CNNotebook::GetSpinButton() const
{
    return m_pSpinBtn;
}

int CNNotebook::SpinLength() const
{
    // Hidden arrows take no room, so the result depends on whether they are shown at the moment of
    // the call.
    if (!HasSpinBtn())
        return 0;
    const wxSize spin = m_pSpinBtn->GetSize();
    return IsVertical() ? spin.GetHeight() : spin.GetWidth();
}

// Finds the last tab that is wholly in view and the end of those at least partly in view, starting
// from m_nFirstVisible. With 250 pixels and tabs of 100, tab 2 would end at 299 and fails: the
// last visible tab is 1 and the end is 3. Must run after each change of the first tab, the tab
// lengths, the client size or the arrows.
void CNNotebook::CalcLastVisibleTab()
{
    const unsigned count = static_cast<unsigned>(GetPageCount());
    if (count == 0) {
        m_nLastVisible = m_nEndVisible = 0;
        return;
    }
    // A vertical strip counts each tab as visible, whatever its height.
    if (IsVertical()) {
        m_nLastVisible = count - 1;
        m_nEndVisible = count;
        return;
    }
    const int clientWidth = GetClientSize().GetWidth();
    unsigned failed = count;
    int x = 0;
    int lastRight = -1;
    for (unsigned n = m_nFirstVisible; n < count; ++n) {
        const int right = x + TabLength(n) - 1;
        if (right > clientWidth) {
            failed = n;
            break;
        }
        lastRight = right;
        x += TabLength(n);
    }
    if (failed == count) {
        // Every tab fits: the arrows, if they are shown, go.
        m_nLastVisible = count - 1;
        m_nEndVisible = count;
        return;
    }
    // When even the first tab is too long for the strip, it still counts as the last visible one,
    // so the last never lies before the first.
    m_nLastVisible = failed == m_nFirstVisible ? failed : failed - 1;
    m_nEndVisible = failed + 1;
    // The arrows cover the end of the strip: if they are 60 wide, 250 - 60 = 190 is less than 199,
    // where tab 1 ends, so tab 0 becomes the last visible.
    if (HasSpinBtn() && m_nLastVisible > m_nFirstVisible && clientWidth - SpinLength() < lastRight)
        --m_nLastVisible;
}

void CNNotebook::ScrollTo(size_t first)
{
    if (first >= GetPageCount())
        return;
    // The first tab and the offset must change together; HitTest goes by the one and GetTabRect by
    // the other.
    m_nFirstVisible = static_cast<unsigned>(first);
    m_nScrollOffset = LengthBefore(first);
    m_nHotTab = -1; // other tabs lie under the pointer now; its next move finds the hot one
    CalcLastVisibleTab();
    RefreshAllTabs();
}

// Scrolls so that tab n becomes the last one in view, by walking back from it while whole tabs
// still fit. With 250 pixels free and tabs of 100, n = 4 takes in tab 3 (200) but not tab 2 (300),
// so tab 3 comes first.
void CNNotebook::ScrollLastTo(size_t n)
{
    const size_t count = GetPageCount();
    if (n >= count)
        return;
    const wxSize client = GetClientSize();
    const int available = (IsVertical() ? client.GetHeight() : client.GetWidth()) - SpinLength();
    int sum = TabLength(n);
    size_t first = n;
    if (sum > available) {
        first = n + 1 < count ? n + 1 : n;
    } else {
        while (first > 0 && sum + TabLength(first - 1) <= available)
            sum += TabLength(--first);
    }
    ScrollTo(first);
}

// One press of an arrow: 0 goes back by one tab, any other value brings the next hidden tab into
// view at the end, which may move the strip by several tabs when their lengths differ. At either
// end nothing happens.
void CNNotebook::SetSpin(int position)
{
    if (position == 0) {
        if (m_nFirstVisible != 0)
            ScrollTo(m_nFirstVisible - 1);
        return;
    }
    const size_t next = m_nLastVisible + 1;
    if (next >= GetPageCount())
        return;
    ScrollLastTo(next);
}

// Shows the arrows when the last tab is out of view and hides them when all tabs fit. Also the
// place where room that became free is used, so it must run after tabs or sizes change.
void CNNotebook::UpdateSpinBtn()
{
    const unsigned count = static_cast<unsigned>(GetPageCount());
    if (count == 0) {
        if (m_pSpinBtn != nullptr)
            m_pSpinBtn->Hide();
        return;
    }
    CalcLastVisibleTab();
    if (m_nLastVisible != count - 1) {
        ShowSpinBtn();
        return;
    }
    // The last tab is in view but earlier ones are scrolled out: goes back tab by tab to fill the
    // free room, until the strip starts at tab 0 or the last tab is pushed out and the arrows are
    // needed.
    while (m_nFirstVisible != 0) {
        --m_nFirstVisible;
        m_nScrollOffset -= TabLength(m_nFirstVisible);
        CalcLastVisibleTab();
        if (m_nLastVisible != count - 1) {
            ShowSpinBtn();
            return;
        }
    }
    if (HasSpinBtn()) {
        m_pSpinBtn->Hide();
        Refresh();
    }
}

void CNNotebook::ShowSpinBtn()
{
    // Made when first needed and then kept, hidden or shown; as a child window it is destroyed
    // along with the notebook.
    if (m_pSpinBtn == nullptr)
        m_pSpinBtn = new CNNotebookSpinBtn(this, IsVertical() ? wxSP_VERTICAL : wxSP_HORIZONTAL);
    PositionSpinBtn();
    m_pSpinBtn->Show();
    // Counted again because the arrows take room only once they are shown.
    CalcLastVisibleTab();
}

// Puts the arrows at the far end of the strip, against the edge next to the page. The default case
// serves tabs at the top, where that is the bottom edge, and at the left, where it is the right
// edge.
void CNNotebook::PositionSpinBtn()
{
    if (m_pSpinBtn == nullptr)
        return;
    const wxRect tabs = GetAllTabsRect();
    const wxSize spin = m_pSpinBtn->GetSize();
    const int right = tabs.x + tabs.width - 1 - spin.GetWidth();
    const int bottom = tabs.y + tabs.height - 1 - spin.GetHeight();
    switch (GetTabOrientation()) {
    case wxBOTTOM:
        m_pSpinBtn->Move(right, tabs.y);
        break;
    case wxRIGHT:
        m_pSpinBtn->Move(tabs.x, bottom);
        break;
    default:
        m_pSpinBtn->Move(right, bottom);
        break;
    }
}

void CNNotebook::Relayout()
{
    if (GetPageCount() == 0) {
        Refresh();
        return;
    }
    RefreshAllTabs();
    // Runs before the test below, which needs a fresh last visible tab and the arrows' present
    // state.
    UpdateSpinBtn();
    if (m_nSelection == -1 || !HasSpinBtn())
        return;
    // Only with arrows shown can the selected tab be out of view; it is then scrolled in from the
    // side on which it lies.
    const unsigned selection = static_cast<unsigned>(m_nSelection);
    if (selection < m_nFirstVisible)
        ScrollTo(selection);
    else if (selection > m_nLastVisible)
        ScrollLastTo(selection);
}

// --- Sizing ---

void CNNotebook::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    CNNotebookBase::DoSetSize(x, y, width, height, sizeFlags);
    // A move that leaves the client size alone needs no new layout.
    if (GetClientSize() != before)
        Relayout();
}

void CNNotebook::DoMoveWindow(int x, int y, int width, int height)
{
    CNNotebookBase::DoMoveWindow(x, y, width, height);
    PositionSpinBtn();
}

void CNNotebook::OnSize(wxSizeEvent&)
{
    const wxRect page = GetPagePart();
    // Hidden pages are sized too. The event is not skipped, so the base class does not lay the
    // pages out again after this.
    for (wxWindow* window : m_pages)
        window->SetSize(page);
    UpdateSpinBtn();
    PositionSpinBtn();
    if (HasSpinBtn())
        RefreshAllTabs();
}

// --- Input ---

void CNNotebook::OnMouse(wxMouseEvent& event)
{
    const int tab = HitTest(event.GetPosition());
    if (event.LeftDown()) {
        // The left press is not skipped: the notebook takes the focus itself, and only when a tab
        // was hit.
        if (tab != wxNOT_FOUND) {
            SetSelection(tab);
            SetFocus();
        }
        return;
    }
    event.Skip();
    if (event.Leaving() || tab == wxNOT_FOUND) {
        const int hot = m_nHotTab;
        m_nHotTab = -1;
        // The selected tab is not redrawn when the pointer enters or leaves it; only other tabs
        // are.
        if (hot != -1 && hot != m_nSelection)
            RefreshTab(hot);
        return;
    }
    if (tab == m_nHotTab)
        return;
    if (m_nHotTab != -1 && m_nHotTab != m_nSelection)
        RefreshTab(m_nHotTab);
    m_nHotTab = tab;
    if (tab != m_nSelection)
        RefreshTab(tab);
}

void CNNotebook::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool vertical = IsVertical();
    switch (key) {
    case WXK_LEFT:
    case WXK_UP:
        // Lets through only the arrow that runs along the strip: Left for horizontal tabs (true !=
        // false), Up for vertical ones (false != true). The other arrow is swallowed without
        // effect.
        if ((key == WXK_LEFT) != vertical)
            SetSelection(GetNextPage(/*forward=*/false));
        return;
    case WXK_RIGHT:
    case WXK_DOWN:
        if ((key == WXK_RIGHT) != vertical)
            SetSelection(GetNextPage(/*forward=*/true));
        return;
    case WXK_END:
        SetSelection(GetPageCount() - 1);
        return;
    case WXK_HOME:
        SetSelection(0);
        return;
    case WXK_SPACE:
        // Without a keyboard tab the -1 becomes a huge page number, which SetSelection turns down.
        SetSelection(m_nFocusTab);
        return;
    default:
        // Hot keys count only with Alt held; a key that selects a tab stops here, and the others
        // go on.
        if (!event.AltDown() || !ProcessHotKey(key))
            event.Skip();
        return;
    }
}

// --- Focus ---

void CNNotebook::SetFocus()
{
    // Names the wxWindow version so that the notebook window itself gets the focus, where OnChar
    // receives the keys.
    wxWindow::SetFocus();
}

void CNNotebook::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_bHasFocus)
        return;
    m_bHasFocus = true;
    // The keyboard starts from the selected tab, since losing the focus cleared its tab.
    if (m_nFocusTab == -1)
        m_nFocusTab = m_nSelection;
    RefreshCurrent();
}

void CNNotebook::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    m_bHasFocus = false;
    m_nFocusTab = -1;
    RefreshCurrent();
}

// Moves the keyboard tab one step, round the ends, and scrolls it into view. The selection stays
// as it is.
void CNNotebook::SetNextFocus(bool forward)
{
    const int count = static_cast<int>(GetPageCount());
    if (count == 0)
        return;
    // From no keyboard tab a step lands on the first tab, or backwards on the last.
    if (m_nFocusTab < 0 || m_nFocusTab >= count)
        m_nFocusTab = forward ? 0 : count - 1;
    else
        m_nFocusTab = (m_nFocusTab + (forward ? 1 : count - 1)) % count;
    const unsigned focus = static_cast<unsigned>(m_nFocusTab);
    if (focus < m_nFirstVisible) {
        // SetSpin(0) moves by exactly one tab, so the distance is the number of steps.
        for (unsigned steps = m_nFirstVisible - focus; steps > 0; --steps)
            SetSpin(0);
    } else if (focus > m_nLastVisible) {
        // One step may uncover more than one tab; steps left over once the last tab is in view do
        // nothing.
        for (unsigned steps = focus - m_nLastVisible; steps > 0; --steps)
            SetSpin(1);
    } else {
        return;
    }
    RefreshCurrent();
}

void CNNotebook::SelectNextFocus(bool forward)
{
    // Comes first so that the strip scrolls; the selection then sets the keyboard tab to the page
    // it shows.
    SetNextFocus(forward);
    SetSelection(GetNextPage(forward));
}

// Tells whether the keyboard tab, not the selected page, is wholly in view; without one (-1) the
// answer is no.
bool CNNotebook::IsPageVisible() const
{
    return m_nFocusTab >= static_cast<int>(m_nFirstVisible) &&
           m_nFocusTab <= static_cast<int>(m_nLastVisible);
}

void CNNotebook::RefreshTab(size_t n, bool eraseBackground)
{
    wxRect rect = GetTabRect(n);
    // One pixel more on each side, so that what is drawn on the border with the neighbouring tabs
    // is renewed too.
    if (!rect.IsEmpty())
        RefreshRect(rect.Inflate(1, 1), eraseBackground);
}

void CNNotebook::RefreshCurrent()
{
    if (m_nSelection != -1)
        RefreshTab(m_nSelection);
}

void CNNotebook::RefreshAllTabs()
{
    const wxRect tabs = GetAllTabsRect();
    if (!tabs.IsEmpty())
        RefreshRect(tabs);
}

int CNNotebook::GetWidth() const
{
    int width = 0;
    for (size_t n = 0; n < GetPageCount(); ++n)
        width += m_szPadding.x + TabLength(n);
    return width;
}
