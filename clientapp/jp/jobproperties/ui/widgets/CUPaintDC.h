#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

// Drawing services of the owner-drawn widgets over any device context: a dotted focus frame,
// three-slice and tiled bitmap fills, a two-colour frame, solid and gradient fills, and text in
// a font and colour of its own. Each operation leaves the context's pen, brush, font and text
// colour as it found them. Rectangles are (x, y, width, height) in device coordinates; a line
// from one point to another leaves out the end point. One-pixel lines and fills are drawn as
// filled rectangles, which every toolkit port fills pixel for pixel. GUI thread only.
class CUPaintDC
{
public:
    // Dots one pixel apart, in the present pen, on the four edges of the rectangle with these
    // opposite corners; the corners stay empty.
    static void DrawFocus(wxDC* dc, int x1, int y1, int x2, int y2);
    // Fills along the rectangle with the bitmap cut in three: its first third at the start, its
    // middle third repeated, the rest at the end. The bitmap keeps its size across.
    static void bitmapFill(wxDC* dc, wxBitmap bitmap, const wxRect& rect, bool useMask,
                           bool horizontal);
    // Tiles the whole bitmap along the rectangle, the last copy cut at its end.
    static void bitmapRepeat(wxDC* dc, wxBitmap bitmap, const wxRect& rect, bool useMask,
                             bool horizontal);
    // A one-pixel frame: top and left edges in the first colour, bottom and right in the second.
    static void Draw3dRect(wxDC* dc, const wxRect& rect, const wxColour& topLeft,
                           const wxColour& bottomRight);
    static void Draw3dRect(wxDC* dc, int x, int y, int width, int height, const wxColour& topLeft,
                           const wxColour& bottomRight);
    // Fills the rectangle; with topLine a black line across its top row.
    static void FillSolidRect(wxDC* dc, const wxRect& rect, const wxColour& colour, bool topLine);
    static void FillSolidRect(wxDC* dc, int x, int y, int width, int height,
                              const wxColour& colour);
    // A linear gradient, one column (wxLEFT, wxRIGHT) or row (wxTOP, wxBOTTOM) at a time. The
    // first column or row has the initial colour for wxLEFT and wxTOP and the destination
    // colour otherwise; the last has the other.
    static void DoGradientFillLinear(wxDC* dc, const wxRect& rect, const wxColour& initial,
                                     const wxColour& destination, wxDirection direction);
    // The text in the font and colour, aligned in the rectangle (the toolkit's label alignment;
    // its extent goes to `bounding` when that is not null), or rotated by `angle` degrees at
    // the rectangle's corner. Neither clipped nor shortened.
    static void DrawText(wxDC* dc, const wxString& text, const wxRect& rect, int alignment,
                         const wxFont* font, const wxColour& colour, wxRect* bounding,
                         double angle);
};
