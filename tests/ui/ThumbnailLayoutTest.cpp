// The thumbnail layout model: row breaking of items and sheets, the spread and duplex sheets of
// a group, the sheet rules, row height and thumbnail scaling, against the worked numbers of the
// grid view's geometry.
#include "BitmapInfo.h"
#include "FakeThumbnailView.h"
#include "LayoutInfo.h"
#include "ThumbnailView.h"
#include "UIInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FakeView = FakeThumbnailView;

// The plain pairing of six items, front and back; the tests derive the spread and group sheets
// from it.
std::vector<SheetInfo> ThreeSheets()
{
    return {{0, 1}, {2, 3}, {4, 5}};
}

} // namespace

TEST(ThumbnailLayout, BreaksItemsIntoRows)
{
    struct Case
    {
        const char* what;
        int orientation;
        std::vector<int> widths;
        int clientWidth;
        std::vector<int> rows;
        int width;
    };
    const int vertical = LayoutInfo::Vertical;
    const int horizontal = 4;
    // A cell is its width plus 20. Two items of 174 make 388 and are already too wide for a client
    // of 400, while 387 still fits. An item wider than the client gets a row to itself, with no
    // empty row before it, and the layout width grows to its 320.
    const Case cases[] = {
        {"four of 100 at 400", vertical, {100, 100, 100, 100}, 400, {3, 1}, 360},
        {"one too wide at 200", vertical, {300, 50}, 200, {1, 1}, 320},
        {"a row reaching the width exactly closes", vertical, {174, 174}, 400, {1, 1}, 194},
        {"a row one pixel narrower takes the item", vertical, {174, 173}, 400, {2}, 387},
        {"no items", vertical, {}, 400, {0}, 0},
        {"horizontal: one row", horizontal, {100, 120, 80}, 100, {3}, 360},
        {"horizontal: no items", horizontal, {}, 400, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeView view(c.widths, c.clientWidth, LayoutInfo::NormalView, c.orientation);
        LayoutInfo& layout = view.m_layout;
        // Any value but 0 will do: it shows that LayoutUI clears the height and does not merely
        // leave it at its start value.
        layout.m_iHeight = 7;
        layout.LayoutUI(view, static_cast<int>(c.widths.size()), 0);
        EXPECT_EQ(layout.m_vRowItems, c.rows);
        EXPECT_EQ(layout.m_iWidth, c.width);
        EXPECT_EQ(layout.m_iHeight, 0) << "the view sets the height";
    }
}

TEST(ThumbnailLayout, LaysOutOneGroupOfTheItems)
{
    FakeView view({100, 100, 100, 100, 300, 100}, 400);
    // Only the widths 100, 300 and 100 count. The middle cell of 320 fits beside neither
    // neighbour, and the widest row sets the layout width.
    view.m_layout.LayoutUI(view, 3, 3); // items 3 to 5
    EXPECT_EQ(view.m_layout.m_vRowItems, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(view.m_layout.m_iWidth, 320);
}

TEST(ThumbnailLayout, SheetRules)
{
    FakeView view(std::vector<int>(6, 100), 400, LayoutInfo::SheetView);
    struct Case
    {
        SheetInfo sheet;
        int width;
        int item;
        int space; // left of the item's bitmap
    };
    // A blank side, -1, keeps its room: 100 + 4 + 100 = 204, and a back behind a blank front
    // starts at 20 + 100 + 4 = 124. A side given away, -2, takes none, so the other side stands
    // alone with a width of 100 and the full space of 20 before it.
    const Case cases[] =
        {
            {{3, 4}, 204, 4, 4},    {{3, 4}, 204, 3, 20},  {{3, -1}, 204, 3, 20},
            {{-1, 4}, 204, 4, 124}, {{-2, 4}, 100, 4, 20}, {{3, -2}, 100, 3, 20},
            {{-1, 0}, 104, 0, 20}, // the blank front of item 0 has no item before it
            {{9, -2}, 0, 9, 20},   // an item outside the list takes no room
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.sheet.m_iFront << ", " << c.sheet.m_iBack << ")");
        EXPECT_EQ(view.GetSheetWidth(c.sheet), c.width);
        EXPECT_EQ(view.GetBitmapHSpace(c.item, c.sheet), c.space);
    }
}

TEST(ThumbnailLayout, SpreadViewPairsEachBackWithTheNextFront)
{
    struct Case
    {
        int view;
        std::vector<SheetInfo> sheets;
        std::vector<SheetInfo> stored;
    };
    // Shifting the pairs by one turns three sheets into four: item 0 loses its left side, marked
    // -2, while the last back, 5, keeps a blank beside it, marked -1. With no sheets there is
    // nothing to shift, and no lone blank appears. The sheet view stores the list unchanged.
    const Case cases[] = {
        {LayoutInfo::SpreadView, ThreeSheets(), {{-2, 0}, {1, 2}, {3, 4}, {5, -1}}},
        {LayoutInfo::SpreadView, {}, {}},
        {LayoutInfo::SheetView, ThreeSheets(), ThreeSheets()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", " << c.sheets.size());
        FakeView view({}, 400, c.view);
        view.m_layout.SetSheetInfo(view, c.sheets);
        EXPECT_EQ(view.m_layout.m_vSheets, c.stored);
    }
}

TEST(ThumbnailLayout, GroupSheetsGiveAwayTheSidesOfNeighbouringGroups)
{
    struct Case
    {
        bool duplex;
        int count;
        int first;
        std::vector<SheetInfo> group;
    };
    // Items 1 to 4 touch all three sheets. Duplex replaces the foreign sides, items 0 and 5, with
    // -2; without duplex the sheets stay whole, foreign items included. A group that ends at sheet
    // borders, like items 2 and 3, has nothing to give away.
    const Case cases[] = {
        {true, 4, 1, {{-2, 1}, {2, 3}, {4, -2}}},
        {false, 4, 1, ThreeSheets()},
        {true, 2, 2, {{2, 3}}},
        {true, 0, 2, {}}, // a group without items
        {true, 3, 9, {}}, // items no sheet holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.count << " from " << c.first << (c.duplex ? ", duplex" : ""));
        LayoutInfo layout(LayoutInfo::Vertical, LayoutInfo::SheetView, wxSize(20, 20));
        // The sheets are set directly because SetLayoutSheetInfo works from the stored list and
        // needs no view.
        layout.m_vSheets = ThreeSheets();
        layout.SetLayoutSheetInfo(c.count, c.first, c.duplex);
        EXPECT_EQ(layout.m_vGroupSheets, c.group);
    }
}

TEST(ThumbnailLayout, BreaksSheetsIntoRows)
{
    FakeView view(std::vector<int>(6, 100), 300, LayoutInfo::SheetView);
    view.m_duplex = true;
    view.m_layout.SetSheetInfo(view, ThreeSheets());
    // The arguments are the item count and then the first item, so this lays out items 1 to 4.
    view.m_layout.LayoutUI(view, 4, 1);
    EXPECT_EQ(view.m_layout.m_vGroupSheets, (std::vector<SheetInfo>{{-2, 1}, {2, 3}, {4, -2}}));
    // Rows are broken by whole sheets, but items and sheets are counted apart: the middle row has
    // one sheet with two items, and a side marked -2 is no item.
    EXPECT_EQ(view.m_layout.m_vRowItems, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(view.m_layout.m_vRowSheets, (std::vector<int>{1, 1, 1}));
    // The widest row is the full sheet: 20 + 100 + 4 + 100.
    EXPECT_EQ(view.m_layout.m_iWidth, 224);

    // Without sheets there is no row at all, unlike the layout of plain items, which keeps one row
    // with a count of 0.
    view.m_layout.LayoutUI(view, 0, 6);
    EXPECT_TRUE(view.m_layout.m_vRowItems.empty()) << "no sheets, no row";
    EXPECT_TRUE(view.m_layout.m_vRowSheets.empty());
}

TEST(ThumbnailLayout, CellSpaceSeparatesTheSidesOfASheet)
{
    struct Case
    {
        int view;
        int index;
        int space;
    };
    // The two sheet layouts swap the roles of even and odd: in the sheet view the odd index is the
    // second side, in the spread view the even one. GetHSpace is given no sheet, so item 0 of a
    // spread gets 4 here, although GetBitmapHSpace gives the full 20 when the side before it is
    // given away.
    const Case cases[] = {
        {LayoutInfo::NormalView, 1, 20}, {LayoutInfo::SheetView, 0, 20},
        {LayoutInfo::SheetView, 1, 4},   {LayoutInfo::SpreadView, 0, 4},
        {LayoutInfo::SpreadView, 1, 20},
    };
    for (const Case& c : cases) {
        const LayoutInfo layout(LayoutInfo::Vertical, c.view, wxSize(20, 20));
        EXPECT_EQ(layout.GetHSpace(c.index), c.space) << "view " << c.view << ", " << c.index;
    }
}

TEST(ThumbnailLayout, RowHeightHoldsBitmapsSpaceAndTextLines)
{
    struct Case
    {
        bool titles;
        bool mediaNames;
        int text;
        int row;
    };
    // Without text a row is 138 high, and each kind of text shown adds one line of 20: 158 with
    // titles, 178 with media names as well.
    const Case cases[] = {
        {true, false, 20, 158},
        {true, true, 40, 178},
        {false, false, 0, 138},
    };
    for (const Case& c : cases) {
        UIInfo info;
        info.m_bTitles = c.titles;
        info.m_bMediaNames = c.mediaNames;
        // The first argument is the vertical space and the second the height of a text line.
        info.UpdateRowHeight(20, 20);
        EXPECT_EQ(info.m_iTextHeight, c.text);
        EXPECT_EQ(info.m_iRowHeight, c.row);
    }
}

TEST(ThumbnailItems, ScalesPageSizesToThumbnails)
{
    struct Case
    {
        wxSize page; // InitScale
        float scale;
        wxSize scaled; // of (100, 50)
    };
    // The scale is width divided by height, so a height of 0 has to be left out. Scaled sizes are
    // rounded, not cut off: 50 * 0.333 = 16.65 becomes 17.
    const Case cases[] = {
        {{1, 2}, 0.5f, {50, 25}},
        {{333, 1000}, 0.333f, {33, 17}},
        {{4, 0}, 1.0f, {100, 50}}, // no height: the scale stays
    };
    for (const Case& c : cases) {
        BitmapInfo items;
        items.InitScale(c.page);
        EXPECT_FLOAT_EQ(items.m_fScale, c.scale);
        EXPECT_EQ(items.GetScaledSize(100, 50), c.scaled);
    }
}

TEST(ThumbnailItems, InsertsAndDeletesSizesWithinTheList)
{
    BitmapInfo items;
    EXPECT_EQ(items.Add(wxSize(1, 1)), 0);
    EXPECT_EQ(items.Add(wxSize(3, 3)), 1);
    EXPECT_EQ(items.Insert(1, wxSize(2, 2)), 1);
    // An index equal to the size appends. The list then has four sizes, so 5 is out of range and
    // is refused with -1, leaving the list as it was.
    EXPECT_EQ(items.Insert(3, wxSize(4, 4)), 3) << "at the end";
    EXPECT_EQ(items.Insert(5, wxSize(9, 9)), -1) << "beyond the end";
    EXPECT_EQ(items.Insert(-2, wxSize(9, 9)), -1);
    // The index just past the end and a negative one are both ignored, which the size check below
    // confirms.
    items.Delete(4);
    items.Delete(-1);
    ASSERT_EQ(items.m_vSizes.size(), 4u);
    // Both indices refer to the list as it was before the call. From 1, 2, 3, 4 this removes 1 and
    // 3; if index 2 were applied after the first removal had moved the rest up, 4 would go instead
    // of 3.
    items.Deletes({0, 2});
    EXPECT_EQ(items.m_vSizes, (std::vector<wxSize>{{2, 2}, {4, 4}}));
    // Sets a scale other than the initial 1, so that the check after Reset can tell a kept scale
    // from a restored one.
    items.InitScale(wxSize(1, 4));
    items.Reset();
    EXPECT_TRUE(items.m_vSizes.empty());
    EXPECT_FLOAT_EQ(items.m_fScale, 0.25f) << "the scale stays";
    EXPECT_FALSE(items.GetBitmap(0).IsOk()) << "no placeholder of its own";
}
