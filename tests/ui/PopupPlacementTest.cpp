// Where drop-downs go on displays given as rectangles: one at the origin and one to its right at
// x = 1920, whose limits are its own left edge plus its width.
#include "PopupPlacement.h"

#include <gtest/gtest.h>

TEST(PopupPlacement, KeepsAPopupWithinItsDisplayHorizontally)
{
    struct Case
    {
        const char* what;
        wxRect display;
        int x, width;
        int expected;
    };
    const wxRect origin(0, 0, 1280, 1024);
    const wxRect right(1920, 0, 1280, 1024);
    // The last x allowed is the display's left edge plus its width, less the popup's width and one
    // pixel: 0 + 1280 - 200 - 1 = 1079, and 1920 + 1280 - 200 - 1 = 2999 on the right display.
    const Case cases[] = {
        {"fits", origin, 100, 200, 100},
        {"left of the display", origin, -50, 200, 0},
        {"past the right edge: ends a pixel before it", origin, 1200, 200, 1079},
        {"ending exactly at the edge counts as past it", origin, 1080, 200, 1079},
        {"wider than the display: its left edge", origin, 100, 1500, 0},
        {"fits on the right display", right, 2000, 200, 2000},
        {"past the right display's edge", right, 3100, 200, 2999},
        {"left of the right display", right, 1900, 200, 1920},
        {"wider than the right display", right, 2000, 1500, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlacePopupX(c.x, c.width, c.display), c.expected);
    }
}

TEST(PopupPlacement, PutsAPopupBelowOrAboveItsControlAndShortensItToFit)
{
    struct Case
    {
        const char* what;
        wxRect area;
        int y, popupHeight;
        int expectedY, expectedHeight;
    };
    const int controlHeight = 22;
    const wxRect origin(0, 0, 1280, 1024);
    const wxRect belowPanel(1920, 30, 1280, 994); // a panel of 30 pixels above, bottom at 1024
    // Below means y + 22, above means y less the popup's height. At y = 300 a popup of 900 fits
    // neither way and gets 1024 - 322 = 702 below. The panel area's middle is 30 + 497 = 527, so y
    // = 500 is still in the upper half, although it exceeds 497, half the height alone.
    const Case cases[] = {
        {"below", origin, 100, 200, 122, 200},
        {"above when it does not fit below", origin, 900, 200, 700, 200},
        {"below, shortened, for a control in the upper half", origin, 300, 900, 322, 702},
        {"above, shortened to the top", origin, 700, 900, 0, 700},
        {"the area's bottom is its top plus its height", belowPanel, 900, 100, 922, 100},
        {"the upper half counts from the area's top", belowPanel, 500, 600, 522, 502},
        {"above, shortened to the area's top", belowPanel, 700, 900, 30, 670},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because PlacePopupY also reports through this argument: it shortens the height
        // when the popup fits on neither side and otherwise leaves it alone.
        int height = c.popupHeight;
        EXPECT_EQ(PlacePopupY(c.y, controlHeight, height, c.area), c.expectedY);
        EXPECT_EQ(height, c.expectedHeight);
    }
}
