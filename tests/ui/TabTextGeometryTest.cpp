// The tab-text table's arithmetic: pool size, scroll positions, row layout, page numbers and the
// tab dialog's counters.
#include "TabTextGeometry.h"

#include <gtest/gtest.h>

using namespace TabTextGeometry;

// The expected pool is the smaller of windowHeight / rowHeight + 1 and records. 320 / 80 fits
// exactly 4 rows and still asks for 5, because a view scrolled by part of a row shows a piece of
// one more. 79 / 80 = 0 still gives 1, while 0 records give 0.
TEST(TabTextGeometry, PoolHoldsTheRowsThatFitPlusOneAndNoMoreThanTheRecords)
{
    struct Case
    {
        int windowHeight, rowHeight, records, pool;
    };
    const Case cases[] = {
        {300, 80, 10, 4}, // 300 / 80 = 3, plus one cut at the top
        {300, 80, 2, 2},  {320, 80, 10, 5}, {300, 80, 0, 0},
        {300, 0, 10, 1}, // no panel yet: the first one is made
        {79, 80, 99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowHeight << "/" << c.rowHeight << " "
                                        << c.records);
        EXPECT_EQ(PoolSize(c.windowHeight, c.rowHeight, c.records), c.pool);
    }
    EXPECT_EQ(RowHeight(15), 80);
}

// The record is pixels / rowHeight rounded down, and top is record * rowHeight - pixels, so top
// stays between -79 and 0 for 80-pixel rows. For 239 pixels that is record 2 and 160 - 239 = -79.
TEST(TabTextGeometry, ScrollingShowsTheRecordsFromTheFirstWholeRowAboveTheView)
{
    struct Case
    {
        int pixels;
        int record, top;
    };
    const Case cases[] = {
        {0, 0, 0},     {81, 1, -1}, {79, 0, -79},
        {80, 1, 0},    // an exact multiple puts that record at the top, filling the view
        {160, 2, 0},   {239, 2, -79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        const ViewStart start = FirstShown(c.pixels, 80);
        EXPECT_EQ(start.record, c.record);
        EXPECT_EQ(start.top, c.top);
    }
    // The panel below the first follows one row lower: record 2 at 79 when scrolled to 81.
    EXPECT_EQ(FirstShown(81, 80).top + 80, 79);
    EXPECT_EQ(FirstShown(500, 0).record, 0) << "no row height: nothing to divide by";
}

// The position is (index + 1) * rowHeight minus the view height, never below 0. Record 3 ends at 4
// * 80 = 320, and 320 - 278 = 42; record 2 ends at 240, already inside the view, so the position
// stays 0.
TEST(TabTextGeometry, IndexToScrollPosShowsTheRecordAsTheLastFullRow)
{
    EXPECT_EQ(IndexToScrollPos(0, 80, 278), 0);
    EXPECT_EQ(IndexToScrollPos(2, 80, 278), 0);
    EXPECT_EQ(IndexToScrollPos(3, 80, 278), 42);
    EXPECT_EQ(IndexToScrollPos(98, 80, 278), 7920 - 278);
    EXPECT_EQ(IndexToScrollPos(5, 0, 278), 0);
}

TEST(TabTextGeometry, PageFieldNarrowsWithTheFirstColumnUpToSixtyPixels)
{
    struct Case
    {
        int column, field;
    };
    const Case cases[] = {{40, 34}, {65, 59}, {66, 60}, {200, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(PageFieldWidth(c.column), c.field);
        // The panel width is the column plus 160 + 200. Of the two size pairs only the heights, 25
        // and 20, reach the expected rectangles. The field is column - 6 capped at 60, so 65 gives
        // 59 and 200 gives 60, while the rectangle below it has no cap.
        const RowLayout layout = LayoutRow(c.column, 160, 200, 15, {50, 25}, {70, 20});
        EXPECT_EQ(layout.page, wxRect(4, 1, c.field, 25));
        EXPECT_EQ(layout.before, wxRect(4, 29, c.column - 6, 20));
        EXPECT_EQ(layout.text, wxRect(c.column, 1, 160 - 24, 60)) << "the tab strip stays free";
        EXPECT_EQ(layout.panel, wxSize(c.column + 360, 80));
    }
}

TEST(TabTextGeometry, ArrowsGoRightOfTheValuesOrTwelvePixelsFromTheColumnEnd)
{
    struct Case
    {
        int valueWidth, bitmapWidth, labelWidth, column, x;
    };
    // The third case traced: the wider of 10 and 14 plus the label's 80 is 94, and 94 + 20 = 114
    // is below 115, so x is 94 + 12 = 106. One pixel less of column would place the arrows from
    // the edge instead.
    const Case cases[] = {
        {60, 14, 80, 200, 152},  // room: 12 right of labels and values
        {60, 14, 80, 160, 148},  // 140 + 20 is not below 160: 12 left of the edge
        {10, 14, 80, 115, 106},  // the alignment picture counts when wider than the values
        {60, 14, 80, 10, 4},     // never closer than 4 to the column's left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ArrowXPos(c.valueWidth, c.bitmapWidth, c.labelWidth, c.column), c.x);
    }
}

// Zero stands for text without a usable page, and "0" and "-3" give it too, so a caller can only
// test for a positive result. Leading blanks are skipped, and a number too large for a 32-bit int
// ends at the cap of 1000000.
TEST(TabTextGeometry, PageNumbersReadTheLeadingDigits)
{
    struct Case
    {
        const wchar_t* text;
        int page;
    };
    const Case cases[] = {{L"12", 12},  {L"12abc", 12}, {L"  7", 7}, {L"abc", 0},
                          {L"", 0},     {L"0", 0},      {L"-3", 0},  {L"99999999999999", 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text));
        EXPECT_EQ(PageNumber(c.text), c.page);
    }
}

TEST(TabTextGeometry, CutCountsOfPresetsAreTakenOnlyFromOneToThirtyTwo)
{
    struct Case
    {
        const wchar_t* text;
        bool taken;
        int cuts;
    };
    const Case cases[] = {{L"5", true, 5}, {L"32", true, 32}, {L"1", true, 1}, {L"0", false, 7},
                          {L"x", false, 7}, {L"", false, 7},  {L"33", false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text));
        // Set anew for each case, 7 shows whether a refused text left the caller's value alone. No
        // accepted case expects 7, so a missing write would show as well.
        int cuts = 7;
        EXPECT_EQ(ParseCutCount(c.text, cuts), c.taken);
        EXPECT_EQ(cuts, c.cuts);
    }
}

TEST(TabTextGeometry, TabsToInsertLeaveRoomForNinetyNineTabs)
{
    struct Case
    {
        int tabs;
        long min, max, value;
    };
    // The maximum is 99 - tabs: 5 tabs leave 94. From 99 tabs on all three values are 0, so 120
    // must not give -21.
    const Case cases[] = {{0, 1, 99, 1}, {5, 1, 94, 1}, {98, 1, 1, 1}, {99, 0, 0, 0},
                          {120, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs);
        const InsertLimit limit = TabsToInsert(c.tabs);
        EXPECT_EQ(limit.min, c.min);
        EXPECT_EQ(limit.max, c.max);
        EXPECT_EQ(limit.value, c.value);
    }
}

TEST(TabTextGeometry, TheTotalIsPaddedToTenCharacters)
{
    EXPECT_EQ(TotalTabText(5), "5         ");
    EXPECT_EQ(TotalTabText(99), "99        ");
    EXPECT_EQ(TotalTabText(1234567890), "1234567890");
}

TEST(TabTextGeometry, TabsAreNumberedWithinTheSetOfCuts)
{
    for (int cuts : {4, 3}) {
        SCOPED_TRACE(cuts);
        std::vector<int> numbers;
        for (int i = 0; i < 5; ++i)
            numbers.push_back(TabNumber(i, cuts));
        // The number is index % cuts + 1: index 4 gives 1 with four cuts and 2 with three.
        EXPECT_EQ(numbers, cuts == 4 ? (std::vector<int>{1, 2, 3, 4, 1})
                                     : (std::vector<int>{1, 2, 3, 1, 2}));
    }
    EXPECT_EQ(TabNumber(7, 0), 1) << "a cut count below 1 counts as 1";
}
