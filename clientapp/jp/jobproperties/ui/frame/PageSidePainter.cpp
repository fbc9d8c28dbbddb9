/*
 * Paints one side of a page picture by turning coordinates from the geometry and mark helpers into
 * device context calls. Much of the work passes through state held on the shared context.
 * DrawTabBorder and DrawMediaType leave a clip behind that also cuts whatever is drawn later, so
 * the order of calls matters. Pens and brushes stay selected as well: staples and holes use what
 * the caller has set, while the image shift selects its own pens.
 */
#include "PageSidePainter.h"

#include "CNArrowBitmap.h"
#include "CUPaintDC.h"
#include "ImageShiftMarks.h"
#include "JPCtrlData.h"
#include "JPPictureCache.h"
#include "JPUIBase.h"
#include "PAGEINFO.h"
#include "PageSheetGeometry.h"
#include "PunchHoles.h"
#include "StapleMarks.h"
#include "UIResourceManager.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/region.h>

#include <algorithm>
#include <cstdlib>

namespace {

const wxColour MaskColour(240, 240, 240);
const wxColour TransparencyColour(204, 204, 224);
const wxColour ColouredStock(180, 250, 180);
const wxColour ShiftFrameColour(0, 255, 255);

constexpr int TransparencyPenPx = 2;
constexpr int HoleRadiusPx = 2;
constexpr int LetterPt = 8;

// Compared with the page's mediaKind as plain numbers, so the values must stay as they are.
enum MediaKind : int
{
    Transparency = 1,
    SpecialOrGloss = 2,
    ColouredPaper = 3,
};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

void DrawPolygon(wxDC& dc, const std::vector<wxPoint>& points)
{
    dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
}

} // namespace

// Paints the line as filled rectangles in the pen's colour. A line without length paints nothing,
// and a slope that is neither level, upright nor 45 degrees goes to the toolkit's DrawLine.
void PageSidePainter::DrawPixelLine(wxDC& dc, const PixelLine& line)
{
    const int dx = line.to.x - line.from.x;
    const int dy = line.to.y - line.from.y;
    if (dx == 0 && dy == 0)
        return;
    if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) {
        dc.DrawLine(line.from, line.to);
        return;
    }
    // Filled one-pixel rectangles: Cairo blends the ends and the slopes of lines.
    const wxDCBrushChanger brush(dc, wxBrush(dc.GetPen().GetColour()));
    // The brush above reads the pen's colour, so it has to be made before this line replaces the
    // pen. A visible pen would add an outline to each rectangle. Both changers restore the context
    // on return.
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    const wxPoint step(Sign(dx), Sign(dy));
    if (dx == 0 || dy == 0) {
        // One step back from the end leaves the end pixel out in either direction: from (7, 0) to
        // (0, 0), last is (1, 0) and the rectangle covers x = 1 to 7.
        const wxPoint last = line.to - step;
        dc.DrawRectangle(std::min(line.from.x, last.x), std::min(line.from.y, last.y),
                         std::abs(dx) + (dx == 0), std::abs(dy) + (dy == 0));
        return;
    }
    // Both distances are equal here, so the two coordinates reach the end together; on another
    // slope the comparison could miss it and the loop would run on.
    for (wxPoint at = line.from; at != line.to; at += step)
        dc.DrawRectangle(at.x, at.y, 1, 1);
}

wxBitmap PageSidePainter::MaskedPicture(const wxBitmap& picture, bool turned)
{
    wxImage image = picture.ConvertToImage();
    // A half turn moves whole pixels without blending, so the background still matches the mask
    // colour exactly.
    if (turned)
        image = image.Rotate180();
    image.SetMaskColour(MaskColour.Red(), MaskColour.Green(), MaskColour.Blue());
    // Keeping the scale factor keeps the logical size: without it a picture at scale 2 would be
    // drawn twice as large.
    return wxBitmap(image, -1, picture.GetScaleFactor());
}

void PageSidePainter::DrawTabBorder(int duplex, bool back, int tabTop)
{
    const PageSheetGeometry::TabOutline tab =
        PageSheetGeometry::GetTabOutline(m_side, duplex, back, tabTop);
    m_dc.SetPen(*wxBLACK_PEN);
    DrawPolygon(m_dc, tab.outline);
    // Clipping starts after the outline is drawn, so it cannot cut the black edge; the folds and
    // later drawing are confined to the sheet.
    m_dc.SetDeviceClippingRegion(wxRegion(tab.outline.size(), tab.outline.data(), wxODDEVEN_RULE));
    for (const PixelLine& fold : tab.folds)
        DrawPixelLine(m_dc, fold);
}

void PageSidePainter::DrawBorder(int duplex, bool back)
{
    m_dc.SetBrush(*wxWHITE_BRUSH);
    if (duplex != 0) {
        JPUIBase::DrawDuplexBorder(m_dc, wxRect(m_side), PageSheetGeometry::FoldPx,
                                   /*leftCorner=*/back, /*shortClip=*/true, *wxBLACK);
        return;
    }
    m_dc.SetPen(*wxBLACK_PEN);
    DrawPolygon(m_dc, PageSheetGeometry::GetSheetArea(m_side, 0, back, /*tab=*/false));
}

void PageSidePainter::DrawMediaType(const PAGEINFO& page, bool back)
{
    // Covers all but the last column and row. Clips intersect, so this narrows one already set,
    // and it remains after the method returns.
    m_dc.SetClippingRegion(0, 0, m_side.GetWidth() - 1, m_side.GetHeight() - 1);
    switch (page.mediaKind) {
    case Transparency:
        // Cairo centres a wide pen on its line, which would put the stripes' ends on the
        // outline's left and top edges: they stay inside it.
        m_dc.SetClippingRegion(1, 1, m_side.GetWidth() - 2, m_side.GetHeight() - 2);
        // DrawPixelLine ignores the pen's width, so these two-pixel stripes use the context's own
        // lines.
        m_dc.SetPen(wxPen(TransparencyColour, TransparencyPenPx));
        for (const PixelLine& line : PageSheetGeometry::GetTransparencyLines(m_side))
            m_dc.DrawLine(line.from, line.to);
        break;
    case SpecialOrGloss:
        m_dc.SetPen(*wxBLACK_PEN);
        for (const PixelLine& line : PageSheetGeometry::GetGlossStrokes(m_side))
            DrawPixelLine(m_dc, line);
        break;
    case ColouredPaper:
        // The sheet inside its black outline takes the colour, as a flood fill would.
        m_dc.SetBrush(wxBrush(ColouredStock));
        // The polygon strokes its edge as well as filling it; a black pen keeps the sheet's
        // outline black.
        m_dc.SetPen(*wxBLACK_PEN);
        DrawPolygon(m_dc, PageSheetGeometry::GetSheetArea(m_side, page.duplex, back,
                                                          PageSheetGeometry::IsTabSheet(page)));
        break;
    default:
        break;
    }
}

wxRect PageSidePainter::DrawContent(const wxBitmap& content, bool turned)
{
    // The logical size is in the same units as m_side: a picture of 80 by 100 pixels at scale 2 is
    // centred as 40 by 50.
    const wxRect rect = PageSheetGeometry::GetContentRect(m_side, content.GetLogicalSize());
    m_dc.DrawBitmap(MaskedPicture(content, turned), rect.GetTopLeft(), /*useMask=*/true);
    return rect;
}

void PageSidePainter::DrawImageShift(const wxRect& frame, int shift)
{
    const ImageShiftMarks marks(frame, shift);
    if (!marks.hasFrame)
        return;
    m_dc.SetPen(wxPen(ShiftFrameColour));
    // The right and bottom of a wxRect are its last pixels: a frame at x = 10 that is 20 wide
    // passes 10 and 29.
    CUPaintDC::DrawFocus(&m_dc, frame.GetLeft(), frame.GetTop(), frame.GetRight(),
                         frame.GetBottom());
    // DrawPixelLine takes its colour from the pen, so black must be selected before the sides are
    // drawn.
    m_dc.SetPen(*wxBLACK_PEN);
    for (const PixelLine& side : marks.sides)
        DrawPixelLine(m_dc, side);
    // A corner picture takes precedence over an arrow; with neither, the frame and the sides are
    // all that is drawn.
    if (marks.cornerPicture != 0) {
        const wxBitmap corner =
            JPPictureCache::BitmapAtScale(JPCtrlData::LoadJPBundle(marks.cornerPicture), m_scale);
        m_dc.DrawBitmap(MaskedPicture(corner, /*turned=*/false), marks.markerAt, true);
    } else if (marks.arrowDirection != 0) {
        CNArrowBitmap::DrawArrow(m_dc, marks.arrowDirection,
                                 wxSize(ImageShiftMarks::ArrowBoxPx, ImageShiftMarks::ArrowBoxPx),
                                 ImageShiftMarks::ArrowDepth, marks.markerAt, /*stem=*/false);
    }
}

void PageSidePainter::DrawStapleMode(const PAGEINFO& page, bool back)
{
    const StapleMarks marks(page.staplerIcon, back, m_side);
    // An icon without staples also comes this way: its glyph is None, but it has no anchors, so
    // nothing is drawn.
    if (marks.GetGlyph() != StapleMarks::Glyph::Automatic) {
        for (const wxPoint& anchor : marks.GetAnchors())
            DrawPixelLine(m_dc, StapleMarks::GetLine(marks.GetGlyph(), anchor));
        return;
    }
    m_dc.SetFont(wxFont(LetterPt, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                        /*underlined=*/false, UIResourceManager::GetUIFontName(),
                        UIResourceManager::GetUIFontEncoding()));
    // Text uses the context's foreground colour and not its pen, so the colour is copied to make
    // letters match the staple lines.
    m_dc.SetTextForeground(m_dc.GetPen().GetColour());
    for (const wxPoint& anchor : marks.GetAnchors())
        m_dc.DrawText("A", StapleMarks::GetLetterOrigin(anchor));
}

void PageSidePainter::DrawHolePunch(const PAGEINFO& page, bool back)
{
    for (const wxPoint& centre :
         PunchHoles::GetHoleCentres(page.punchIcon, page.punchHoles, back, m_side))
        DrawHole(centre);
}

void PageSidePainter::DrawHole(const wxPoint& centre)
{
    // Draws ellipses of growing size around one point: for a centre of (8, 8) the last one has its
    // box at (6, 6), 4 by 4.
    for (int radius = 0; radius <= HoleRadiusPx; ++radius)
        m_dc.DrawEllipse(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
}
