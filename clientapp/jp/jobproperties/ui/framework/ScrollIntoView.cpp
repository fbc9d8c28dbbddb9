#include "ScrollIntoView.h"

#include <algorithm>

namespace {

constexpr int PixelsPerUnit = 10;

// A position that is not a whole number of units is raised by one unit: the scroll message
// carries position / 10, so this rounds the distance up.
int RoundedUp(int position)
{
    return position % PixelsPerUnit != 0 ? position + PixelsPerUnit : position;
}

// How far the child's far edge lies beyond the area's, but no more than its near edge lies
// inside it.
int DistanceToShow(int childNear, int childFar, int areaNear, int areaFar)
{
    int distance = childFar - areaFar;
    if (childNear > areaNear)
        distance = std::min(distance, childNear - areaNear);
    return distance;
}

} // namespace

ScrollPositions PositionsToShow(const wxRect& child, const wxRect& visible, int horizontalPx,
                                int verticalPx)
{
    ScrollPositions positions;
    if (child.GetTop() < visible.GetTop()) {
        positions.vertical = verticalPx + child.GetTop() - visible.GetTop();
    } else if (child.GetBottom() > visible.GetBottom()) {
        positions.vertical =
            RoundedUp(verticalPx + DistanceToShow(child.GetTop(), child.GetBottom(),
                                                  visible.GetTop(), visible.GetBottom()));
    }
    if (child.GetLeft() < visible.GetLeft()) {
        positions.horizontal = horizontalPx + child.GetLeft() - visible.GetLeft();
    } else if (child.GetRight() > visible.GetRight()) {
        const int toLeftEdge = horizontalPx + child.GetLeft() - visible.GetLeft();
        positions.horizontal = std::min(
            RoundedUp(horizontalPx + DistanceToShow(child.GetLeft(), child.GetRight(),
                                                    visible.GetLeft(), visible.GetRight())),
            toLeftEdge);
    }
    return positions;
}
