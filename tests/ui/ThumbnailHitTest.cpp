// What lies under a point of a thumbnail group: the header band and its boxes, bitmaps, the
// gaps between them, titles, media names, the extra area on a bitmap and the rows' edges, in
// the normal and the sheet view.
#include "FakeThumbnailView.h"
#include "GroupInfo.h"
#include "MouseInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flags an answer has set, by name.
std::string Flags(const MouseInfo& answer)
{
    // The names are joined in the order of this table, and the tests compare whole strings, so an
    // expected text has to keep the order: "bitmap extra", not "extra bitmap".
    const std::pair<bool, const char*> flags[] = {
        {answer.m_bOnHeader, "header"}, {answer.m_bOnHeaderIcon, "icon"},
        {answer.m_bOnHeaderBox, "box"}, {answer.m_bOnBitmap, "bitmap"},
        {answer.m_bOnExtra, "extra"},   {answer.m_bInGap, "gap"},
        {answer.m_bOnTitle, "title"},   {answer.m_bOnMediaName, "media"},
        {answer.m_bOnRowEdge, "edge"},
    };
    std::string names;
    for (const auto& flag : flags) {
        if (flag.first)
            names += names.empty() ? flag.second : std::string(" ") + flag.second;
    }
    return names;
}

const wxSize IconSize(12, 12);

} // namespace

TEST(ThumbnailHitTest, FindsWhatLiesUnderAPoint)
{
    struct Case
    {
        const char* what;
        wxPoint point;
        std::string flags;
        // On a gap this is the position where an item would be inserted: right of items 0 to 2 it
        // is 3, although item 3 itself lies in the next row. Where the point meets no row it is
        // -1.
        int index;
        // The title and the media name are centred under the bitmap: a title 40 wide starts at 20
        // + (100 - 40) / 2 = 50. Gaps, row edges and plain space leave the rectangle empty.
        wxRect rect;
        bool mediaNames = false;
        // Relative to the bitmap; a negative x counts from its right edge. With -2 and a width of
        // 10 the area starts at 20 + 100 - 2 - 10 = 108, and its y is 20 + 2 = 22.
        wxRect extra = wxRect();
        bool open = true;
    };
    // Rows of items 0 ... 2, 3 ... 5 and 6, 7, each 158 high. Item 0's bitmap lies at
    // (20, 20, 100, 80), its title (40 x 14) at (50, 106), its media name (60 x 14) at (40, 125).
    const Case cases[] = {
        {"header band over the first row", {200, 10}, "header", -1, {}},
        {"header icon", {6, 5}, "header icon", -1, {4, 2, 12, 12}},
        {"header box", {390, 5}, "header box", -1, {388, 3, 6, 6}},
        {"space above the first row's bitmaps", {50, 18}, "", 0, {}},
        {"space above the second row's bitmaps", {50, 176}, "", 3, {}},
        {"gap before the row's first bitmap", {10, 50}, "gap", 0, {}},
        {"first bitmap", {25, 50}, "bitmap", 0, {20, 20, 100, 80}},
        {"right of the row's last cell", {370, 50}, "gap", 3, {}},
        {"last pixel line of a row", {50, 157}, "edge", 0, {}},
        {"title", {60, 110}, "title", 0, {50, 106, 40, 14}},
        {"media name", {60, 130}, "media", 0, {40, 125, 60, 14}, true},
        {"where a media name would be", {60, 130}, "", 0, {}},
        {"extra area", {110, 25}, "bitmap extra", 0, {108, 22, 10, 10}, false, {-2, 2, 10, 10}},
        {"beside the extra area", {30, 50}, "bitmap", 0, {20, 20, 100, 80}, false, {-2, 2, 10, 10}},
        {"closed group", {50, 50}, "", -1, {}, false, {}, false},
        {"below the rows", {50, 500}, "", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeThumbnailView view(std::vector<int>(8, 100), 400);
        view.m_uiInfo.m_iRowHeight = 158;
        view.m_uiInfo.m_bMediaNames = c.mediaNames;
        view.m_extra = c.extra;
        GroupInfo& group = view.AddGroup(8);
        view.LayOut();
        // Closed only after the layout, so the rows exist and it is the flag alone that hides them
        // from the hit test.
        group.m_bOpen = c.open;
        MouseInfo answer;
        group.GetMouseInfo(c.point, wxPoint(0, 0), 400, answer, IconSize);
        EXPECT_EQ(Flags(answer), c.flags);
        EXPECT_EQ(answer.m_iIndex, c.index);
        EXPECT_EQ(answer.m_rect, c.rect);
    }
}

TEST(ThumbnailHitTest, RowWithoutItemsIsAnInsertionPoint)
{
    FakeThumbnailView view(std::vector<int>(8, 100), 400);
    view.m_uiInfo.m_iRowHeight = 158;
    // A group without items, placed after item 7. Its layout still makes one row, with a count of
    // 0, and that row is what the point falls into.
    GroupInfo& group = view.AddGroup(0, 8);
    view.LayOut();
    MouseInfo answer;
    group.GetMouseInfo(wxPoint(50, 50), wxPoint(0, 0), 400, answer, IconSize);
    EXPECT_EQ(Flags(answer), "gap");
    EXPECT_EQ(answer.m_iIndex, 8);

    // The answer is used again, so it is cleared first; otherwise the gap flag of the first call
    // could pass for a result of the second.
    answer.Reset();
    // Asked directly, the row answers with the first item it is given, 5, and not with the start
    // of the group.
    group.GetMouseRowInfo(wxPoint(50, 50), wxPoint(0, 0), 0, 5, 0, answer);
    EXPECT_EQ(Flags(answer), "gap");
    EXPECT_EQ(answer.m_iIndex, 5);
}

TEST(ThumbnailHitTest, SheetCellsHoldBothSides)
{
    // One row: (0, 1) | (2, 3) | (4, blank); the back of a sheet is 4 pixels off its front.
    FakeThumbnailView view(std::vector<int>(5, 100), 1000, LayoutInfo::SheetView);
    view.m_uiInfo.m_iRowHeight = 158;
    // The group is not duplex here, and the blank back is -1, not -2, so it keeps the room of a
    // side.
    view.m_layout.SetSheetInfo(view, {{0, 1}, {2, 3}, {4, -1}});
    GroupInfo& group = view.AddGroup(5);
    view.LayOut();
    // The x positions below hold only while all sheets share one row. The blank side is not
    // counted as an item.
    ASSERT_EQ(group.m_vRowItems, (std::vector<int>{5}));
    struct Case
    {
        const char* what;
        int x;
        std::string flags;
        int index;
    };
    // Each sheet takes 20 + 100 + 4 + 100 = 224 pixels. Item 1 starts at 124, so 122 is in the
    // 4-pixel gap before it. The blank back spans 572 to 671 and answers with its sheet's item, 4;
    // from 672 on the position is after the last item, 5.
    const Case cases[] = {
        {"back of the first sheet", 150, "bitmap", 1},
        {"between the two sides", 122, "gap", 1},
        {"blank back of the last sheet", 600, "gap", 4},
        {"past the last sheet", 680, "gap", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseInfo answer;
        group.GetMouseInfo(wxPoint(c.x, 50), wxPoint(0, 0), 1000, answer, IconSize);
        EXPECT_EQ(Flags(answer), c.flags);
        EXPECT_EQ(answer.m_iIndex, c.index);
    }
}
