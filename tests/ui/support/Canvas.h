#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <memory>
#include <vector>

// A white bitmap to draw on through a memory device context, with its pixels read back, for
// tests of painting code:
//
//   Canvas canvas(20, 20);
//   CUPaintDC::Draw3dRect(&canvas.DC(), 10, 10, 5, 3, *wxRED, *wxBLUE);
//   EXPECT_EQ(canvas.At(10, 10), *wxRED);
//
// Reading ends the drawing (the context is let go, so the bitmap holds what was drawn); DC()
// afterwards starts a new context on the same picture.
class Canvas
{
public:
    Canvas(int width, int height);

    wxMemoryDC& DC();
    wxColour At(int x, int y);
    // The pixels of the colour, row by row.
    std::vector<wxPoint> PixelsOf(const wxColour& colour);
    wxImage Image();

private:
    wxBitmap m_bitmap;
    std::unique_ptr<wxMemoryDC> m_dc;
};
