/*
 * Maps a watermark's stored position and angle to preview pixels and turns pointer movement back
 * into them. PixelOffset multiplies by the pixels per point that ScaleFactor yields, and
 * MovedPosition divides by them. The pixel offset feeds both TextAnchor, which places the text,
 * and TextCentre, the pivot SpinAngle measures from. HitTest relies on GetXYRange for turned text,
 * and TextMeetsPage tests the turned box against the page.
 */
#include "WatermarkGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace WatermarkGeometry {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int FitWidthMarginPx = 8;
constexpr int FitHeightMarginPx = 6;
constexpr int MinimumGripPx = 4;

double Radians(int degrees)
{
    return degrees * Pi / 180;
}

// sin and cos of the angle, the cosine exactly 0 for a quarter turn.
void SinCos(int angle, double& s, double& c)
{
    s = std::sin(Radians(angle));
    // In floating point the cosine of Pi / 2 is a tiny non-zero number, hence the explicit 0.
    c = std::abs(angle) == 90 ? 0.0 : std::cos(Radians(angle));
}

struct Point
{
    double x;
    double y;
};

using Corners = std::array<Point, 4>;

// The corners of the text box turned about its anchor.
Corners TurnedCorners(int angle, const wxRect& text)
{
    double s = 0;
    double c = 0;
    SinCos(angle, s, c);
    const Point anchor{static_cast<double>(text.x), static_cast<double>(text.y)};
    // The y axis points down, so a counter-clockwise turn subtracts the sine: at 90 degrees the
    // text runs straight up from the anchor and its height extends to the right.
    const Point along{c * text.width, -s * text.width};
    const Point down{s * text.height, c * text.height};
    return {anchor, Point{anchor.x + along.x, anchor.y + along.y},
            Point{anchor.x + along.x + down.x, anchor.y + along.y + down.y},
            Point{anchor.x + down.x, anchor.y + down.y}};
}

// Whether the projections of two point sets on the axis overlap with a positive length.
template <std::size_t N, std::size_t M>
bool OverlapOnAxis(const std::array<Point, N>& a, const std::array<Point, M>& b, const Point& axis)
{
    auto project = [&axis](const Point& p) { return p.x * axis.x + p.y * axis.y; };
    double aMin = project(a[0]);
    double aMax = aMin;
    for (const Point& p : a) {
        aMin = std::min(aMin, project(p));
        aMax = std::max(aMax, project(p));
    }
    double bMin = project(b[0]);
    double bMax = bMin;
    for (const Point& p : b) {
        bMin = std::min(bMin, project(p));
        bMax = std::max(bMax, project(p));
    }
    // Strict comparisons: spans that only touch, such as 0 to 10 and 10 to 20, do not overlap.
    return aMax > bMin && bMax > aMin;
}

} // namespace

int AddHalfTruncated(double value)
{
    return static_cast<int>(value + 0.5);
}

// Symmetric about zero, unlike AddHalfTruncated: -2.7 gives -3 here and -2 there.
int RoundHalfAwayFromZero(double value)
{
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

wxSize PreviewPaperSize(const wxSize& paper)
{
    if (paper.x < SmallestPaper || paper.y < SmallestPaper)
        return wxSize(LetterWidth, LetterHeight);
    return paper;
}

wxSize GetUISize(const wxSize& base, const wxSize& request)
{
    const bool byWidth = request.x != -1;
    if (base.x == 0 || base.y == 0) {
        const int side = byWidth ? request.x : request.y;
        return wxSize(side, side);
    }
    // A 61200 x 79200 base asked for width 306 gives 306 x 396. The cast comes before the
    // multiplication, so the product is not computed in int.
    if (byWidth)
        return wxSize(request.x,
                      AddHalfTruncated(static_cast<double>(request.x) * base.y / base.x));
    return wxSize(AddHalfTruncated(static_cast<double>(request.y) * base.x / base.y), request.y);
}

double ScaleFactor(int bitmapPixels, int paperHundredths)
{
    // Whole points only, and at least 1 so the division below is defined. A 306-pixel bitmap for
    // 61200 hundredths gives 306 / 612 = 0.5.
    const int points = std::max(1, paperHundredths / 100);
    return static_cast<double>(bitmapPixels) / points;
}

wxSize BitmapSize(const wxSize& window, const wxSize& pagePixels, bool fitWidth)
{
    // A page without a usable size counts as square, which also avoids dividing by zero.
    const wxSize page = pagePixels.x > 0 && pagePixels.y > 0 ? pagePixels : wxSize(1, 1);
    const int width = window.x - FitWidthMarginPx;
    const int height = window.y - FitHeightMarginPx;
    const wxSize byWidth(width, AddHalfTruncated(static_cast<double>(page.y) * width / page.x));
    const wxSize byHeight(AddHalfTruncated(static_cast<double>(page.x) * height / page.y), height);
    // The page stays inside the window: the other side is fitted where the chosen one would
    // overflow.
    if (fitWidth)
        return byWidth.y <= height ? byWidth : byHeight;
    return byHeight.x <= width ? byHeight : byWidth;
}

// Position (720, 720) with factors 0.5 and divisor 10 gives (36, -36); the sign flips because
// stored y points up.
wxPoint PixelOffset(const wxPoint& position, double xFactor, double yFactor, int divisor)
{
    return wxPoint(AddHalfTruncated(position.x * xFactor / divisor),
                   -AddHalfTruncated(position.y * yFactor / divisor));
}

wxPoint TextAnchor(const wxSize& bitmap, const wxPoint& pixelOffset, int angle,
                   const TextExtent& text)
{
    double s = 0;
    double c = 0;
    SinCos(angle, s, c);
    int boxWidth = text.width;
    int boxHeight = text.height;
    // The box that gets centred depends on the turn: a quarter turn adds the leading to the
    // height, other slants trim it from the width and add the descent to the height, and level
    // text is taken as measured.
    if (std::abs(angle) == 90) {
        boxHeight = text.height + text.leading;
    } else if (angle != 0) {
        boxWidth = text.width - text.leading;
        boxHeight = text.height + text.descent;
    }
    const int centreX = bitmap.x / 2 + pixelOffset.x;
    const int centreY = bitmap.y / 2 + pixelOffset.y;
    // Steps back from the centre by half the turned box's diagonal. At 90 degrees, a 100 x 20 box
    // centred on (200, 300) is anchored at (190, 350).
    return wxPoint(centreX - RoundHalfAwayFromZero((c * boxWidth + s * boxHeight) / 2),
                   centreY + RoundHalfAwayFromZero((s * boxWidth - c * boxHeight) / 2));
}

void GetXYRange(int angle, const wxRect& text, const wxPoint& point, Range& x, Range& y)
{
    // Quarter turns are handled apart because the tangent and 1 / cosine below blow up there.
    if (angle == 90) {
        x = {text.x, text.x + text.height};
        y = {text.y - text.width, text.y};
        return;
    }
    if (angle == -90) {
        x = {text.x - text.height, text.x};
        y = {text.y, text.y + text.width};
        return;
    }
    const double t = std::tan(Radians(angle));
    const double c = std::cos(Radians(angle));
    // Follows the slanted left and top edges to the point's row and column. At 45 degrees, with
    // anchor (100, 100), text 50 x 20 and point (120, 90), x spans 90 to 161 and y spans 80 to
    // 108.
    x.first = text.x + RoundHalfAwayFromZero((point.y - text.y) * t);
    x.last = x.first + RoundHalfAwayFromZero(text.width / c);
    y.first = text.y - RoundHalfAwayFromZero((point.x - text.x) * t);
    y.last = y.first + RoundHalfAwayFromZero(text.height / c);
}

bool HitTest(const wxRect& page, const wxRect& text, int angle, bool positionSupported,
             const wxPoint& point, int& grip)
{
    if (!page.Contains(point))
        return false;
    wxRect band = text;
    if (angle != 0) {
        Range x;
        Range y;
        // The text is in page bitmap coordinates, so the point is moved into them here and the
        // band is moved back to window coordinates below.
        GetXYRange(angle, text, point - page.GetTopLeft(), x, y);
        band = wxRect(wxPoint(x.first, y.first), wxPoint(x.last, y.last));
    }
    band.Offset(page.GetTopLeft());
    if (!band.Contains(point))
        return false;
    const int halfWidth = band.width / 2;
    const int halfHeight = band.height / 2;
    grip = point.x > band.x + halfWidth ? RightGrip : LeftGrip;
    if (!positionSupported)
        return true;
    // The middle half of the band in both directions moves the text, and the rest turns it. For a
    // band at x 100 that is 80 wide, the move zone covers x 120 to 159. A half that comes out as 0
    // is replaced by the minimum.
    const int innerWidth = halfWidth != 0 ? halfWidth : MinimumGripPx;
    const int innerHeight = halfHeight != 0 ? halfHeight : MinimumGripPx;
    const wxRect inner(band.x + (band.width - innerWidth) / 2,
                       band.y + (band.height - innerHeight) / 2, innerWidth, innerHeight);
    if (inner.Contains(point))
        grip = MoveGrip;
    return true;
}

wxPoint MovedPosition(const wxPoint& downPosition, const wxPoint& downPoint, const wxPoint& pointer,
                      double xFactor, double yFactor, int divisor)
{
    return wxPoint(downPosition.x + AddHalfTruncated((pointer.x - downPoint.x) / xFactor * divisor),
                   downPosition.y +
                       AddHalfTruncated((downPoint.y - pointer.y) / yFactor * divisor));
}

wxPoint TextCentre(const wxPoint& offset, const wxSize& bitmap, const wxPoint& pixelOffset)
{
    return wxPoint(offset.x + bitmap.x / 2 + pixelOffset.x,
                   offset.y + bitmap.y / 2 + pixelOffset.y);
}

int SpinAngle(const wxPoint& centre, const wxPoint& pointer, bool leftGrip)
{
    // Negated because y points down, so a pointer above the centre gives a positive angle.
    int degrees =
        AddHalfTruncated(-std::atan2(pointer.y - centre.y, pointer.x - centre.x) * 180 / Pi);
    // The left end points away from the text's direction, so half a turn is taken off or added: a
    // pointer at 150 degrees gives -30.
    if (leftGrip) {
        if (degrees >= 90 && degrees <= 180)
            degrees -= 180;
        else if (degrees >= -180 && degrees <= -90)
            degrees += 180;
    }
    return std::clamp(degrees, -90, 90);
}

bool TextMeetsPage(int angle, const wxRect& text, const wxSize& page)
{
    const Corners box = TurnedCorners(angle, text);
    const std::array<Point, 4> sheet{
        Point{0, 0}, Point{static_cast<double>(page.x), 0},
        Point{static_cast<double>(page.x), static_cast<double>(page.y)},
        Point{0, static_cast<double>(page.y)}};
    double s = 0;
    double c = 0;
    SinCos(angle, s, c);
    // Separating axis test: two rectangles are apart exactly when their projections are apart
    // along an edge direction of one of them. Two directions for the page and two for the turned
    // text suffice.
    const Point axes[] = {{1, 0}, {0, 1}, {c, -s}, {s, c}};
    return std::all_of(std::begin(axes), std::end(axes),
                       [&](const Point& axis) { return OverlapOnAxis(box, sheet, axis); });
}

} // namespace WatermarkGeometry
