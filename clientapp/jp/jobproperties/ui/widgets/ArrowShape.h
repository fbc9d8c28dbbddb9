#pragma once

#include <wx/gdicmn.h>

#include <vector>

// Directions of the small solid arrows the owner-drawn widgets draw. Any other value draws as
// ArrowUp.
enum ArrowDirection : int
{
    ArrowNone = 0,
    ArrowLeft = 1,
    ArrowRight = 2,
    ArrowUp = 3,
    ArrowDown = 4,
};

// The pixels of an arrow of `length` lines in a box of `size` placed at `offset`: the tip is
// the first line, two pixels long, and each line after it is one pixel longer at each end. With
// `stem`, a six-pixel line continues from the point after the last line, away from the tip.
// Each line is one rectangle, one pixel wide (left and right arrows) or high (the others).
// Negative starting coordinates are moved to 0; a length of 0 gives only the stem.
std::vector<wxRect> ArrowShape(int direction, const wxSize& size, int length, const wxPoint& offset,
                               bool stem);
