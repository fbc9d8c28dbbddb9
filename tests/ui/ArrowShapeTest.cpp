// The pixels of the small arrows and the frame colour of round icon frames, without a display.
#include "ArrowShape.h"
#include "CNBitmapButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rectangles as rows of '#' on '.', clipped to a grid of width x height.
std::vector<std::string> Render(const std::vector<wxRect>& rects, int width, int height)
{
    // Indexed as rows[y][x], so the outer size is the height.
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (const wxRect& rect : rects) {
        // GetBottom and GetRight are the last pixels inside the rectangle, hence <=; a rectangle
        // of height 0 has its bottom above its top and draws nothing.
        for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
            for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x) {
                // Lets a rectangle reach past the grid, or start at a negative position, without
                // writing outside the strings.
                if (x >= 0 && x < width && y >= 0 && y < height)
                    rows[y][x] = '#';
            }
        }
    }
    return rows;
}

} // namespace

// Compares whole pictures instead of rectangles, so the order of the rectangles and the way they
// split the area do not matter here.
TEST(ArrowShape, DrawsEachDirectionAsGrowingLinesFromItsTip)
{
    struct Case
    {
        const char* what;
        int direction;
        wxSize box;
        int length;
        wxPoint offset;
        bool stem;
        std::vector<std::string> pixels;
    };
    // The tip lies at (box - length) / 2 - 1 along the arrow's axis. For left with box 10 and
    // length 5 that is 2 - 1 = 1, so the lines fill columns 1 to 5. With box 10 and length 2 the
    // tip is at column 3 and the base at 4, and the stem runs on over columns 5 to 10, past the
    // box. The case moved by the offset has its tip at row 0, then 1 down.
    const Case cases[] = {
        {"left: columns 1 to 5, tip at column 1, rows 4 and 5",
         ArrowLeft, {10, 10}, 5, {0, 0}, false,
         {".....#....",
          "....##....",
          "...###....",
          "..####....",
          ".#####....",
          ".#####....",
          "..####....",
          "...###....",
          "....##....",
          ".....#...."}},
        {"right: columns 7 down to 3",
         ArrowRight, {10, 10}, 5, {0, 0}, false,
         {"...#......",
          "...##.....",
          "...###....",
          "...####...",
          "...#####..",
          "...#####..",
          "...####...",
          "...###....",
          "...##.....",
          "...#......"}},
        {"up",
         ArrowUp, {10, 10}, 5, {0, 0}, false,
         {"..........",
          "....##....",
          "...####...",
          "..######..",
          ".########.",
          "##########",
          "..........",
          "..........",
          "..........",
          ".........."}},
        {"down",
         ArrowDown, {10, 10}, 5, {0, 0}, false,
         {"..........",
          "..........",
          "..........",
          "##########",
          ".########.",
          "..######..",
          "...####...",
          "....##....",
          "..........",
          ".........."}},
        {"an unknown direction draws as up, moved by the offset",
         9, {6, 6}, 3, {2, 1}, false,
         {"........",
          "....##..",
          "...####.",
          "..######",
          "........"}},
        {"left with its stem: six pixels on from the base",
         ArrowLeft, {10, 4}, 2, {0, 0}, true,
         {"....#.........",
          "...########...",
          "...##.........",
          "....#........."}},
        {"length 0 with a stem: the stem alone",
         ArrowUp, {10, 10}, 0, {0, 0}, true,
         {"..........",
          "..........",
          "..........",
          "..........",
          "....#.....",
          "....#.....",
          "....#.....",
          "....#.....",
          "....#.....",
          "....#....."}},
        {"none: nothing, stem or not", ArrowNone, {10, 4}, 5, {0, 0}, true,
         {"..........", "..........", "..........", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid takes its size from the expected picture, not from the box, so a picture may be
        // larger than the box to show a stem or an offset that leaves it.
        const int width = static_cast<int>(c.pixels[0].size());
        const int height = static_cast<int>(c.pixels.size());
        EXPECT_EQ(Render(ArrowShape(c.direction, c.box, c.length, c.offset, c.stem), width, height),
                  c.pixels);
    }
}

TEST(ArrowShape, StartsAtTheBoxEdgeWhenTheArrowIsLongerThanTheBox)
{
    // (2 - 6) / 2 - 1 = -3: the tip moves down to row 0.
    const std::vector<wxRect> lines = ArrowShape(ArrowUp, wxSize(10, 2), 6, wxPoint(0, 0), false);
    ASSERT_FALSE(lines.empty());
    // The first rectangle is the tip line: columns 4 and 5, the middle of the width 10, and one
    // pixel high.
    EXPECT_EQ(lines.front(), wxRect(4, 0, 2, 1));
}

TEST(RoundFrame, DarkensEachChannelByAStepOfTheRedChannelWrappingBelowZero)
{
    struct Case
    {
        wxColour background;
        wxColour frame;
    };
    // Black gives 0 - 20 = -20, which wraps to 236. In the last row the step 30 comes from red 120
    // and applies to the other channels too: 200 - 30 = 170, and 10 - 30 = -20 becomes 236.
    const Case cases[] = {
        {wxColour(255, 255, 255), wxColour(214, 214, 214)}, // step 41
        {wxColour(0, 0, 0), wxColour(236, 236, 236)},       // step 20, wrapped
        {wxColour(120, 200, 10), wxColour(90, 170, 236)},   // step 30 from red alone
    };
    for (const Case& c : cases) {
        // The channels are bytes, which a stream would print as characters without the conversion
        // to int.
        SCOPED_TRACE(testing::Message() << int(c.background.Red()) << ","
                                        << int(c.background.Green()) << ","
                                        << int(c.background.Blue()));
        EXPECT_EQ(CNBitmapButton::GetRoundFrameColour(c.background), c.frame);
    }
}
