/*
 * Keeps a drop-down list's items in m_items and copies their texts into the toolkit's list box,
 * which draws the rows. AppendItem and EnableItem touch only m_items, so SetStrings must run
 * before the rows appear and before GetBestSize, which counts the toolkit's rows but measures the
 * texts of m_items. Lookups by text or index answer from m_items.
 */
#include "CNListBox.h"

#include "CNTextArrow.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// GTK's list row around its text: the text cell's padding (2 above, 2 below) and the row
// separator (2).
constexpr int RowPaddingPx = 6;
constexpr int FramePx = 6;
constexpr int TextMarginPx = 10;
constexpr int EmptyWidthPx = 60;

} // namespace

CNListBox::CNListBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : wxListBox(parent, id, position, size, 0, nullptr, wxNO_BORDER), m_disabledColour(*wxBLACK)
{}

void CNListBox::AppendItem(const wxString& text)
{
    m_items.push_back(CNListData{true, text, wxNullColour});
}

void CNListBox::Init(const std::vector<CNListData>& items, int selection)
{
    m_items = items;
    SetStrings(selection);
}

// Compares `selection` with the position in m_items but selects by the index Append returns, which
// is higher when the toolkit's list already held rows.
void CNListBox::SetStrings(int selection)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const int index = Append(m_items[i].m_strText);
        if (static_cast<int>(i) == selection) {
            SetSelection(index);
            EnsureVisible(index);
        }
    }
}

int CNListBox::FindString(const wxString& text) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const CNListData& item) { return item.m_strText == text; });
    return found == m_items.end() ? wxNOT_FOUND : static_cast<int>(found - m_items.begin());
}

wxString CNListBox::GetString(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return wxEmptyString;
    return m_items[index].m_strText;
}

void CNListBox::EnableItem(int index, bool enable)
{
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_items[index].m_bEnabled = enable;
}

int CNListBox::GetItemHeight()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int text = dc.GetCharHeight();
    // A text with glyphs from another font can be taller than a character of the list's font, so
    // each item is measured too; a tallest text of 17 pixels gives a row of 23.
    for (const CNListData& item : m_items)
        text = std::max(text, dc.GetTextExtent(item.m_strText).GetHeight());
    return text + RowPaddingPx;
}

void CNListBox::GetBestSize(wxPoint& position, wxSize& size, int limit)
{
    // Three rows of 23 pixels and an extra height of 0 give 3 * 23 + 0 + 6 = 75.
    int height = static_cast<int>(GetCount()) * GetItemHeight() + size.GetHeight() + FramePx;
    int width = size.GetWidth();
    for (const CNListData& item : m_items)
        width =
            std::max(width, UIBase::GetStringSize(item.m_strText, this).GetWidth() + TextMarginPx);
    if (width == 0)
        width = EmptyWidthPx;
    width += TextMarginPx + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // The vertical place is worked out from the adjusted x, so x comes first.
    position.x = CNTextArrow::AdjustPositionX(position.x, width);
    position.y = CNTextArrow::AdjustPositionY(position.x, position.y, limit, height);
    size = wxSize(width, height);
}

bool CNListBox::IsMouseInside(wxWindow* window)
{
    // Through a wxWindow pointer HitTest is the window's own test, not wxListBox's search for an
    // item.
    const wxPoint at = window->ScreenToClient(wxGetMousePosition());
    return window->HitTest(at) == wxHT_WINDOW_INSIDE;
}
