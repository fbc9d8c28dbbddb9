/*
 * Turns an arrow's shape into pixels: the constructor prepares a cleared bitmap and a pen in the
 * arrow's colour, then uses the same static routine that other painters call on their own
 * contexts.
 */
#include "CNArrowBitmap.h"

#include "ArrowShape.h"

#include <wx/dcmemory.h>

CNArrowBitmap::CNArrowBitmap(int direction, bool enabled, const wxSize& size, int length,
                             const wxColour& colour, const wxColour& background, double scale)
{
    m_bitmap.CreateWithDIPSize(size, scale);
    wxMemoryDC dc(m_bitmap);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetPen(wxPen(enabled ? colour : wxColour("Gray")));
    DrawArrow(dc, direction, size, length, wxPoint(0, 0), /*stem=*/false);
}

void CNArrowBitmap::DrawArrow(wxDC& dc, int direction, const wxSize& size, int length,
                              const wxPoint& offset, bool stem)
{
    // Filled one-pixel rectangles: a line drawn through Cairo blends its end pixels.
    const wxDCBrushChanger brush(dc, wxBrush(dc.GetPen().GetColour()));
    // The brush above has to be made first: it copies the pen's colour, which this line hides.
    // Both changers restore the context on return.
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    for (const wxRect& line : ArrowShape(direction, size, length, offset, stem))
        dc.DrawRectangle(line);
}
