/*
 * Tests the planners that arrange a group's controls and boxes: plain sizes go in, and rows,
 * columns and spacings come back as data. The control tests feed pixel extents from both sides of
 * a limit to PlanControlRows and compare the placements. The box test adds up the returned spacers
 * to find where the boxes start, and the last test runs a table of icon ids through the choice of
 * panel.
 */
#include "GroupLayoutPlan.h"
#include "JPGroupContainer.h"

#include <gtest/gtest.h>

namespace {

constexpr int IconWidthPx = 20;

// 200 pixels is below the 272 limit, so such a control can share a row; the tests vary its height
// and icon.
ControlExtent Narrow(int heightPx = 24, bool hasIcon = true)
{
    return {200, heightPx, hasIcon};
}

std::vector<int> Columns(const ControlRowsPlan& plan)
{
    std::vector<int> columns;
    for (const ControlPlacement& place : plan.placements)
        columns.push_back(place.column);
    return columns;
}

std::vector<int> Rows(const ControlRowsPlan& plan)
{
    std::vector<int> rows;
    for (const ControlPlacement& place : plan.placements)
        rows.push_back(place.row);
    return rows;
}

} // namespace

// The second control has an icon, so the exception for iconless neighbours cannot blur the limit.
// At 272 the first control fills row 0, and the second opens row 1, which is planned with two
// columns though it holds one control: {1, 2}.
TEST(ControlRowsPlan, AControlWiderThan271PixelsStandsInARowOfItsOwn)
{
    struct Case
    {
        int widthPx;
        std::vector<int> rowColumns;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {271, {2}, {0, 0}},
        {272, {1, 2}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthPx);
        const ControlRowsPlan plan =
            PlanControlRows({{c.widthPx, 24, true}, Narrow()}, IconWidthPx);
        EXPECT_EQ(plan.rowColumns, c.rowColumns);
        EXPECT_EQ(Rows(plan), c.rows);
    }
}

// Heights 32 and 10 differ by 22, so the third control goes to column 1; 31 and 10 differ by 21,
// and it goes to column 0.
TEST(ControlRowsPlan, ColumnOneTakesTheNextControlOnceColumnZeroIs22PixelsTaller)
{
    // The first two controls open the columns; the third follows the height difference.
    struct Case
    {
        int firstHeightPx;
        int thirdColumn;
    };
    const Case cases[] = {{32, 1}, {31, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstHeightPx);
        const ControlRowsPlan plan =
            PlanControlRows({Narrow(c.firstHeightPx), Narrow(10), Narrow()}, IconWidthPx);
        EXPECT_EQ(Columns(plan), (std::vector<int>{0, 1, c.thirdColumn}));
        EXPECT_EQ(plan.rowColumns, std::vector<int>{2});
    }
}

TEST(ControlRowsPlan, AWideControlSharesItsRowOnlyWithANarrowEnoughIconlessNext)
{
    struct Case
    {
        const char* name;
        ControlExtent wide;
        bool nextHasIcon;
        std::vector<int> rowColumns;
        std::vector<int> rows;
        std::vector<int> columns;
    };
    // With the 20 pixel icon the limit is 292, so 291 is the widest control that may still share
    // its row.
    const int limit = IconWidthPx + 272;
    const Case cases[] = {
        {"narrower than icon + 272, iconless next", {limit - 1, 24, true}, false, {2}, {0, 0}, {0, 1}},
        {"as wide as icon + 272", {limit, 24, true}, false, {1, 2}, {0, 1}, {0, 0}},
        {"next has an icon", {limit - 1, 24, true}, true, {1, 2}, {0, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlRowsPlan plan =
            PlanControlRows({c.wide, Narrow(24, c.nextHasIcon)}, IconWidthPx);
        EXPECT_EQ(plan.rowColumns, c.rowColumns);
        EXPECT_EQ(Rows(plan), c.rows);
        EXPECT_EQ(Columns(plan), c.columns);
    }
    // The last control has no next one: alone in its row.
    EXPECT_EQ(PlanControlRows({{limit - 1, 24, true}}, IconWidthPx).rowColumns,
              std::vector<int>{1});
}

// Column 0 is 60 high, so the third and fourth controls both land below the 10 pixel one in column
// 1 and get a border. The 400 pixel control takes row 1 and the last one opens row 2; both are
// first in their column there, so their border is 0.
TEST(ControlRowsPlan, OnlyLaterControlsOfAColumnGetATopBorder)
{
    const ControlRowsPlan plan =
        PlanControlRows({Narrow(60), Narrow(10), Narrow(10), Narrow(10), {400, 30, true},
                         Narrow()},
                        IconWidthPx);
    std::vector<int> borders;
    for (const ControlPlacement& place : plan.placements)
        borders.push_back(place.topBorderPx);
    EXPECT_EQ(Columns(plan), (std::vector<int>{0, 1, 1, 1, 0, 0}));
    EXPECT_EQ(borders, (std::vector<int>{0, 0, 10, 10, 0, 0}));
    EXPECT_EQ(plan.rowColumns, (std::vector<int>{2, 1, 2}));
    EXPECT_TRUE(PlanControlRows({}, IconWidthPx).placements.empty());
}

TEST(BoxColumnsPlan, BoxesAlternateAndEachPairStartsLevel)
{
    const std::vector<int> heights = {60, 100, 50, 30, 20};
    const std::vector<BoxPlacement> plan = PlanBoxColumns(heights);
    ASSERT_EQ(plan.size(), heights.size());
    int tops[2] = {0, 0};
    std::vector<int> starts;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].column, static_cast<int>(i % 2));
        // A reference, so the addition below moves the column's bottom edge. Left: 10 + 60 = 70,
        // and spacer 50 starts the third box at 120. Right: 10 + 100 = 110, and spacer 10 starts
        // the fourth at 120 too.
        int& top = tops[plan[i].column];
        starts.push_back(top + plan[i].spacerPx);
        top += plan[i].spacerPx + heights[i];
    }
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_EQ(starts[2], starts[3]);
    EXPECT_EQ(plan[0].spacerPx, 10);
    EXPECT_EQ(plan[2].spacerPx, 50); // the left column catches up with the taller right box
    EXPECT_EQ(plan[3].spacerPx, 10);
}

TEST(GroupPanelChoice, EachIconIdGetsItsPanelOnlyUnderItsCondition)
{
    using K = GroupPanelKind;
    struct Case
    {
        int32_t iconId;
        int32_t bookletVersion;
        bool watermarks;
        K kind;
    };
    // 2503 needs version 30 (29 falls back to Plain) and 2508 needs watermarks, whatever the
    // version. The last six rows meet both conditions and still give Plain.
    const Case cases[] = {
        {2500, 0, false, K::Basic},    {2503, 30, false, K::Layout},
        {2503, 29, false, K::Plain},   {2503, 20, false, K::Plain},
        {2503, 0, false, K::Plain},    {2504, 0, false, K::Tintwell},
        {2508, 0, true, K::Stamping},  {2508, 30, false, K::Plain},
        {2509, 0, false, K::Details},  {2510, 0, false, K::Workflow},
        {2514, 0, false, K::Printer},  {2515, 0, false, K::About},
        {2501, 30, true, K::Plain},    {2502, 30, true, K::Plain},
        {2505, 30, true, K::Plain},    {2511, 30, true, K::Plain},
        {2513, 30, true, K::Plain},    {-1, 30, true, K::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iconId << " version " << c.bookletVersion);
        EXPECT_EQ(ChooseGroupPanel(c.iconId, c.bookletVersion, c.watermarks), c.kind);
    }
}
