// CNVerticalHeaderCtrl: painting the rows and the tool tips.
#include "CNVerticalHeaderCtrl.h"

#include "CNBitmapButton.h"
#include "CUPaintDC.h"
#include "TextFitter.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <limits>

namespace {

constexpr int LineOverhangPx = 4;  // lines and header fills reach past the window's width
constexpr int HeaderTextGapPx = 5; // between the arrow button and the header name
constexpr int SubHeaderTextXPx = 26;
constexpr int MarkXPx = 6;
constexpr int HighlightLeadBlanks = 9; // the highlight band left of a selected name

// A font's blank and line height, measured once per paint.
struct FontMetrics
{
    int blank = 0;
    int lineHeight = 0;
};

FontMetrics MeasureFont(wxDC& dc)
{
    const wxSize blank = dc.GetTextExtent(" ");
    return {blank.GetWidth(), blank.GetHeight()};
}

// Draws the text on a band of the text background colour as wide as the text filled out with
// blanks to `width` would be, measuring the text once: what drawing the filled-out text itself
// shows, without laying out the blanks.
void DrawOnBand(wxDC& dc, const wxString& text, int x, int y, int width, const FontMetrics& font)
{
    const int textWidth = text.empty() ? 0 : dc.GetTextExtent(text).GetWidth();
    const int blanks = TextFitter::BlanksThatFit(textWidth, width, font.blank);
    CUPaintDC::FillSolidRect(&dc, wxRect(x, y, textWidth + blanks * font.blank, font.lineHeight),
                             dc.GetTextBackground(), /*topLine=*/false);
    if (!text.empty())
        dc.DrawText(text, x, y);
}

} // namespace

// What one paint measures once and every row uses.
struct CNVerticalHeaderCtrl::PaintPass
{
    int width = 0;            // the window's client width
    int lineEnd = 0;          // lines and header fills end before this x
    int headerTextOffset = 0; // name below the row's top, header font
    FontMetrics headerFont;
    int subHeaderTextOffset = 0;
    FontMetrics subHeaderFont;
    int widthLimit = -1; // selected names are filled out to it, others shortened to it less 26
    int scrolledPx = 0;  // vertical scroll offset with StyleVScroll
    int lastGroup = -1;
    // Rows outside these content y (both included) cannot show and are not drawn.
    int visibleTop = 0;
    int visibleBottom = 0;

    bool Shows(int top, int bottom) const { return top <= visibleBottom && bottom >= visibleTop; }
};

void CNVerticalHeaderCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    if (!HasStyle(StyleVScroll))
        PositionArrows();
    DrawHeaders(dc);
}

int CNVerticalHeaderCtrl::WidthLimit(PaintPass& pass) const
{
    // The content width measures every name: once per paint, and only when a row needs it.
    if (pass.widthLimit < 0)
        pass.widthLimit = HasStyle(StyleSelectable)
                              ? std::max(GetTotalWidth(), m_fixedSize.GetWidth())
                              : pass.width;
    return pass.widthLimit;
}

void CNVerticalHeaderCtrl::DrawHeaders(wxDC& dc)
{
    const bool scrolls = HasStyle(StyleVScroll);
    const int height = GetClientSize().GetHeight();
    PaintPass pass;
    pass.width = GetClientSize().GetWidth();
    pass.lineEnd = pass.width + LineOverhangPx;
    pass.scrolledPx = scrolls ? GetTopIndex() * m_rowHeight : 0;
    pass.lastGroup = static_cast<int>(m_headers.size()) - 1;
    pass.visibleTop = scrolls ? pass.scrolledPx : std::numeric_limits<int>::min();
    pass.visibleBottom = scrolls ? pass.scrolledPx + height : std::numeric_limits<int>::max();
    dc.SetFont(GetFont());
    pass.subHeaderTextOffset = (m_rowHeight - dc.GetCharHeight()) / 2;
    pass.subHeaderFont = MeasureFont(dc);
    dc.SetFont(m_headerFont);
    pass.headerTextOffset = (m_rowHeight - dc.GetCharHeight()) / 2;
    pass.headerFont = MeasureFont(dc);

    int y = scrolls ? 0 : m_firstRowY - m_scrollY;
    for (int g = 0; g <= pass.lastGroup; ++g) {
        const int groupHeight = GetGroupHeight(g);
        if (scrolls && y >= m_topMargin)
            PlaceArrow(m_headers[static_cast<std::size_t>(g)], y - pass.scrolledPx);
        const bool headerShows = pass.Shows(y, y + m_rowHeight);
        if (headerShows && y >= m_topMargin)
            DrawHeaderRow(dc, pass, g, y);
        if (headerShows && HasStyle(StyleLines))
            DrawSeparators(dc, pass, g, y);
        if (m_headers[static_cast<std::size_t>(g)].m_open &&
            pass.Shows(y + m_rowHeight, y + groupHeight)) {
            dc.SetFont(GetFont());
            SetTextNormalColor(dc);
            DrawSubHeaders(dc, pass, g, y + m_rowHeight);
            dc.SetFont(m_headerFont);
        }
        y += groupHeight;
        if (!scrolls && y > height)
            break;
    }
}

void CNVerticalHeaderCtrl::PlaceArrow(const CNHeader& header, int rowY)
{
    if (header.m_button != nullptr)
        header.m_button->Move(header.m_button->GetPosition().x, rowY + 1);
}

void CNVerticalHeaderCtrl::DrawHeaderRow(wxDC& dc, PaintPass& pass, int group, int y)
{
    const CNHeader& header = m_headers[static_cast<std::size_t>(group)];
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(*wxBLACK);
    CUPaintDC::FillSolidRect(&dc, wxRect(0, y, pass.lineEnd, m_rowHeight), m_headerBackColour,
                             /*topLine=*/false);

    const int buttonWidth = header.m_button != nullptr ? header.m_button->GetSize().GetWidth() : 0;
    const int textX = buttonWidth + HeaderTextGapPx;
    const wxString name(header.m_header.value);
    const int textY = y + pass.headerTextOffset;
    if (HasStyle(StyleVScroll))
        DrawOnBand(dc, name, textX, textY, pass.lineEnd, pass.headerFont);
    else
        dc.DrawText(name, textX, textY);
    if (!header.m_focus)
        return;
    const wxDCPenChanger pen(dc, *wxBLACK_PEN);
    CUPaintDC::DrawFocus(&dc, textX - 1, textY, textX + dc.GetTextExtent(name).GetWidth() + 1,
                         y + m_rowHeight - pass.headerTextOffset - 1);
}

void CNVerticalHeaderCtrl::DrawSeparators(wxDC& dc, const PaintPass& pass, int group, int y)
{
    if (y >= m_topMargin)
        DrawLine(dc, y, pass.lineEnd);
    int bottom = 0;
    if (m_headers[static_cast<std::size_t>(group)].m_open)
        bottom = y + m_rowHeight;
    else if (group == pass.lastGroup)
        bottom = y + m_rowHeight - 1; // the last row's line stays inside the content
    else
        return;
    if (bottom >= m_topMargin)
        DrawLine(dc, bottom, pass.lineEnd);
}

void CNVerticalHeaderCtrl::DrawSubHeaders(wxDC& dc, PaintPass& pass, int group, int y)
{
    const CNHeader& header = m_headers[static_cast<std::size_t>(group)];
    const int count = header.SubHeaderCount();
    for (int s = 0; s < count; ++s) {
        if (y < m_topMargin) {
            y += m_rowHeight;
            if (HasStyle(StyleLines) && y >= m_topMargin)
                DrawLine(dc, y, pass.lineEnd);
            continue;
        }
        if (pass.Shows(y, y + m_rowHeight))
            DrawSubHeaderName(dc, pass, header, s, y);
        y += m_rowHeight;
        if (group == pass.lastGroup && s == count - 1)
            --y;
        if (HasStyle(StyleLines) && pass.Shows(y, y))
            DrawLine(dc, y, pass.lineEnd);
    }
}

void CNVerticalHeaderCtrl::DrawSubHeaderName(wxDC& dc, PaintPass& pass, const CNHeader& header,
                                             int subHeader, int y)
{
    const bool flagged = subHeader < static_cast<int>(header.m_itemFlags.size()) &&
                         header.m_itemFlags[static_cast<std::size_t>(subHeader)];
    if (HasStyle(StyleMarks) && m_markBitmap.IsOk() && flagged)
        dc.DrawBitmap(m_markBitmap, MarkXPx, y + 1, /*useMask=*/true);
    wxString name(header.m_subHeaders[static_cast<std::size_t>(subHeader)].value);
    const int textY = y + pass.subHeaderTextOffset;
    if (HasStyle(StyleSelectable) && flagged) {
        SetTextSelectColor(dc);
        DrawOnBand(dc, wxString(), 0, textY, HighlightLeadBlanks * pass.subHeaderFont.blank,
                   pass.subHeaderFont);
        DrawOnBand(dc, name, SubHeaderTextXPx, textY, WidthLimit(pass), pass.subHeaderFont);
        SetTextNormalColor(dc);
        return;
    }
    if (!HasStyle(StyleHScroll))
        UIBase::GetDottedText(dc, name, WidthLimit(pass) - SubHeaderTextXPx);
    dc.DrawText(name, SubHeaderTextXPx, textY);
}

void CNVerticalHeaderCtrl::DrawLine(wxDC& dc, int y, int endX) const
{
    CUPaintDC::FillSolidRect(&dc, wxRect(0, y, endX, 1), m_lineColour, /*topLine=*/false);
}

void CNVerticalHeaderCtrl::SetTextSelectColor(wxDC& dc) const
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    dc.SetTextForeground(*wxBLACK);
}

void CNVerticalHeaderCtrl::SetTextNormalColor(wxDC& dc) const
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(GetBackgroundColour());
    dc.SetTextForeground(m_subHeaderColour);
}

// --- Tool tips ---

wxString CNVerticalHeaderCtrl::GetGroupTooltip(int group) const
{
    const CNHeader* header = Group(group);
    if (header == nullptr || header->m_subHeaders.empty())
        return wxString();
    // One line per name; the first filled out with blanks to the widest, as UIBase's two-column
    // tips are when their labels are empty.
    auto* self = const_cast<CNVerticalHeaderCtrl*>(this);
    wxArrayString names;
    for (const KeyValue& row : header->m_subHeaders)
        names.push_back(wxString(row.value));
    const int widest = UIBase::GetStringsMaxWidth(names, self);
    wxClientDC dc(self);
    UIBase::GetDC(dc, self);
    UIBase::SetStringWidth(dc, names[0], widest);
    return wxJoin(names, '\n', '\0');
}

HeaderRowPlace CNVerticalHeaderCtrl::HoverPlace(int y) const
{
    const int content = HasStyle(StyleVScroll) ? y + GetTopIndex() * m_rowHeight : y + m_scrollY;
    return Rows().HitTest(content, m_firstRowY, m_rowHeight);
}

wxString CNVerticalHeaderCtrl::HoverText(const HeaderRowPlace& place) const
{
    const CNHeader* header = Group(place.group);
    if (header == nullptr)
        return wxString();
    if (place.subHeader < 0)
        return GetGroupTooltip(place.group);
    const wxString name(header->m_subHeaders[static_cast<std::size_t>(place.subHeader)].value);
    wxClientDC dc(const_cast<CNVerticalHeaderCtrl*>(this));
    dc.SetFont(GetFont());
    // Only a name that does not show whole needs the tip.
    const bool cut =
        dc.GetTextExtent(name).GetWidth() >= GetClientSize().GetWidth() - SubHeaderTextXPx;
    return cut ? name : wxString();
}

void CNVerticalHeaderCtrl::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    if (event.GetY() < m_firstRowY) {
        OnLeaveWindow(event);
        return;
    }
    const HeaderRowPlace place = HoverPlace(event.GetY());
    if (place.group == m_hoverGroup && place.subHeader == m_hoverItem)
        return;
    const wxString text = HoverText(place);
    m_hoverGroup = place.group;
    m_hoverItem = place.subHeader;
    if (text.empty())
        UnsetToolTip();
    else
        SetToolTip(text);
}

void CNVerticalHeaderCtrl::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    m_hoverItem = -1;
    m_hoverGroup = -1;
    UnsetToolTip();
}
