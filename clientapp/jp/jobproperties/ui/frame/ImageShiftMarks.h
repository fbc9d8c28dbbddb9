#pragma once

#include "PixelLine.h"

#include <wx/gdicmn.h>

#include <vector>

// The marks of an image shift around the content of a job page picture: a dotted frame, a
// line along each side the image moves to, and an arrow (straight shifts) or a corner picture
// (diagonal shifts) outside it. Shift codes: 0 none, 1 left, 2 right, 3 up, 4 down, 5 up-left,
// 6 up-right, 7 down-left, 8 down-right; any other code shows only the frame. Pure arithmetic
// in pixels; any thread.
struct ImageShiftMarks
{
    static constexpr int ArrowBoxPx = 4;
    static constexpr int ArrowDepth = 5;
    static constexpr int UpLeftPicture = 10100;
    static constexpr int DownLeftPicture = 10101;
    static constexpr int UpRightPicture = 10102;
    static constexpr int DownRightPicture = 10103;

    ImageShiftMarks(const wxRect& frame, int shift);

    bool hasFrame = false;        // the dotted frame around `frame`
    std::vector<PixelLine> sides; // the upright side line first
    int arrowDirection = 0;       // ArrowDirection of a straight shift, else 0
    int cornerPicture = 0;        // picture id of a diagonal shift, else 0
    wxPoint markerAt;             // top left of the arrow's box or of the corner picture
};
