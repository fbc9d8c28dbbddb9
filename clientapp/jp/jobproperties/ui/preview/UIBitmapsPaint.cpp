// The grid's painting: the visible groups, their rows that meet the update region, and each
// item's bitmap (or sheet placeholder) with its title.
#include "UIBitmaps.h"

#include "BitmapInfo.h"
#include "LayoutInfo.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

// Paints with the loader held between PauseRequest and ResumeRequest, so the two must stay paired
// on any path added here. DoPrepareDC shifts the DC by the scroll position, which lets all drawing
// below use unscrolled coordinates.
void UIBitmaps::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    PauseRequest();
    // The offsets can have moved since the visible range was last worked out; it must be brought
    // up to date before DrawBitmaps reads its first and last group.
    if (UpdateScrolls()) {
        UpdateDrawInfo(/*force=*/false);
        DrawBackground(dc, wxPoint(0, 0));
    }
    DrawBitmaps(dc);
    ResumeRequest();
}

// Walks the visible groups with one running position and row number. DrawGroup takes both by
// reference and leaves them where the next group starts.
void UIBitmaps::DrawBitmaps(wxDC& dc)
{
    wxPoint at = m_drawInfo.m_ptOrigin;
    dc.SetFont(m_drawInfo.m_font);
    DrawGroupHeaders(dc, wxSize(m_drawInfo.m_iFirstGroup, m_drawInfo.m_iLastGroup));
    // Solid mode makes DrawText fill behind the titles with the text background that DrawRow sets.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    int row = GetDrawStartRow(m_drawInfo.m_iFirstGroup);
    for (int g = m_drawInfo.m_iFirstGroup; g <= m_drawInfo.m_iLastGroup; ++g)
        DrawGroup(dc, g, at, row);
}

void UIBitmaps::DrawGroup(wxDC& dc, int group, wxPoint& at, int& row)
{
    if (group < 0 || group >= static_cast<int>(m_vGroups.size()))
        return;
    GroupInfo& info = *m_vGroups[static_cast<std::size_t>(group)];
    // A closed group takes only its fixed height and leaves the row number alone.
    if (!info.m_bOpen) {
        at.y += GroupInfo::ClosedHeight;
        return;
    }
    // One entry per row to draw, holding its item count. Here r is the row passed on for offsets
    // and sheets, while row runs on across groups and picks the background colour.
    wxArrayInt counts;
    int r = info.GetDrawInfo(counts);
    int index = info.m_iFirst + info.m_iDrawStart;
    wxRect update = GetUpdateRegion().GetBox();
    // The update box is in client pixels and rows are in unscrolled ones: with a vertical scroll
    // of 300, a box from 0 to 100 becomes 300 to 400.
    update.Offset(m_uiInfo.m_iScrollX, m_uiInfo.m_iScrollY);
    const int rowWidth = m_uiInfo.m_szClient.x + m_uiInfo.m_iScrollX - at.x;
    for (const int count : counts) {
        if (update.Intersects(wxRect(at.x, at.y, rowWidth, m_uiInfo.m_iRowHeight)))
            DrawRow(dc, at, r, index, count, info.m_iFirst, GetRowBackgroundColor(row), &info);
        // Skipped rows must advance the counters too, or later rows would show the wrong items at
        // the wrong height.
        ++row;
        ++r;
        index += count;
        at.y += m_uiInfo.m_iRowHeight;
    }
}

void UIBitmaps::DrawSheetPlaceholder(wxDC& dc, int index, int row, GroupInfo* group, int x, int y,
                                     int xoff, int& space, int& extra)
{
    // Plain layout spacing applies when the item has no sheet; otherwise GetBitmapHSpace replaces
    // it at the end.
    space = m_pLayout->m_iHSpace;
    extra = 0;
    SheetInfo sheet;
    if (group == nullptr || !group->GetSheetInfo(index, row, sheet))
        return;
    const bool spread = m_pLayout->m_iView == LayoutInfo::SpreadView;
    if (sheet.m_iFront == SheetInfo::BlankSide && sheet.m_iBack >= 1) {
        const wxBitmap blank = GetBitmap(sheet.m_iBack - 1, spread);
        if (blank.IsOk())
            dc.DrawBitmap(blank, x + m_pLayout->m_iHSpace + xoff, y, /*useMask=*/true);
    } else if (sheet.m_iBack == SheetInfo::BlankSide && sheet.m_iFront >= 0) {
        // With a front 80 wide and a gap of 4, extra is 84: the blank is drawn 84 past the normal
        // spacing, and DrawRow later advances by the same 84.
        extra = m_pBitmapInfo->GetWidth(sheet.m_iFront) + m_pLayout->m_iSheetGap;
        const wxBitmap blank = GetBitmap(sheet.m_iFront, !spread);
        if (blank.IsOk())
            dc.DrawBitmap(blank, x + m_pLayout->m_iHSpace + extra + xoff, y, /*useMask=*/true);
    }
    space = GetBitmapHSpace(index, sheet);
}

void UIBitmaps::DrawRow(wxDC& dc, const wxPoint& at, int row, int first, int count, int,
                        const wxColour& colour, GroupInfo* group)
{
    const int y = at.y + m_pLayout->m_iVSpace;
    int x = at.x;
    dc.SetTextBackground(colour);
    for (int i = first; i < first + count; ++i) {
        wxBitmap bitmap = GetBitmapFromGroup(i);
        const bool selected = IsBitmapSelected(i);
        if (selected)
            bitmap = GetSelectedBitmap(i, bitmap);
        // Shifts only what is drawn; x itself advances without it.
        const int xoff = GetXOff(row, i);
        int space = 0;
        int extra = 0;
        DrawSheetPlaceholder(dc, i, row, group, x, y, xoff, space, extra);
        x += space;
        int width = m_pBitmapInfo->GetWidth(i);
        int bottom = y;
        if (bitmap.IsOk()) {
            dc.DrawBitmap(bitmap, x + xoff, y, /*useMask=*/true);
            // The real bitmap's width replaces the listed one for centring the title and placing
            // the next item.
            width = bitmap.GetWidth();
            bottom = y + bitmap.GetHeight();
        }
        if (m_uiInfo.m_bTitles) {
            const wxString title = GetDrawTitle(dc, GetBitmapTitle(i), width);
            if (!title.empty()) {
                if (selected) {
                    dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
                    dc.SetTextForeground(*wxWHITE);
                }
                const wxSize extent = dc.GetTextExtent(title);
                // Centres the title under the bitmap: a 50-pixel text under 80 pixels starts 15
                // in.
                dc.DrawText(title, x + xoff + (width - extent.x) / 2, bottom + TitleGap);
                if (selected) {
                    // Puts the row's colours back, since the DC would otherwise carry the
                    // highlight into the next title.
                    dc.SetTextBackground(colour);
                    dc.SetTextForeground(*wxBLACK);
                }
                bottom += TitleGap + extent.y;
            }
            if (m_uiInfo.m_bMediaNames)
                DrawMediaName(dc, GetBitmapMediaName(i), wxPoint(x + xoff, bottom), width, i);
        }
        x += extra + width;
    }
}
