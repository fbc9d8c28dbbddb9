// Staples and punched holes of the job page pictures: anchors and marks by the stapler's icon,
// hole centres by the punch's icon and hole count, both mirrored on the back.
#include "PunchHoles.h"
#include "StapleMarks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Glyph = StapleMarks::Glyph;
using Points = std::vector<wxPoint>;

// A 45 x 58 side: TL (5, 5), TR (39, 5), BL (5, 53), BR (39, 53), TM (22, 5), BM (22, 53),
// LM (5, 29), RM (39, 29); T1 (21, 5), T2 (30, 5); L1 (5, 25), L2 (5, 38).
const wxSize Side(45, 58);

// Orders points by x, then y, so that a comparison does not depend on the order in which the holes
// come back. Expected lists are not sorted and must already be written in this order.
Points Sorted(Points points)
{
    std::sort(points.begin(), points.end(), [](const wxPoint& a, const wxPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return points;
}

} // namespace

TEST(StapleMarks, PlaceEachIconsMarksAndMirrorThemOnTheBack)
{
    struct Case
    {
        int iconId;
        bool back;
        Glyph glyph;
        Points anchors;
    };
    // Mirroring swaps left and right anchors: 4023 moves from x 5 to x 39. The inner points of
    // 4050 on the back are still 21 and 30; reflecting them as 44 - x would give 23 and 14.
    const Case cases[] = {
        {4021, false, Glyph::Horizontal, {{5, 29}, {39, 29}}},
        {4022, true, Glyph::Vertical, {{22, 5}, {22, 53}}},
        {4023, false, Glyph::Vertical, {{5, 5}, {5, 53}}},
        {4023, true, Glyph::Vertical, {{39, 5}, {39, 53}}},
        {4026, true, Glyph::Horizontal, {{5, 53}, {39, 53}}},
        {4027, false, Glyph::Automatic, {{5, 5}}},
        {4027, true, Glyph::Automatic, {{39, 5}}},
        {4030, true, Glyph::Slant, {{39, 5}}},
        {4034, true, Glyph::Slant, {{5, 5}}},
        {4042, false, Glyph::Slant, {{39, 53}}},
        {4044, true, Glyph::Vertical, {{39, 29}}},
        {4045, true, Glyph::Vertical, {{39, 29}}}, // not mirrored
        {4047, false, Glyph::Horizontal, {{22, 53}}},
        {4048, false, Glyph::Vertical, {{5, 5}, {5, 53}, {5, 25}, {5, 38}}},
        {4049, false, Glyph::Vertical, {{39, 5}, {39, 53}, {39, 25}, {39, 38}}},
        {4050, true, Glyph::Horizontal, {{5, 5}, {39, 5}, {21, 5}, {30, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconId << (c.back ? " back" : " front"));
        const StapleMarks marks(c.iconId, c.back, Side);
        EXPECT_EQ(marks.GetGlyph(), c.glyph);
        // The vectors are compared unsorted, so the order of the anchors counts: the two ends come
        // first, then the inner points, as in 4048.
        EXPECT_EQ(marks.GetAnchors(), c.anchors);
    }
}

TEST(StapleMarks, IconsWithoutStaplesDrawNone)
{
    // 4021 and 4050 have marks in the test above, so 4020 and 4051 check the ids just outside
    // them, and 4035, 4036 and 4043 the gaps between.
    for (int iconId : {4035, 4036, 4043, -1, 4020, 4051, 0}) {
        SCOPED_TRACE(iconId);
        const StapleMarks marks(iconId, false, Side);
        EXPECT_EQ(marks.GetGlyph(), Glyph::None);
        EXPECT_TRUE(marks.GetAnchors().empty());
    }
}

TEST(StapleMarks, MarksPointIntoTheSheet)
{
    struct Case
    {
        Glyph glyph;
        wxPoint anchor;
        PixelLine line;
    };
    // A mark reaches 7 pixels, toward larger coordinates from 5 and smaller ones from 39 or 53.
    // GetLine is given no side size, so the anchor alone must decide the direction. A slant cuts
    // the corner without touching its anchor: (39, 53) gives (39, 46) to (32, 53).
    const Case cases[] = {
        {Glyph::Horizontal, {5, 5}, {{5, 5}, {12, 5}}},
        {Glyph::Horizontal, {39, 5}, {{39, 5}, {32, 5}}},
        {Glyph::Vertical, {5, 5}, {{5, 5}, {5, 12}}},
        {Glyph::Vertical, {5, 53}, {{5, 53}, {5, 46}}},
        {Glyph::Slant, {5, 5}, {{5, 12}, {12, 5}}},
        {Glyph::Slant, {39, 53}, {{39, 46}, {32, 53}}},
        {Glyph::Slant, {39, 5}, {{39, 12}, {32, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
        EXPECT_EQ(StapleMarks::GetLine(c.glyph, c.anchor), c.line);
    }
    // The "A" of automatic stapling stands 7 pixels inside an anchor away from the top left.
    EXPECT_EQ(StapleMarks::GetLetterOrigin({39, 5}), wxPoint(32, 5)) << "7 left of W - 6";
    EXPECT_EQ(StapleMarks::GetLetterOrigin({5, 5}), wxPoint(5, 5));
    // Both axes shift here: 39 - 7 = 32 and 53 - 7 = 46.
    EXPECT_EQ(StapleMarks::GetLetterOrigin({39, 53}), wxPoint(32, 46));
}

TEST(PunchHoles, PlaceTheHolesOfEachEdgeAndMirrorLeftAndRightOnTheBack)
{
    struct Case
    {
        int iconId;
        int holeCount;
        bool back;
        Points holes; // sorted
    };
    // The outer holes lie 8 pixels from the edges, so at 37 and 50 on the far sides. For 3236 the
    // step is 29 / 3, cut to 9, which gives 17 and 26; cutting 2 * 29 / 3 only at the end would
    // give 27.
    const Case cases[] = {
        // 3220 always punches three holes, left on the front and right on the back.
        {3220, 2, false, {{8, 8}, {8, 29}, {8, 50}}},
        {3220, 4, true, {{37, 8}, {37, 29}, {37, 50}}},
        {3211, 2, false, {{8, 8}, {8, 50}}},
        {3240, 2, true, {{37, 8}, {37, 50}}},
        {3212, 3, true, {{8, 8}, {22, 8}, {37, 8}}},
        {3221, 2, false, {{8, 8}, {22, 8}, {37, 8}}},
        {3213, 2, false, {{37, 8}, {37, 50}}},
        {3222, 0, true, {{8, 8}, {8, 29}, {8, 50}}},
        {3236, 4, false, {{8, 50}, {17, 50}, {26, 50}, {37, 50}}},
        {3214, 5, true, {{8, 50}, {37, 50}}}, // another count: the two ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconId << " x" << c.holeCount
                                        << (c.back ? " back" : " front"));
        EXPECT_EQ(Sorted(PunchHoles::GetHoleCentres(c.iconId, c.holeCount, c.back, Side)),
                  c.holes);
    }
    // A count of 2 gives holes for an icon such as 3211, so an empty result here comes from the
    // id.
    for (int iconId : {3210, 3219, 3223, 3237, 3243, -1}) {
        SCOPED_TRACE(iconId);
        EXPECT_TRUE(PunchHoles::GetHoleCentres(iconId, 2, false, Side).empty());
    }
}

TEST(PunchHoles, FourHolesOnAHundredPixelEdgeLandAtThirds)
{
    // The fourth hole is the end point itself: three steps of 33 from 8 would stop at 107.
    const Points holes = Sorted(PunchHoles::GetHolesAlong({8, 20}, {108, 20}, 4));
    EXPECT_EQ(holes, (Points{{8, 20}, {41, 20}, {74, 20}, {108, 20}})) << "0, 33, 66 and 100 on";
    EXPECT_EQ(Sorted(PunchHoles::GetHolesAlong({8, 8}, {8, 108}, 4)),
              (Points{{8, 8}, {8, 41}, {8, 74}, {8, 108}}));
}
