/*
 * Computes in its constructor where the marks of an image shift go around a rectangle; drawing is
 * left to the user of the fields. Straight shifts fill one side and an arrow, diagonal ones two
 * sides and a corner picture.
 */
#include "ImageShiftMarks.h"

#include "ArrowShape.h"

namespace {

enum Shift : int
{
    NoShift = 0,
    ShiftLeft = 1,
    ShiftRight = 2,
    ShiftUp = 3,
    ShiftDown = 4,
    ShiftUpLeft = 5,
    ShiftUpRight = 6,
    ShiftDownLeft = 7,
    ShiftDownRight = 8,
};

constexpr int ArrowDistancePx = 7;  // from the frame's right or bottom edge to the arrow box
constexpr int ArrowOffsetPx = 11;   // from the frame's left or top edge back to the arrow box
constexpr int CornerPicturePx = 8;

} // namespace

ImageShiftMarks::ImageShiftMarks(const wxRect& r, int shift)
{
    if (shift == NoShift)
        return;
    hasFrame = true;
    const int x = r.x;
    const int y = r.y;
    const int w = r.width;
    const int h = r.height;
    // The lines lie just outside the content: with x = 50 and w = 100 the left one is at 49 and
    // the right one at 150.
    const PixelLine left{{x - 1, y}, {x - 1, y + h}};
    const PixelLine right{{x + w, y}, {x + w, y + h}};
    const PixelLine top{{x, y - 1}, {x + w, y - 1}};
    const PixelLine bottom{{x, y + h}, {x + w, y + h}};
    const int middleX = x + (w - ArrowBoxPx) / 2;
    const int middleY = y + (h - ArrowBoxPx) / 2;
    switch (shift) {
    case ShiftLeft:
        sides = {left};
        arrowDirection = ArrowLeft;
        // The offset of 11 is the 7 pixel gap plus the 4 pixel box: for x = 50 the box covers 39
        // to 42, leaving 43 to 49 free, as wide as the gap on the right.
        markerAt = {x - ArrowOffsetPx, middleY};
        break;
    case ShiftRight:
        sides = {right};
        arrowDirection = ArrowRight;
        markerAt = {x + w + ArrowDistancePx, middleY};
        break;
    case ShiftUp:
        sides = {top};
        arrowDirection = ArrowUp;
        markerAt = {middleX, y - ArrowOffsetPx};
        break;
    case ShiftDown:
        sides = {bottom};
        arrowDirection = ArrowDown;
        markerAt = {middleX, y + h + ArrowDistancePx};
        break;
    case ShiftUpLeft:
        sides = {left, top};
        cornerPicture = UpLeftPicture;
        markerAt = {x - CornerPicturePx, y - CornerPicturePx};
        break;
    case ShiftUpRight:
        sides = {right, top};
        cornerPicture = UpRightPicture;
        // Right and bottom corner pictures start on the content's last pixel and so overlap it by
        // one; left and top ones end just before it.
        markerAt = {x + w - 1, y - CornerPicturePx};
        break;
    case ShiftDownLeft:
        sides = {left, bottom};
        cornerPicture = DownLeftPicture;
        markerAt = {x - CornerPicturePx, y + h - 1};
        break;
    case ShiftDownRight:
        sides = {right, bottom};
        cornerPicture = DownRightPicture;
        markerAt = {x + w - 1, y + h - 1};
        break;
    default:
        break;
    }
}
