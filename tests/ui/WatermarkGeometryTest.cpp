// The watermark preview's geometry without a window: scale, anchor of the turned text, text band,
// grips, moving and turning, and whether a dragged text still meets the page.
#include "WatermarkGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace G = WatermarkGeometry;

namespace {

// The centre of the turned text box whose anchor and unturned size are given.
void TurnedCentre(int angle, const wxRect& text, double& x, double& y)
{
    const double a = angle * 3.14159265358979323846 / 180;
    const double c = std::abs(angle) == 90 ? 0.0 : std::cos(a);
    const double s = std::sin(a);
    x = text.x + (c * text.width + s * text.height) / 2;
    y = text.y + (-s * text.width + c * text.height) / 2;
}

} // namespace

TEST(WatermarkGeometry, RoundsHalfUpTowardZeroAndHalfAwayFromZero)
{
    EXPECT_EQ(G::AddHalfTruncated(2.5), 3);
    EXPECT_EQ(G::AddHalfTruncated(-2.7), -2);
    EXPECT_EQ(G::AddHalfTruncated(-0.6), 0);
    EXPECT_EQ(G::RoundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(G::RoundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(G::RoundHalfAwayFromZero(0.0), 0);
}

TEST(WatermarkGeometry, ScalesTheBaseToTheRequestedSideKeepingItsProportions)
{
    struct Case
    {
        wxSize base;
        wxSize request;
        wxSize expected;
    };
    const Case cases[] = {
        {{61200, 79200}, {-1, 180}, {139, 180}},
        {{61200, 79200}, {256, -1}, {256, 331}},
        {{79200, 61200}, {256, -1}, {256, 198}},
        // A base with a zero side (an unknown paper) gives a square.
        {{0, 0}, {256, -1}, {256, 256}},
        {{61200, 0}, {-1, 180}, {180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base.x << " x " << c.base.y);
        EXPECT_EQ(G::GetUISize(c.base, c.request), c.expected);
    }
}

TEST(WatermarkGeometry, PaperBelowOnePointIsPreviewedAsLetter)
{
    EXPECT_EQ(G::PreviewPaperSize(wxSize(0, 0)), wxSize(61200, 79200));
    EXPECT_EQ(G::PreviewPaperSize(wxSize(59500, 99)), wxSize(61200, 79200));
    EXPECT_EQ(G::PreviewPaperSize(wxSize(59500, 84200)), wxSize(59500, 84200));
    // Whole points of paper: 256 pixels over 612 points.
    EXPECT_DOUBLE_EQ(G::ScaleFactor(256, 61250), 256.0 / 612);
}

TEST(WatermarkGeometry, FitsTheBitmapToTheWindowsWidthOrHeight)
{
    EXPECT_EQ(G::BitmapSize(wxSize(162, 220), wxSize(72, 93), /*fitWidth=*/true), wxSize(154, 199));
    EXPECT_EQ(G::BitmapSize(wxSize(260, 331), wxSize(72, 93), /*fitWidth=*/false),
              wxSize(252, 325));
}

TEST(WatermarkGeometry, APageThatWouldStickOutIsFittedTheOtherWay)
{
    struct Case
    {
        const char* page;
        wxSize window;
        wxSize pagePixels;
        bool fitWidth;
        wxSize bitmap;
    };
    const Case cases[] = {
        // The stamping panel's box has the proportions of the largest custom page: a letter
        // page fitted to its height was 26 pixels wider than the box.
        {"letter in the panel's box", {256, 361}, {612, 792}, false, {248, 321}},
        {"a tall page fitted to the width", {162, 180}, {72, 93}, true, {135, 174}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const wxSize bitmap = G::BitmapSize(c.window, c.pagePixels, c.fitWidth);
        EXPECT_EQ(bitmap, c.bitmap);
        EXPECT_LE(bitmap.x, c.window.x - 8);
        EXPECT_LE(bitmap.y, c.window.y - 6);
    }
}

TEST(WatermarkGeometry, TheTurnedTextIsCentredOnThePageCentrePlusTheOffset)
{
    const G::TextExtent text{120, 40, 9, 3};
    const wxSize bitmap(154, 199);
    for (const int angle : {0, 30, 45, -45, -60, 89, 90, -90}) {
        for (const wxPoint offset : {wxPoint(0, 0), wxPoint(12, -7)}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " offset " << offset.x);
            const wxPoint anchor = G::TextAnchor(bitmap, offset, angle, text);
            // The box the anchor centres: the leading and descent count as the turned text does.
            wxRect box(anchor, wxSize(text.width, text.height));
            if (std::abs(angle) == 90)
                box.height += text.leading;
            else if (angle != 0)
                box = wxRect(anchor, wxSize(text.width - text.leading, text.height + text.descent));
            double x = 0;
            double y = 0;
            TurnedCentre(angle, box, x, y);
            EXPECT_NEAR(x, bitmap.x / 2 + offset.x, 1.0);
            EXPECT_NEAR(y, bitmap.y / 2 + offset.y, 1.0);
        }
    }
}

TEST(WatermarkGeometry, ThePixelOffsetPointsUpForAPositiveY)
{
    EXPECT_EQ(G::PixelOffset(wxPoint(7200, 3600), 0.5, 0.25, 100), wxPoint(36, -9));
    EXPECT_EQ(G::PixelOffset(wxPoint(-72, 0), 1.0, 1.0, 1), wxPoint(-71, 0));
}

// y is +0.5 truncated before its sign turns, below the centre as above it: a half rounds up,
// toward the page's top, and never away from zero.
TEST(WatermarkGeometry, ThePixelOffsetRoundsEveryYByAddingAHalfAndTruncating)
{
    struct Case
    {
        int y;     // points times the divisor
        int pixel; // downwards
    };
    const Case cases[] = {
        {250, -3}, {240, -2},  {50, -1},   {40, 0},    {0, 0},     {-40, 0},     {-50, 0},
        {-60, 0},  {-150, 1},  {-240, 1},  {-250, 2},  {-260, 2},  {-7200, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(G::PixelOffset(wxPoint(0, c.y), 1.0, 1.0, 100).y, c.pixel);
    }
}

TEST(WatermarkGeometry, QuarterTurnsUseTheTextsExactVerticalBand)
{
    const wxRect text(50, 80, 60, 20); // anchor, unturned width and height
    G::Range x;
    G::Range y;
    G::GetXYRange(90, text, wxPoint(55, 40), x, y);
    EXPECT_EQ(x.first, 50);
    EXPECT_EQ(x.last, 70);
    EXPECT_EQ(y.first, 20);
    EXPECT_EQ(y.last, 80);
    G::GetXYRange(-90, text, wxPoint(40, 100), x, y);
    EXPECT_EQ(x.first, 30);
    EXPECT_EQ(x.last, 50);
    EXPECT_EQ(y.first, 80);
    EXPECT_EQ(y.last, 140);
}

TEST(WatermarkGeometry, AtAnAngleTheBandFollowsTheTurnedEdges)
{
    const wxRect text(50, 80, 60, 20);
    G::Range x;
    G::Range y;
    // At 45 degrees the left edge runs down to the right and the top edge up to the right.
    G::GetXYRange(45, text, wxPoint(70, 90), x, y);
    EXPECT_EQ(x.first, 60);
    EXPECT_EQ(x.last, 60 + 85);
    EXPECT_EQ(y.first, 60);
    EXPECT_EQ(y.last, 60 + 28);
}

TEST(WatermarkGeometry, HitCodesWithAndWithoutPositionSupport)
{
    const wxRect page(4, 3, 154, 199);
    const wxRect text(40, 90, 60, 20); // bitmap coordinates
    struct Case
    {
        wxPoint point; // window coordinates
        bool position;
        bool hit;
        int grip;
    };
    const Case cases[] = {
        {{44 + 5, 93 + 10}, true, true, G::LeftGrip},
        {{44 + 55, 93 + 10}, true, true, G::RightGrip},
        {{44 + 30, 93 + 10}, true, true, G::MoveGrip},
        // The middle turns the text where the printer takes no position.
        {{44 + 31, 93 + 10}, false, true, G::RightGrip},
        {{44 + 30, 93 + 10}, false, true, G::LeftGrip}, // the middle itself is left
        {{44 + 60, 93 + 10}, true, false, -1},          // right edge is outside
        {{44 + 30, 93 + 20}, true, false, -1},          // bottom edge is outside
        {{2, 2}, true, false, -1},                      // off the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " " << c.position);
        int grip = -1;
        EXPECT_EQ(G::HitTest(page, text, 0, c.position, c.point, grip), c.hit);
        EXPECT_EQ(grip, c.grip);
    }
}

TEST(WatermarkGeometry, AQuarterTurnedTextIsHitInItsVerticalBandOnly)
{
    const wxRect page(0, 0, 154, 199);
    const wxRect text(70, 130, 60, 16); // turned by 90: x 70 to 86, y 70 to 130
    int grip = 0;
    EXPECT_TRUE(G::HitTest(page, text, 90, true, wxPoint(78, 100), grip));
    EXPECT_EQ(grip, G::MoveGrip);
    grip = 0;
    EXPECT_TRUE(G::HitTest(page, text, 90, true, wxPoint(72, 100), grip));
    EXPECT_EQ(grip, G::LeftGrip);
    grip = 0;
    EXPECT_FALSE(G::HitTest(page, text, 90, true, wxPoint(100, 100), grip));
    EXPECT_FALSE(G::HitTest(page, text, 90, true, wxPoint(78, 140), grip));
    EXPECT_TRUE(G::HitTest(page, text, -90, true, wxPoint(60, 150), grip));
    EXPECT_FALSE(G::HitTest(page, text, -90, true, wxPoint(78, 150), grip));
}

TEST(WatermarkGeometry, MovingTenPixelsRightAndUpAddsTheScaledDistance)
{
    const wxPoint moved =
        G::MovedPosition(wxPoint(100, -50), wxPoint(60, 80), wxPoint(70, 70), 0.5, 0.5, 100);
    EXPECT_EQ(moved, wxPoint(2100, 1950));
    EXPECT_EQ(G::MovedPosition(wxPoint(5, 5), wxPoint(60, 80), wxPoint(60, 80), 0.5, 0.5, 1),
              wxPoint(5, 5));
}

TEST(WatermarkGeometry, TurningPointsTheTextAtThePointerWithinAQuarterTurn)
{
    const wxPoint centre(100, 100);
    struct Case
    {
        wxPoint pointer;
        bool left;
        int angle;
    };
    const Case cases[] = {
        {{100, 40}, false, 90},
        {{160, 100}, false, 0},
        {{140, 60}, false, 45},
        {{60, 60}, true, -45},
        // Negative angles round toward zero ("+0.5 truncated"): down and left is -134 before
        // the left grip's half turn, straight down -89, straight left -179.
        {{60, 140}, true, 46},
        {{100, 160}, false, -89},
        {{40, 100}, true, 1},
        // Beyond the vertical the angle stays at the quarter turn.
        {{40, 60}, false, 90},
        {{40, 140}, false, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y << " " << c.left);
        EXPECT_EQ(G::SpinAngle(centre, c.pointer, c.left), c.angle);
    }
}

TEST(WatermarkGeometry, TheTextCentreFollowsThePageOffsetAndPosition)
{
    EXPECT_EQ(G::TextCentre(wxPoint(4, 3), wxSize(154, 199), wxPoint(10, -5)),
              wxPoint(4 + 77 + 10, 3 + 99 - 5));
}

TEST(WatermarkGeometry, ADraggedTextStandsWhileItsTurnedBoxMeetsThePage)
{
    const wxSize page(154, 199);
    struct Case
    {
        int angle;
        wxRect text;
        bool meets;
    };
    const Case cases[] = {
        {0, {40, 90, 60, 20}, true},
        {0, {150, 90, 60, 20}, true},  // overlaps the right edge
        {0, {160, 90, 60, 20}, false}, // wholly right of the page
        {0, {-70, 90, 60, 20}, false},
        {90, {-10, 100, 60, 20}, true}, // turned up: x -10 to 10
        {90, {-30, 100, 60, 20}, false},
        // Turned by 45 from above the top-left corner: the box's bounds reach the page, the box
        // does not.
        {45, {-40, -5, 60, 20}, false},
        {45, {-20, 30, 60, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " at " << c.text.x << ", " << c.text.y);
        EXPECT_EQ(G::TextMeetsPage(c.angle, c.text, page), c.meets);
    }
}
