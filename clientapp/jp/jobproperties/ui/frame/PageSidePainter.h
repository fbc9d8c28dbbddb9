#pragma once

#include "PixelLine.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

struct PAGEINFO;
class wxDC;
class wxMemoryDC;

// Draws the parts of one side of a job page picture into the memory device context of that
// side's bitmap, with the shapes of PageSheetGeometry, StapleMarks, PunchHoles and ImageShiftMarks.
// Outlines clip what follows to the sheet, as the finishing marks expect. GUI thread only.
class PageSidePainter
{
public:
    // `side` is logical; the bitmap's pixels are that times `scale`.
    PageSidePainter(wxMemoryDC& dc, const wxSize& side, double scale = 1.0)
        : m_dc(dc), m_side(side), m_scale(scale)
    {}

    // The sheet with its tab, filled with the context's brush, outlined in black; clips to it.
    void DrawTabBorder(int duplex, bool back, int tabTop);
    // The white sheet outlined in black, with a folded corner for duplex; clips to it.
    void DrawBorder(int duplex, bool back);
    // Stripes, strokes or the colour of the page's media type.
    void DrawMediaType(const PAGEINFO& page, bool back);
    // The page content centred (upside down when turned), through its mask; its (logical)
    // rectangle.
    wxRect DrawContent(const wxBitmap& content, bool turned);
    void DrawImageShift(const wxRect& frame, int shift);
    // Staples and holes in the context's present pen (and brush, for the holes).
    void DrawStapleMode(const PAGEINFO& page, bool back);
    void DrawHolePunch(const PAGEINFO& page, bool back);

    // A line in the present pen's colour, pixel for pixel where it is level, upright or at 45
    // degrees; its end pixel left out.
    static void DrawPixelLine(wxDC& dc, const PixelLine& line);
    // The picture with light grey (240, 240, 240) as its transparent colour, at its scale.
    static wxBitmap MaskedPicture(const wxBitmap& picture, bool turned);

private:
    void DrawHole(const wxPoint& centre);

    wxMemoryDC& m_dc;
    wxSize m_side;
    double m_scale; // of the side's bitmap and the pictures drawn into it
};
