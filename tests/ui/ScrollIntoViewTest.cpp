// Where a container scrolls to show a child, without a display. Rectangles are on the screen;
// the visible area is 100 x 100 at (0, 0).
#include "ScrollIntoView.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ScrollIntoView, BringsAChildInByWholeUnitsButNeverPastItsNearEdge)
{
    struct Case
    {
        const char* what;
        wxRect child;
        int horizontalPx, verticalPx;
        std::optional<int> horizontal, vertical;
    };
    const wxRect visible(0, 0, 100, 100);
    const Case cases[] = {
        {"inside: no scrolling", {10, 10, 20, 20}, 0, 0, std::nullopt, std::nullopt},
        // Top 30 below the area's top, bottom 15 below its bottom: 15 rounds up to 25 (2 units).
        {"below", {0, 30, 20, 85}, 0, 0, std::nullopt, 25},
        {"below, whole units", {0, 30, 20, 80}, 0, 40, std::nullopt, 50},
        // Taller than the area: its top is brought to the area's top.
        {"taller than the area", {0, 40, 20, 300}, 0, 0, std::nullopt, 40},
        {"above: its top meets the area's top", {0, -35, 20, 20}, 0, 50, std::nullopt, 15},
        {"left of the area", {-20, 0, 20, 20}, 30, 0, 10, std::nullopt},
        {"right of the area", {90, 0, 25, 20}, 0, 0, 25, std::nullopt},
        // Rounding up must not scroll past the child's left edge (12 + 10 > 12).
        {"right, rounding capped", {12, 0, 100, 20}, 0, 0, 12, std::nullopt},
        // The cap counts from where the container already stands: 205, not 5.
        {"right, already scrolled", {5, 0, 100, 20}, 200, 0, 205, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScrollPositions positions =
            PositionsToShow(c.child, visible, c.horizontalPx, c.verticalPx);
        EXPECT_EQ(positions.horizontal, c.horizontal);
        EXPECT_EQ(positions.vertical, c.vertical);
    }
}
