// CNNotebook: painting the tab strip and the tabs of the three types.
#include "CNNotebook.h"

#include "CNNotebookImages.h"
#include "CUPaintDC.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>

namespace {

constexpr int StripLineY = 51;    // type 1: the white line along the strip's bottom row
constexpr int OpenTabTopPx = 4;   // type 1: the selected tab's top line below the strip's top
constexpr int OpenTabFillPx = 50; // type 1: height of the white inside of the selected tab
constexpr int IconTopPx = 10;     // type 1: the icon's top in its tab
constexpr int LabelTopPx = 33;    // type 1: the label's top in the client area
constexpr int HoverInsetPx = 3;   // type 1: the hover frame's top below the tab's
constexpr int LabelLeftPx = 10;   // types 0 and 2: the icon's (or label's) left in its tab
constexpr int IconLabelGapPx = 4;
constexpr int DocumentLiftPx = 2; // type 2: the selected image sits this much higher

// One-pixel lines as filled rectangles: Cairo blends the end pixels of a drawn line.
void Line(wxDC& dc, int x1, int y1, int x2, int y2, const wxColour& colour)
{
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    const wxDCBrushChanger brush(dc, wxBrush(colour));
    // The end point is left out and the ends may come in either order: from x 10 to 14, or from 14
    // to 10, pixels 10 to 13 are filled. Ends that differ in both x and y give a vertical line at
    // x1.
    if (y1 == y2)
        dc.DrawRectangle(std::min(x1, x2), y1, std::abs(x2 - x1), 1);
    else
        dc.DrawRectangle(x1, std::min(y1, y2), 1, std::abs(y2 - y1));
}

} // namespace

// Paints in layers, later ones over earlier ones: background, strip, unselected tabs, selected
// tab, hover frame. The loop only notes the rectangles of the selected and the hot tab for the
// steps after it.
void CNNotebook::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxPoint origin = GetClientAreaOrigin();
    const wxSize client = GetClientSize();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // This pen stays set, so the plain rectangles below are filled to their exact size without an
    // outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(origin, client);

    const wxRect tabs = GetAllTabsRect();
    if (m_nType == CNNotebookIconTabs) {
        const wxDCBrushChanger white(dc, *wxWHITE_BRUSH);
        dc.DrawRectangle(origin.x, origin.y + StripLineY, client.GetWidth(), 1);
    } else if (!tabs.IsEmpty()) {
        CUPaintDC::bitmapFill(&dc, wxBitmap(m_imgStrip), tabs, /*useMask=*/false,
                              /*horizontal=*/true);
    }
    // Keeps the tabs off the arrows: on a strip 300 pixels long with arrows of 40, drawing stops
    // after 260. The region holds until DestroyClippingRegion, so the selected tab and the hover
    // frame are cut there too.
    if (HasSpinBtn()) {
        const wxSize spin = GetSpinButton()->GetSize();
        if (IsVertical())
            dc.SetClippingRegion(tabs.x, tabs.y, tabs.width + 2, tabs.height - spin.GetHeight());
        else
            dc.SetClippingRegion(tabs.x, tabs.y, tabs.width - spin.GetWidth(), tabs.height + 2);
    }

    // Both stay at width 0 when their tab is scrolled out of view, and the tests after the loop
    // then skip them.
    wxRect selected;
    wxRect hot;
    wxPoint at = tabs.GetPosition();
    // The first visible tab starts at the strip's origin, so tabs scrolled away take no room. The
    // page count bounds n as well, should the visible range reach past the pages.
    for (size_t n = GetFirstVisible(); n < GetEndVisible() && n < GetPageCount(); ++n) {
        int width = 0;
        int height = 0;
        GetTabSize(n, &width, &height);
        const wxRect rect(at, wxSize(width, height));
        if (static_cast<int>(n) == m_nSelection)
            selected = rect;
        else
            DoDrawTab(dc, rect, n);
        if (static_cast<int>(n) == m_nHotTab && m_nHotTab != m_nFocusTab)
            hot = rect;
        if (IsVertical())
            at.y += height;
        else
            at.x += width;
    }
    // Carries the grey bottom line on from the end of the last tab drawn. Unselected tabs draw
    // their own piece of it; the selected one has none and so stays open towards its page.
    if (m_nType == CNNotebookIconTabs)
        Line(dc, at.x, origin.y + m_nTabHeight - 1, client.GetWidth(), origin.y + m_nTabHeight - 1,
             wxGREY_PEN->GetColour());
    // Comes after the neighbours because the bottom line of the next tab begins one pixel early,
    // inside this one.
    if (selected.width > 0)
        DoDrawTab(dc, selected, m_nSelection);

    // Type 2 shows hovering in DrawImageTab instead. For type 1 the frame of a tab 52 high covers
    // rows 3 to 50, which leaves the bottom line in row 51 untouched.
    if (hot.width > 0 && m_nHotTab != m_nSelection && m_nType != CNNotebookDocumentTabs) {
        const wxRect frame = m_nType == CNNotebookIconTabs
                                 ? wxRect(hot.x, hot.y + HoverInsetPx, hot.width, hot.height - 4)
                                 : GetTextRect(hot, m_nHotTab);
        CUPaintDC::Draw3dRect(&dc, frame, wxColour("WHITE"), wxColour("GREY"));
    }
    dc.DestroyClippingRegion();
}

void CNNotebook::DoDrawTab(wxDC& dc, const wxRect& rect, size_t n)
{
    if (m_nType == CNNotebookIconTabs)
        DrawIconTab(dc, rect, n);
    else
        DrawImageTab(dc, rect, n);
}

void CNNotebook::DrawIconTab(wxDC& dc, const wxRect& rect, size_t n)
{
    const wxColour grey = wxGREY_PEN->GetColour();
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    if (static_cast<int>(n) == m_nSelection) {
        // The top line ends one pixel short and the right side fills the corner: with x 0 and w 80
        // the top covers columns 0 to 78, the side column 79.
        Line(dc, x, y + OpenTabTopPx, x + w - 1, y + OpenTabTopPx, grey);
        Line(dc, x, y + OpenTabTopPx, x, y + m_nTabHeight, grey);
        Line(dc, x + w - 1, y + OpenTabTopPx, x + w - 1, y + m_nTabHeight, grey);
        const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
        const wxDCBrushChanger white(dc, *wxWHITE_BRUSH);
        dc.DrawRectangle(x + 1, y + OpenTabTopPx + 1, w - 2, OpenTabFillPx);
    } else {
        Line(dc, x - 1, y + m_nTabHeight - 1, x + w, y + m_nTabHeight - 1, grey);
    }
    if (HasTabImage(n)) {
        const wxSize icon = GetImageLogicalSize(this, m_arrImages[n]);
        // Centres the icon: one 32 wide in a tab 80 wide starts 24 pixels in.
        DrawTabImage(dc, n, wxPoint(x + (w - icon.GetWidth()) / 2, y + IconTopPx));
    }
    const wxFont font = dc.GetFont();
    // The rectangle is only as high as the text, so vertical centring leaves the label's top at
    // LabelTopPx.
    const wxRect label(x, LabelTopPx, w, dc.GetTextExtent(m_arrTexts[n]).GetHeight());
    CUPaintDC::DrawText(&dc, m_arrTexts[n], label,
                        wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, &font,
                        dc.GetTextForeground(), nullptr, 0);
}

void CNNotebook::DrawImageTab(wxDC& dc, const wxRect& rect, size_t n)
{
    const bool isSelected = static_cast<int>(n) == m_nSelection;
    const bool isDocument = m_nType == CNNotebookDocumentTabs;
    // Other tabs get no background of their own here; the strip painted by OnPaint shows behind
    // their icon and label.
    if (isSelected) {
        wxRect image = rect;
        if (isDocument)
            image.y -= DocumentLiftPx;
        CUPaintDC::bitmapFill(&dc, wxBitmap(m_imgSelected), image, /*useMask=*/false,
                              /*horizontal=*/true);
    } else if (isDocument && static_cast<int>(n) == m_nHotTab) {
        {
            const wxDCPenChanger pen(dc, *wxLIGHT_GREY_PEN);
            dc.DrawRectangle(rect);
        }
        // Leaves a border around the hover image: a tab of 80 x 24 gets one of 78 x 20. A tab too
        // small for that is skipped, as Scale needs a positive size.
        const wxRect inside = wxRect(rect).Deflate(1, 2);
        if (!inside.IsEmpty()) {
            const wxImage hover =
                NotebookHoverImage().Scale(inside.width, inside.height, wxIMAGE_QUALITY_NORMAL);
            dc.DrawBitmap(wxBitmap(hover), inside.GetPosition(), /*useMask=*/true);
        }
    }
    wxColour colour;
    if (isSelected)
        colour = isDocument ? *wxWHITE : *wxBLACK;
    else
        colour = isDocument ? GetForegroundColour() : *wxWHITE;

    int x = rect.x + LabelLeftPx;
    if (HasTabImage(n)) {
        const wxSize icon = GetImageLogicalSize(this, m_arrImages[n]);
        DrawTabImage(dc, n, wxPoint(x, rect.y + (rect.height - icon.GetHeight()) / 2));
        // With a 16 pixel icon the label starts 10 + 16 + 4 = 30 pixels into the tab; without an
        // icon, at 10.
        x += icon.GetWidth() + IconLabelGapPx;
    }
    const wxFont font = dc.GetFont();
    CUPaintDC::DrawText(&dc, m_arrTexts[n], wxRect(x, rect.y, rect.width, rect.height),
                        wxALIGN_CENTER_VERTICAL, &font, colour, nullptr, 0);
}

wxRect CNNotebook::GetTextRect(const wxRect& tab, size_t n) const
{
    int nextIconWidth = 0;
    const int next = m_arrImages[n] + 1;
    if (HasTabImage(n) && next < GetImageCount())
        nextIconWidth = GetImageLogicalSize(this, next).GetWidth();
    // Measures with the notebook's own font, the one OnPaint draws with. The cast is needed
    // because wxClientDC takes a non-const window.
    wxClientDC dc(const_cast<CNNotebook*>(this));
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(m_arrTexts[n]);
    wxRect rect(tab.x + m_szPadding.x / 2 + nextIconWidth,
                tab.y + 2 + (m_nTabHeight - text.GetHeight()) / 2, text.GetWidth(),
                text.GetHeight());
    return rect.Inflate(2, 0);
}

bool CNNotebook::HasTabImage(size_t n) const
{
    // The count test must come first, since it guards the array access. NO_IMAGE is negative and
    // would pass the upper bound, so it is ruled out separately.
    return n < m_arrImages.GetCount() && m_arrImages[n] != NO_IMAGE &&
           m_arrImages[n] < GetImageCount();
}

// Call only when HasTabImage(n) holds: the image index is used here unchecked.
void CNNotebook::DrawTabImage(wxDC& dc, size_t n, const wxPoint& at) const
{
    // The bitmap for the window's scale, marked with it, so it covers its logical size.
    const wxBitmap image = GetImageBitmapFor(this, m_arrImages[n]);
    if (image.IsOk())
        dc.DrawBitmap(image, at, /*useMask=*/true);
}
