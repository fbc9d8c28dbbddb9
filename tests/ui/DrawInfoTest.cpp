// The visible range of a thumbnail view: the items and draw ranges for a screen in the
// horizontal row and over groups stacked vertically, including screens beyond the items.
#include "DrawInfo.h"
#include "FakeThumbnailView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Group 0: items 0 ... 7 in rows 3, 3, 2 (width 100); group 1: items 8 ... 12 in rows 4 and 1
// (width 70); rows 100 high, so the groups span y 0 ... 300 and 300 ... 500.
struct TwoGroups
{
    // With a client width of 400 and gaps of 20, three items of 100 fit in a row and a fourth
    // would need at least 460. Of the items 70 wide four fit, and a fifth would need at least 430.
    TwoGroups() : view(Widths(), 400)
    {
        view.m_uiInfo.m_iRowHeight = 100;
        view.AddGroup(8);
        view.AddGroup(5);
        view.LayOut();
    }
    static std::vector<int> Widths()
    {
        std::vector<int> widths(8, 100);
        widths.insert(widths.end(), 5, 70);
        return widths;
    }
    GroupInfo& group(int g) { return *view.m_groups[static_cast<std::size_t>(g)]; }

    FakeThumbnailView view;
};

} // namespace

TEST(VisibleRange, HorizontalRowWalksTheItemsFromTheLeft)
{
    struct Case
    {
        int left; // the screen spans left ... right
        int right;
        wxSize range;
        int originX;
    };
    // Items start 120 apart, 100 wide plus a gap of 20. A screen from 250 to 650 therefore begins
    // in item 2, which starts at 240, and ends in item 5, which starts at 600. The right edge is
    // inclusive: at 120 item 1 is already in range, at 100 it is not.
    const Case cases[] = {
        {250, 650, {2, 5}, 240},    {0, 100, {0, 0}, 0},       {0, 120, {0, 1}, 0},
        {1100, 1500, {9, 9}, 1080}, {1200, 1600, {-1, -1}, 0}, // beyond the last item
        {-50, -1, {-1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " ... " << c.right);
        FakeThumbnailView view(std::vector<int>(10, 100), 400, LayoutInfo::NormalView, 4);
        GroupInfo& group = view.AddGroup(10);
        view.LayOut();
        DrawInfo info;
        // The wxSize argument carries the left and right edge, not a size. The call returns the
        // range and also writes the origin into the DrawInfo and the draw range into the group.
        EXPECT_EQ(info.GetHorizontalStartEndIndex(view.m_groups, view, wxSize(c.left, c.right)),
                  c.range);
        EXPECT_EQ(info.m_ptOrigin, wxPoint(c.originX, 0));
        EXPECT_EQ(group.m_iDrawStart, c.range.x);
        EXPECT_EQ(group.m_iDrawEnd, c.range.y);
    }

    FakeThumbnailView empty({}, 400, LayoutInfo::NormalView, 4);
    empty.AddGroup(0);
    EXPECT_EQ(DrawInfo().GetHorizontalStartEndIndex(empty.m_groups, empty, wxSize(0, 400)),
              wxSize(-1, -1));
}

TEST(VisibleRange, VerticalScreenSpansGroups)
{
    TwoGroups view;
    // Scrolled by 250 with a height of 200, the screen covers y 250 to 450. It cuts the row at 200
    // with items 6 and 7 and both rows of the second group, hence 6 to 12.
    view.view.m_uiInfo.m_iScrollY = 250;
    view.view.m_clientHeight = 200;
    DrawInfo info;
    EXPECT_EQ(info.GetStartEndIndex(view.view, view.view.m_uiInfo, /*vertical=*/true),
              wxSize(6, 12));
    EXPECT_EQ(info.m_ptOrigin, wxPoint(0, 200)) << "the top of the first row drawn";
    EXPECT_EQ(view.group(0).m_iDrawStart, 6);
    EXPECT_EQ(view.group(0).m_iDrawEnd, 7);
    // Draw ranges count from the group's own first item, so items 8 to 12 are 0 to 4 here.
    EXPECT_EQ(view.group(1).m_iDrawStart, 0);
    EXPECT_EQ(view.group(1).m_iDrawEnd, 4);
}

TEST(VisibleRange, ScreenWithinOneGroupDrawsItsRowsOnScreen)
{
    struct Case
    {
        int top;
        int bottom;
        wxSize range;
        int originY;
    };
    // Whole rows are drawn: 120 to 180 lies inside the row from 100 to 200, so items 3 to 5 are in
    // range. At y 300 the last row of group 0 and the first of group 1 both touch the line, giving
    // 6 to 11.
    const Case cases[] = {
        {0, 150, {0, 5}, 0},
        {120, 180, {3, 5}, 100},
        {310, 450, {8, 12}, 300},
        {300, 300, {6, 11}, 200}, // the boundary line belongs to both groups
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " ... " << c.bottom);
        TwoGroups view;
        DrawInfo info;
        EXPECT_EQ(info.GetVerticalStartEndIndex(view.view.m_groups, wxSize(c.top, c.bottom), 100),
                  c.range);
        EXPECT_EQ(info.m_ptOrigin.y, c.originY);
    }
}

TEST(VisibleRange, ScreenBelowTheLastGroupIsEmpty)
{
    TwoGroups view;
    // Closed after the layout without laying out again, which is enough because no group stands
    // below it whose top would move.
    view.group(1).m_bOpen = false; // 16 high: the groups end at y 316
    DrawInfo info;
    EXPECT_EQ(info.GetVerticalStartEndIndex(view.view.m_groups, wxSize(400, 800), 100),
              wxSize(-1, -1));
    EXPECT_EQ(info.m_ptOrigin.y, 0);
    for (const auto& group : view.view.m_groups) {
        EXPECT_EQ(group->m_iDrawEnd, -1) << "no group draws or requests anything";
        EXPECT_FALSE(group->UpdateBitmaps());
    }

    // The closed group covers y 300 to 316, so a screen from 310 still touches it and the range
    // names all its items.
    EXPECT_EQ(info.GetVerticalStartEndIndex(view.view.m_groups, wxSize(310, 800), 100),
              wxSize(8, 12))
        << "a closed group reaching the screen";
}
