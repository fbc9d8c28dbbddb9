#pragma once

#include <wx/gdicmn.h>

// A straight line of a job page picture, in the picture's pixels, from one point towards another.
// The end pixel is not part of it (lines that meet share it): a line from (0, 0) to (7, 0) is
// seven pixels long.
struct PixelLine
{
    bool operator==(const PixelLine& other) const
    {
        return from == other.from && to == other.to;
    }

    wxPoint from;
    wxPoint to;
};
