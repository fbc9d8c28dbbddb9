// A thumbnail group's rows and draw range: which row holds an item, the draw range from the
// distances to the screen's edges, the rows to draw, and where an item's bitmap lies in the
// normal, sheet, spread and horizontal layouts.
#include "FakeThumbnailView.h"
#include "GroupInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the wxArrayInt into a vector, so that EXPECT_EQ can compare it with a braced list and
// print both sides when they differ.
std::vector<int> ToVector(const wxArrayInt& values)
{
    return std::vector<int>(values.begin(), values.end());
}

// Eight items of width 100 at client width 400: rows of 3, 3 and 2, each `rowHeight` high.
struct EightItems
{
    // Each cell is 20 pixels of space and a 100-pixel bitmap, so three cells take 360 pixels and a
    // fourth would need 480 of the 400.
    explicit EightItems(int rowHeight = 100) : view(std::vector<int>(8, 100), 400)
    {
        // The row height has to be in place before LayOut, which works out the group's height from
        // it: three rows of 158 give 474.
        view.m_uiInfo.m_iRowHeight = rowHeight;
        view.AddGroup(8);
        view.LayOut();
    }
    GroupInfo& group() { return *view.m_groups.front(); }

    FakeThumbnailView view;
};

} // namespace

TEST(ThumbnailGroup, KeepsTheRowsOfItsLayout)
{
    EightItems items(158);
    const GroupInfo& group = items.group();
    EXPECT_EQ(group.m_vRowItems, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(group.m_iRows, 3);
    EXPECT_EQ(group.m_iHeight, 3 * 158);
    EXPECT_EQ(group.m_iDrawStart, -1) << "no draw range before the first visible range";
    EXPECT_EQ(group.m_iDrawEnd, -1);

    FakeThumbnailView sheets(std::vector<int>(6, 100), 300, LayoutInfo::SheetView);
    sheets.m_duplex = true;
    sheets.m_layout.SetSheetInfo(sheets, {{0, 1}, {2, 3}, {4, 5}});
    // The group holds items 1 to 4, so its first sheet is shared with item 0 and its last with
    // item 5. In duplex those foreign sides become -2 and take no room: the sheets are 100, 204
    // and 100 wide, and with 20 pixels before each, two neighbours need 344 of the 300 pixels.
    GroupInfo& middle = sheets.AddGroup(4, 1);
    sheets.LayOut();
    EXPECT_EQ(middle.m_vSheets, (std::vector<SheetInfo>{{-2, 1}, {2, 3}, {4, -2}}));
    EXPECT_EQ(middle.m_vRowSheets, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(middle.m_vRowItems, (std::vector<int>{1, 2, 1}));
}

TEST(ThumbnailGroup, FindsTheRowOfAnItem)
{
    EightItems items;
    // The last entry is the index just past the group, which has no row. An index below the group
    // is answered with row 0 instead, so the result alone does not tell that an index is too low.
    const int rowOf[] = {0, 0, 0, 1, 1, 1, 2, 2, -1};
    for (int index = 0; index < 9; ++index)
        EXPECT_EQ(items.group().GetIndexRow(index), rowOf[index]) << "item " << index;
    EXPECT_EQ(items.group().GetIndexRow(-1), 0);

    FakeThumbnailView view(std::vector<int>(13, 100), 400);
    view.AddGroup(8);
    // With no first item given, this group goes on where the first one ends: it holds items 8 to
    // 12, in a row of three and a row of two.
    GroupInfo& second = view.AddGroup(5);
    EXPECT_EQ(second.GetIndexRow(0), -1) << "no rows before the layout";
    view.LayOut();
    // The three rows of the first group count too: item 8 is in row 0 of its own group and so in
    // row 3 of the view, item 12 in rows 1 and 4.
    EXPECT_EQ(second.GetRowFromIndex(8), 3) << "numbered across the groups";
    EXPECT_EQ(second.GetRowFromIndex(12), 4);
}

TEST(ThumbnailGroup, DrawRangeFollowsTheScreenEdgesByWholeRows)
{
    struct Case
    {
        int above; // top of the screen below the group's top
        int start;
        int startRow;
    };
    // A row counts as passed only when the edge is beyond its last pixel line: at 100 row 0 is
    // still drawn, at 101 drawing starts with row 1 and its first item, 3. Distances above the
    // group give row 0, and those past its end stay at the last row.
    const Case starts[] = {
        {-30, 0, 0}, {0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {101, 3, 1}, {250, 6, 2}, {1000, 6, 2},
    };
    for (const Case& c : starts) {
        // SetDrawStart stores its result in the group, so each case starts from a new one.
        EightItems items;
        EXPECT_EQ(items.group().SetDrawStart(c.above, 100), c.startRow) << "above " << c.above;
        EXPECT_EQ(items.group().m_iDrawStart, c.start) << "above " << c.above;
    }
    // The end mirrors the start, counting rows from the bottom: 150 pixels below the screen hide
    // row 2 whole, so drawing ends with item 5 of row 1, and 201 pixels hide two rows. Here
    // `start` holds the last item to draw.
    const Case ends[] = {
        {0, 7, 2}, {100, 7, 2}, {150, 5, 1}, {201, 2, 0}, // `above` is the distance below here
    };
    for (const Case& c : ends) {
        EightItems items;
        items.group().SetDrawEnd(c.above, 100);
        EXPECT_EQ(items.group().m_iDrawEnd, c.start) << "below " << c.above;
        EXPECT_EQ(items.group().m_iDrawEndRow, c.startRow) << "below " << c.above;
    }
}

TEST(ThumbnailGroup, DrawsTheRowsOfItsDrawRange)
{
    EightItems items;
    GroupInfo& group = items.group();
    wxArrayInt rows;
    EXPECT_EQ(group.GetDrawInfo(rows), 0);
    EXPECT_TRUE(rows.empty()) << "no draw range yet";

    // The wxSize is a pair of first and last item, both included, not a size.
    group.SetDrawStartEnd(wxSize(3, 7));
    // The return value is the first row to draw, and the array gets the item count of each row
    // from there on: row 1 has three items, row 2 has two.
    EXPECT_EQ(group.GetDrawInfo(rows), 1);
    EXPECT_EQ(ToVector(rows), (std::vector<int>{3, 2}));
    EXPECT_TRUE(group.IsVisible(3));
    EXPECT_FALSE(group.IsVisible(2));

    rows.clear();
    group.m_bOpen = false;
    EXPECT_EQ(group.GetDrawInfo(rows), 1);
    EXPECT_TRUE(rows.empty()) << "a closed group shows no row";

    FakeThumbnailView horizontal(std::vector<int>(12, 100), 400, LayoutInfo::NormalView, 4);
    GroupInfo& row = horizontal.AddGroup(12);
    horizontal.LayOut();
    // In the horizontal layout the range may begin and end inside the row, so the count is 9 - 5 +
    // 1 = 5 and not the row's twelve items.
    row.SetDrawStartEnd(wxSize(5, 9));
    rows.clear();
    EXPECT_EQ(row.GetDrawInfo(rows), 0);
    EXPECT_EQ(ToVector(rows), (std::vector<int>{5})) << "only the visible items of one row";
}

TEST(ThumbnailGroup, PlacesTheBitmapOfAnItem)
{
    EightItems items(158);
    struct Case
    {
        int item;
        wxRect rect;
    };
    // Item 4 is the second of row 1: x is 20 + 100 + 20 = 140, and y is one row of 158 plus the 20
    // pixels above the bitmap.
    const Case normal[] = {
        {0, {20, 20, 100, 80}},
        {4, {140, 178, 100, 80}},
        {7, {140, 336, 100, 80}},
        {8, {}}, // not an item of the group
        {-1, {}},
    };
    for (const Case& c : normal)
        EXPECT_EQ(items.group().GetBitmapRect(c.item), c.rect) << "item " << c.item;

    items.group().m_iTop = 500;
    EXPECT_EQ(items.group().GetBitmapRect(4), wxRect(140, 678, 100, 80)) << "from the group's top";

    // Sheet view: (-2, 1) | (2, 3) | (4, -2), a row each; the back of a sheet is 4 pixels off
    // its front.
    FakeThumbnailView sheets(std::vector<int>(6, 100), 300, LayoutInfo::SheetView);
    sheets.m_duplex = true;
    sheets.m_uiInfo.m_iRowHeight = 100;
    sheets.m_layout.SetSheetInfo(sheets, {{0, 1}, {2, 3}, {4, 5}});
    GroupInfo& group = sheets.AddGroup(4, 1);
    sheets.LayOut();
    const Case sheetView[] = {
        {1, {20, 20, 100, 80}},
        {2, {20, 120, 100, 80}},
        {3, {124, 120, 100, 80}},
        {4, {20, 220, 100, 80}},
    };
    for (const Case& c : sheetView)
        EXPECT_EQ(group.GetBitmapRect(c.item), c.rect) << "sheet view, item " << c.item;

    // Spread view, one row: (-2, 0) | (1, 2) | (3, 4) | (5, -1).
    FakeThumbnailView spread(std::vector<int>(6, 100), 1000, LayoutInfo::SpreadView);
    spread.m_layout.SetSheetInfo(spread, {{0, 1}, {2, 3}, {4, 5}});
    GroupInfo& all = spread.AddGroup(6);
    spread.LayOut();
    // The side marked -2 takes no room, so item 0 starts at 20. Item 1 follows after 20 pixels, at
    // 140, and item 2 after only 4, at 244, because they share a sheet.
    const Case spreadView[] = {
        {0, {20, 20, 100, 80}},
        {1, {140, 20, 100, 80}},
        {2, {244, 20, 100, 80}},
        {5, {588, 20, 100, 80}},
    };
    for (const Case& c : spreadView)
        EXPECT_EQ(all.GetBitmapRect(c.item), c.rect) << "spread view, item " << c.item;

    FakeThumbnailView horizontal(std::vector<int>(10, 100), 400, LayoutInfo::NormalView, 4);
    GroupInfo& row = horizontal.AddGroup(10);
    horizontal.LayOut();
    // The client width does not break a horizontal row: three cells of 120 and the space before
    // the bitmap give 380, though the bitmap then ends at 480.
    EXPECT_EQ(row.GetBitmapRect(3), wxRect(380, 20, 100, 80)) << "one row";
}
