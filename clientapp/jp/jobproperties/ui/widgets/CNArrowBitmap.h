#pragma once

#include "ArrowShape.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

// A small solid arrow (ArrowShape.h) in a bitmap of its own, on a background colour; and the
// drawing routine that the painters of other widgets call on their own device contexts. GUI
// thread only.
class CNArrowBitmap
{
public:
    // The arrow of `direction` drawn into a bitmap of logical `size` cleared to `background`, in
    // `colour` when enabled and in grey when not; at a `scale` other than 1 onto pixels of that
    // scale, marked with it.
    CNArrowBitmap(int direction, bool enabled, const wxSize& size, int length,
                  const wxColour& colour, const wxColour& background, double scale = 1.0);
    virtual ~CNArrowBitmap() = default;

    // Draws the arrow (with `stem`, its stem) in the context's present pen colour, its box at
    // `offset`. Leaves the context's pen and brush as it found them.
    static void DrawArrow(wxDC& dc, int direction, const wxSize& size, int length,
                          const wxPoint& offset, bool stem);

    wxBitmap m_bitmap; // the drawn arrow, of the requested size
};
