/*
 * Static drawing calls that rest on two scoped helpers. The frame, solid and gradient fills go
 * through SolidPainter, which turns one-pixel lines into filled rectangles; the bitmap fills go
 * through BitmapSource, which blits pieces out of a memory context. Both helpers drop empty sizes,
 * so callers pass computed widths and heights unchecked. Pen, brush, font and text colour come
 * back when the scoped changers are destroyed, so nothing is restored by hand. No state is kept
 * between calls.
 */
#include "CUPaintDC.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Keeps the context's pen and brush and draws filled rectangles in one colour.
class SolidPainter
{
public:
    // The transparent pen keeps DrawRectangle from adding an outline, so the brush alone covers
    // the area. The black brush is only a start value: its changer is there to remember the
    // caller's brush, which returns at destruction however often Colour sets another.
    explicit SolidPainter(wxDC& dc)
        : m_dc(dc), m_pen(dc, *wxTRANSPARENT_PEN), m_brush(dc, *wxBLACK_BRUSH)
    {}
    void Colour(const wxColour& colour) { m_dc.SetBrush(wxBrush(colour)); }
    void Fill(int x, int y, int width, int height)
    {
        if (width > 0 && height > 0)
            m_dc.DrawRectangle(x, y, width, height);
    }
    // The pixels from (x1, y1) up to, not including, (x2, y2) of a horizontal or vertical line.
    void Line(int x1, int y1, int x2, int y2)
    {
        // Going backwards, the start pixel still counts and the end does not: from x 5 to x 2 the
        // pixels are 5, 4 and 3, so the fill starts at min(5, 2 + 1) = 3 and is 3 wide.
        if (y1 == y2)
            Fill(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1);
        else
            Fill(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1));
    }

private:
    wxDC& m_dc;
    wxDCPenChanger m_pen;
    wxDCBrushChanger m_brush;
};

// Copies pieces of a bitmap into the context.
class BitmapSource
{
public:
    BitmapSource(wxDC& dc, const wxBitmap& bitmap, bool useMask) : m_dc(dc), m_useMask(useMask)
    {
        m_source.SelectObjectAsSource(bitmap);
    }
    void Copy(int x, int y, int width, int height, int fromX, int fromY)
    {
        if (width > 0 && height > 0)
            m_dc.Blit(x, y, width, height, &m_source, fromX, fromY, wxCOPY, m_useMask);
    }

private:
    wxDC& m_dc;
    wxMemoryDC m_source;
    bool m_useMask;
};

} // namespace

void CUPaintDC::DrawFocus(wxDC* dc, int x1, int y1, int x2, int y2)
{
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    // Starting one past the corner and stopping before the other keeps the corners empty: edges at
    // 10 and 15 get dots at 11 and 13.
    for (int y = top + 1; y < bottom; y += 2) {
        dc->DrawPoint(x1, y);
        dc->DrawPoint(x2, y);
    }
    for (int x = left + 1; x < right; x += 2) {
        dc->DrawPoint(x, y1);
        dc->DrawPoint(x, y2);
    }
}

void CUPaintDC::bitmapFill(wxDC* dc, wxBitmap bitmap, const wxRect& rect, bool useMask,
                           bool horizontal)
{
    if (rect.width < 1 || rect.height < 1)
        return;
    BitmapSource source(*dc, bitmap, useMask);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (horizontal) {
        const int third = width / 3;
        // The end piece is third + 1 wide and starts here, so it finishes on the rectangle's last
        // column. A bitmap 30 wide in a rectangle at 0, 100 wide, gives third 10 and right 89: the
        // end piece covers 89 to 99, taken from bitmap column 19 on.
        const int right = rect.x + rect.width - 1 - third;
        source.Copy(rect.x, rect.y, third, height, 0, 0);
        for (int x = rect.x + third;; x += third) {
            // The last middle piece is moved back to end just before the end piece, overlapping
            // its neighbour instead of being cut. In the same example the piece due at 80 would
            // reach past 89, so it goes to 79. A bitmap under 3 wide has a third of 0, and the
            // second test below ends a loop that would never advance.
            const bool last = right < x + third;
            source.Copy(last ? right - third : x, rect.y, third, height, third, 0);
            if (last || third < 1)
                break;
        }
        source.Copy(right, rect.y, third + 1, height, width - third - 1, 0);
        return;
    }
    const int third = height / 3;
    // The same layout as above, with rows in place of columns.
    const int bottom = rect.y + rect.height - 1 - third;
    source.Copy(rect.x, rect.y, width, third, 0, 0);
    for (int y = rect.y + third;; y += third) {
        const bool last = bottom < y + third;
        source.Copy(rect.x, last ? bottom - third : y, width, third, 0, third);
        if (last || third < 1)
            break;
    }
    source.Copy(rect.x, bottom, width, third + 1, 0, height - third - 1);
}

void CUPaintDC::bitmapRepeat(wxDC* dc, wxBitmap bitmap, const wxRect& rect, bool useMask,
                             bool horizontal)
{
    if (rect.width < 1 || rect.height < 1)
        return;
    BitmapSource source(*dc, bitmap, useMask);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (horizontal) {
        // A bitmap 10 wide over 25 columns is copied at 0, 10 and 20, the last copy 5 wide.
        // Without the test of width, a step of 0 would loop forever.
        for (int x = rect.x; width > 0 && x < rect.x + rect.width; x += width)
            source.Copy(x, rect.y, std::min(width, rect.x + rect.width - x), height, 0, 0);
        return;
    }
    for (int y = rect.y; height > 0 && y < rect.y + rect.height; y += height)
        source.Copy(rect.x, y, width, std::min(height, rect.y + rect.height - y), 0, 0);
}

void CUPaintDC::Draw3dRect(wxDC* dc, const wxRect& rect, const wxColour& topLeft,
                           const wxColour& bottomRight)
{
    Draw3dRect(dc, rect.x, rect.y, rect.width, rect.height, topLeft, bottomRight);
}

void CUPaintDC::Draw3dRect(wxDC* dc, int x, int y, int width, int height, const wxColour& topLeft,
                           const wxColour& bottomRight)
{
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    SolidPainter painter(*dc);
    painter.Colour(topLeft);
    // Lines leave out their end point, so the top right and bottom left corners are left to the
    // second colour's lines.
    painter.Line(x, y, right, y);
    painter.Line(x, y, x, bottom);
    painter.Colour(bottomRight);
    painter.Line(x, bottom, right, bottom);
    painter.Line(right, y, right, bottom);
}

void CUPaintDC::FillSolidRect(wxDC* dc, const wxRect& rect, const wxColour& colour, bool topLine)
{
    SolidPainter painter(*dc);
    painter.Colour(colour);
    painter.Fill(rect.x, rect.y, rect.width, rect.height);
    if (topLine) {
        painter.Colour(*wxBLACK);
        painter.Line(rect.x, rect.y, rect.x + rect.width - 1, rect.y);
    }
}

void CUPaintDC::FillSolidRect(wxDC* dc, int x, int y, int width, int height, const wxColour& colour)
{
    FillSolidRect(dc, wxRect(x, y, width, height), colour, /*topLine=*/true);
}

void CUPaintDC::DoGradientFillLinear(wxDC* dc, const wxRect& rect, const wxColour& initial,
                                     const wxColour& destination, wxDirection direction)
{
    const bool towardsStart = direction == wxLEFT || direction == wxTOP;
    const wxColour& last = towardsStart ? destination : initial;
    const wxColour& first = towardsStart ? initial : destination;
    const bool alongX = direction == wxLEFT || direction == wxRIGHT;
    // The number of intervals, one less than the columns or rows, so that t reaches exactly 1 on
    // the last one. An empty rectangle gives -1 and draws nothing.
    const int steps = (alongX ? rect.width : rect.height) - 1;
    SolidPainter painter(*dc);
    for (int i = 0; i <= steps; ++i) {
        // A single column or row has no interval to divide by and takes the first colour. With 5
        // columns from 0 to 255, column 1 has t 0.25 and the channel 63.75, cut to 63.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const auto mix = [t](unsigned char to, unsigned char from) {
            return static_cast<unsigned char>(static_cast<int>(to * t + from * (1.0 - t)));
        };
        painter.Colour(wxColour(mix(last.Red(), first.Red()), mix(last.Green(), first.Green()),
                                mix(last.Blue(), first.Blue())));
        if (alongX)
            painter.Fill(rect.x + i, rect.y, 1, rect.height);
        else
            painter.Fill(rect.x, rect.y + i, rect.width, 1);
    }
}

void CUPaintDC::DrawText(wxDC* dc, const wxString& text, const wxRect& rect, int alignment,
                         const wxFont* font, const wxColour& colour, wxRect* bounding, double angle)
{
    // Without a font the changer sets nothing, and the context's present font is used.
    wxDCFontChanger fontChanger(*dc);
    if (font != nullptr)
        fontChanger.Set(*font);
    wxDCTextColourChanger colourChanger(*dc, colour);
    // Rotated text uses only the rectangle's corner: alignment has no effect and `bounding` is
    // left unwritten.
    if (angle != 0.0)
        dc->DrawRotatedText(text, rect.x, rect.y, angle);
    else
        dc->DrawLabel(text, wxNullBitmap, rect, alignment, -1, bounding);
}
