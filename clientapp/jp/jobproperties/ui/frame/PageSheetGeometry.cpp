/*
 * Computes the sizes, outlines and decoration lines of a drawn page sheet from its page data,
 * without drawing anything. Sizes come first, since the polygon functions take the side size and
 * place their points relative to its last pixel, width - 1 and height - 1. Front and back are
 * mirror images: the fold and the tab sit on the right of a front and on the left of a back.
 */
#include "PageSheetGeometry.h"

#include "JPJobPageInfo.h"
#include "PAGEINFO.h"
#include "QnMMSetting.h"

namespace {

const wchar_t* const NoCaption = L"X";

constexpr int TabStockKind = 4; // PAGEINFO::mediaKind of tab stock

} // namespace

namespace PageSheetGeometry {

wxSize GetPageBitmapSize(const PAGEINFO& page)
{
    const wxSize pixels = JPJobPageInfo::GetPagePixelSize(page, BasePx);
    int width = pixels.GetWidth();
    if (page.mixedMediaKind == MMSettingTab)
        width += TabPx;
    // The tab is added before doubling, so both sides of a duplex sheet have room for it.
    if (page.duplex != 0)
        width = 2 * width + SideGapPx;
    return wxSize(width, pixels.GetHeight());
}

wxSize GetSideSize(const PAGEINFO& page)
{
    const wxSize pixels = JPJobPageInfo::GetPagePixelSize(page, BasePx);
    return IsTabSheet(page) ? wxSize(pixels.GetWidth() + TabPx, pixels.GetHeight()) : pixels;
}

bool IsTabSheet(const PAGEINFO& page)
{
    return page.mixedMediaKind == MMSettingTab || page.mediaKind == TabStockKind;
}

bool IsInsertSheet(const PAGEINFO& page)
{
    return page.rangeText != NoCaption && page.rangeText.find(L'^') != std::wstring::npos;
}

bool IsContentTurned(const PAGEINFO& page, bool back)
{
    // Works as an exclusive or: a back side with duplex 2 is turned, but if the page is also
    // rotated by 180 degrees the two turns cancel out.
    return (back && page.duplex == 2) != page.rotate180;
}

wxRect GetContentRect(const wxSize& side, const wxSize& content)
{
    return wxRect(wxPoint((side.GetWidth() - content.GetWidth()) / 2,
                          (side.GetHeight() - content.GetHeight()) / 2),
                  content);
}

wxRect GetShiftFrame(const wxRect& content)
{
    // Inflate changes its object in place, hence the copy of the const rectangle.
    return wxRect(content).Inflate(ShiftFramePx);
}

std::vector<wxPoint> GetDuplexSheetArea(const wxSize& side, bool back)
{
    // The last corner listed is the inner one of the fold, so the whole fold square is left out of
    // the area, not just a triangle.
    const int right = side.GetWidth() - 1;
    const int bottom = side.GetHeight() - 1;
    if (back)
        return {{FoldPx, 0}, {right, 0},       {right, bottom},
                {0, bottom}, {0, FoldPx},      {FoldPx, FoldPx}};
    return {{right, FoldPx}, {right, bottom}, {0, bottom},
            {0, 0},          {right - FoldPx, 0}, {right - FoldPx, FoldPx}};
}

// The side must already include the tab's width, as GetSideSize returns it, because the sheet's
// edge is set in from the side by TabPx.
TabOutline GetTabOutline(const wxSize& side, int duplex, bool back, int tabTop)
{
    const int w = side.GetWidth();
    const int h = side.GetHeight();
    const int t = tabTop == DefaultTabTop ? h - 33 : tabTop;
    TabOutline tab;
    // The sheet's edge at the tab, the tab's outer edge, and the sheet's far edge; the tab's
    // slopes are 8 pixels each way.
    const int edge = back ? TabPx : w - 1 - TabPx;
    const int outer = back ? 0 : w - 1;
    const int far = back ? w - 1 : 0;
    const int away = back ? 1 : -1; // from the tab edge into the sheet
    tab.outline = {{edge, t},      {outer, t + TabPx},  {outer, t + TabHeightPx - TabPx},
                   {edge, t + TabHeightPx}, {edge, h - 1}, {far, h - 1},
                   {far, 0},       {edge, 0}};
    tab.sheetArea = tab.outline;
    if (duplex == 0)
        return tab;
    const int fold = edge + away * FoldPx;
    // Relies on the outline ending with the corner (edge, 0). That corner is replaced by two
    // points, so the closed outline cuts it diagonally.
    tab.outline.back() = wxPoint(fold, 0);
    tab.outline.emplace_back(edge, FoldPx);
    tab.sheetArea = tab.outline;
    // Inserted between those two points, the fold's inner corner makes the filled area omit the
    // full square; the outline keeps the diagonal, and the folds draw the square's two inner
    // sides.
    tab.sheetArea.insert(tab.sheetArea.end() - 1, wxPoint(fold, FoldPx));
    tab.folds = {{{fold, 0}, {fold, FoldPx}}, {{fold, FoldPx}, {edge, FoldPx}}};
    return tab;
}

std::vector<wxPoint> GetSheetArea(const wxSize& side, int duplex, bool back, bool tab)
{
    // A tab takes precedence over duplex here, since the tab outline handles the fold itself.
    if (tab)
        return GetTabOutline(side, duplex, back, DefaultTabTop).sheetArea;
    if (duplex != 0)
        return GetDuplexSheetArea(side, back);
    const int right = side.GetWidth() - 1;
    const int bottom = side.GetHeight() - 1;
    return {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
}

std::vector<PixelLine> GetTransparencyLines(const wxSize& side)
{
    std::vector<PixelLine> lines;
    // Diagonals 9 pixels apart; a height of 20 gives k = 9, 18, 27 and 36. Going to twice the
    // height covers the far corner of a side no wider than high, and the ends are not cut to the
    // side.
    for (int k = 9; k < 2 * side.GetHeight(); k += 9)
        lines.push_back({{1, k}, {k, 1}});
    return lines;
}

std::vector<PixelLine> GetGlossStrokes(const wxSize& side)
{
    const int w = side.GetWidth();
    const int h = side.GetHeight();
    // The last two strokes are the first two turned by 180 degrees about the centre.
    return {{{20, 16}, {36, 10}},
            {{16, 30}, {36, 17}},
            {{w - 20, h - 16}, {w - 36, h - 10}},
            {{w - 16, h - 30}, {w - 36, h - 17}}};
}

} // namespace PageSheetGeometry
