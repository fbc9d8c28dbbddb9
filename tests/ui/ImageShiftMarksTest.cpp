// The image-shift marks of the job page pictures: frame, side lines and markers of each shift.
#include "ImageShiftMarks.h"

#include "ArrowShape.h"

#include <gtest/gtest.h>

#include <vector>

// Shifts 1 to 4 mark one side and get an arrow, 5 to 8 mark two sides and get a corner picture,
// and 0 gives no marks. Arrow and picture exclude each other: the unused one is 0.
TEST(ImageShiftMarks, MarkEachOfTheNineShifts)
{
    // The frame around a 29 x 29 content at (8, 14) of a letter page.
    const wxRect frame(5, 11, 35, 35);
    // The side lines run one pixel outside the frame: x 4 lies before its left edge at 5, and x 40
    // = 5 + 35 just past its last column, 39.
    const PixelLine left{{4, 11}, {4, 46}};
    const PixelLine right{{40, 11}, {40, 46}};
    const PixelLine top{{5, 10}, {40, 10}};
    const PixelLine bottom{{5, 46}, {40, 46}};
    struct Case
    {
        int shift;
        std::vector<PixelLine> sides;
        int arrow;
        int picture;
        wxPoint marker;
    };
    const Case cases[] = {
        {1, {left}, ArrowLeft, 0, {-6, 26}},
        {2, {right}, ArrowRight, 0, {47, 26}},
        {3, {top}, ArrowUp, 0, {20, 0}},
        {4, {bottom}, ArrowDown, 0, {20, 53}},
        {5, {left, top}, 0, 10100, {-3, 3}},
        {6, {right, top}, 0, 10102, {39, 3}},
        {7, {left, bottom}, 0, 10101, {-3, 45}},
        {8, {right, bottom}, 0, 10103, {39, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        const ImageShiftMarks marks(frame, c.shift);
        EXPECT_TRUE(marks.hasFrame);
        EXPECT_EQ(marks.sides, c.sides);
        EXPECT_EQ(marks.arrowDirection, c.arrow);
        EXPECT_EQ(marks.cornerPicture, c.picture);
        EXPECT_EQ(marks.markerAt, c.marker);
    }
    const ImageShiftMarks none(frame, 0);
    EXPECT_FALSE(none.hasFrame);
    EXPECT_TRUE(none.sides.empty());
    // Unlike 0, a shift outside the table keeps its frame, but gets no side line, arrow or
    // picture.
    for (int unknown : {9, 42, -1}) {
        SCOPED_TRACE(unknown);
        const ImageShiftMarks marks(frame, unknown);
        EXPECT_TRUE(marks.hasFrame) << "only the frame";
        EXPECT_TRUE(marks.sides.empty());
        EXPECT_EQ(marks.arrowDirection + marks.cornerPicture, 0);
    }
}
