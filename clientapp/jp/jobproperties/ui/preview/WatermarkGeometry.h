#pragma once

#include <wx/gdicmn.h>

// The geometry of a watermark preview, without a window: the page's scale, where the turned text
// is anchored, which part of it a pointer grips, and what moving and turning it does to the
// watermark. Units: paper sizes in hundredths of a point; a watermark's x and y are the offset of
// its text centre from the page centre, x to the right and y upwards, in points times the
// watermark's position factor (the divisor here); angles in whole degrees, counter-clockwise,
// -90 to 90; everything else in pixels, y downwards. Stateless.
namespace WatermarkGeometry {

// The grip a press takes on the text.
enum Grip : int
{
    NoGrip = 0,
    MoveGrip = 1,
    LeftGrip = 2,  // turns the text by its left part
    RightGrip = 3, // turns the text by its right part
};

// A closed interval of pixels.
struct Range
{
    int first = 0;
    int last = 0;
};

// The text's extent in pixels: W', H', D' and E' of the measured text.
struct TextExtent
{
    int width = 0;
    int height = 0;
    int descent = 0;
    int leading = 0;
};

constexpr int LetterWidth = 61200;
constexpr int LetterHeight = 79200;
constexpr int SmallestPaper = 100; // one point

// +0.5, then truncated toward zero, also for negative values (-2.7 gives -2).
int AddHalfTruncated(double value);
// Half away from zero.
int RoundHalfAwayFromZero(double value);

// The paper the preview scales to: US letter for a paper below one point in either dimension.
wxSize PreviewPaperSize(const wxSize& paper);
// The base scaled to the requested width (when it is not -1) or height, keeping proportions; a
// square of the requested side for a base with a zero side.
wxSize GetUISize(const wxSize& base, const wxSize& request);
// Pixels per point of paper: the bitmap's side over the paper's side in whole points.
double ScaleFactor(int bitmapPixels, int paperHundredths);
// The page bitmap's size in a window of `window` pixels (border included) for a page whose
// pixel size gives the proportions: 8 pixels narrower than the window when fitting the width,
// else 6 pixels lower; the other side is fitted instead where the page would stick out of the
// window.
wxSize BitmapSize(const wxSize& window, const wxSize& pagePixels, bool fitWidth);

// The watermark's offset from the page centre in pixels, y downwards.
wxPoint PixelOffset(const wxPoint& position, double xFactor, double yFactor, int divisor);
// Where the unturned text's top-left corner goes so that the centre of the turned text lies on
// the page centre plus the offset. `bitmap` is the page bitmap's size.
wxPoint TextAnchor(const wxSize& bitmap, const wxPoint& pixelOffset, int angle,
                   const TextExtent& text);

// The horizontal extent of the turned text band at the point's height and its vertical extent
// at the point's x; `text` is (anchor, unturned width and height).
void GetXYRange(int angle, const wxRect& text, const wxPoint& point, Range& x, Range& y);
// Whether the point (window coordinates) lies on the text drawn at `offset`; on a hit the grip
// goes into `grip`, on a miss it stays. `page` is the page bitmap's rectangle in the window.
bool HitTest(const wxRect& page, const wxRect& text, int angle, bool positionSupported,
             const wxPoint& point, int& grip);
// The watermark position after the pointer moved from the press point.
wxPoint MovedPosition(const wxPoint& downPosition, const wxPoint& downPoint, const wxPoint& pointer,
                      double xFactor, double yFactor, int divisor);
// The text centre in window coordinates for a page bitmap of `bitmap` pixels at `offset`.
wxPoint TextCentre(const wxPoint& offset, const wxSize& bitmap, const wxPoint& pixelOffset);
// The angle that points the text from its centre at the pointer: the left grip turns by the
// text's left end; clamped to -90..90.
int SpinAngle(const wxPoint& centre, const wxPoint& pointer, bool leftGrip);
// Whether the turned text box still meets the page (both in bitmap coordinates).
bool TextMeetsPage(int angle, const wxRect& text, const wxSize& page);

} // namespace WatermarkGeometry
