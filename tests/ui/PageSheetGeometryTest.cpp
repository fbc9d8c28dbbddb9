// The shapes of the job page pictures: entry and side sizes, which sides show a tab, an insert
// or turned content, and the outlines of tab and duplex sheets.
#include "PageSheetGeometry.h"

#include "LetterPage.h"
#include "QnMMSetting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives a braced list a type and puts it inside parentheses, without which the commas would split
// it into several macro arguments.
std::vector<wxPoint> PointList(std::initializer_list<wxPoint> points)
{
    return points;
}

} // namespace

TEST(PagePictureSizes, TabEntriesAreWiderAndDuplexEntriesHoldBothSides)
{
    struct Case
    {
        const char* what;
        PAGEINFO page;
        wxSize entry;
        wxSize side;
    };
    PAGEINFO landscape = LetterPage(MMSettingPageRange, 0);
    landscape.portrait = false;
    // A side is 45 by 58 pixels and a tab adds 8 to its width. A duplex entry holds two sides with
    // 4 pixels between them: 2 x 45 + 4 = 94, and 2 x 53 + 4 = 110 for tabs. Landscape swaps width
    // and height.
    const Case cases[] = {
        {"plain page", LetterPage(MMSettingPageRange, 0), {45, 58}, {45, 58}},
        {"tab entry", LetterPage(MMSettingTab, 0), {53, 58}, {53, 58}},
        {"duplex page", LetterPage(MMSettingPageRange, 1), {94, 58}, {45, 58}},
        {"duplex tab entry", LetterPage(MMSettingTab, 2), {110, 58}, {53, 58}},
        // Tab stock outside a tab entry is drawn wider than its entry is laid out.
        {"tab stock", LetterPage(MMSettingPageRange, 0, 4), {45, 58}, {53, 58}},
        {"landscape", landscape, {58, 45}, {58, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageSheetGeometry::GetPageBitmapSize(c.page), c.entry);
        EXPECT_EQ(PageSheetGeometry::GetSideSize(c.page), c.side);
    }
}

TEST(PagePictureSides, TellTabsInsertsAndTurnedContent)
{
    struct Case
    {
        const char* what;
        int kind;
        int media;
        const wchar_t* range;
        bool tab;
        bool insert;
    };
    // The two answers are independent: a tab entry is both a tab and an insert, tab stock in a
    // page range is a tab only, and a blank insert is an insert only.
    const Case cases[] = {
        {"job page", MMSettingNone, 0, L"X", false, false},
        {"tab entry", MMSettingTab, 0, L"2^", true, true},
        {"tab stock", MMSettingPageRange, 4, L"3-4", true, false},
        {"insert before", MMSettingBlankInsert, 0, L"^5", false, true},
        {"page range", MMSettingPageRange, 0, L"3-4", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PAGEINFO page = LetterPage(c.kind, 0, c.media);
        page.rangeText = c.range;
        EXPECT_EQ(PageSheetGeometry::IsTabSheet(page), c.tab);
        EXPECT_EQ(PageSheetGeometry::IsInsertSheet(page), c.insert);
    }

    struct Turn
    {
        int duplex;
        bool rotated;
        bool frontTurned;
        bool backTurned;
    };
    // Duplex mode 2 turns the back, and rotate180 turns both sides. Two half turns cancel out, so
    // a rotated page in mode 2 has its front turned and its back upright.
    for (const Turn& t : {Turn{0, false, false, false}, Turn{1, false, false, false},
                          Turn{2, false, false, true}, Turn{2, true, true, false},
                          Turn{1, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "duplex " << t.duplex << " rotated " << t.rotated);
        PAGEINFO page = LetterPage(MMSettingNone, t.duplex);
        page.rotate180 = t.rotated;
        EXPECT_EQ(PageSheetGeometry::IsContentTurned(page, false), t.frontTurned);
        EXPECT_EQ(PageSheetGeometry::IsContentTurned(page, true), t.backTurned);
    }
}

TEST(PagePictureContent, IsCentredWithTheShiftFrameAroundIt)
{
    // (45 - 29) / 2 = 8 and (58 - 29) / 2 = 14, rounded down. The frame lies 3 pixels outside: it
    // starts at 5 and 11 and is 29 + 6 = 35 long each way.
    const wxRect content = PageSheetGeometry::GetContentRect({45, 58}, {29, 29});
    EXPECT_EQ(content, wxRect(8, 14, 29, 29));
    EXPECT_EQ(PageSheetGeometry::GetShiftFrame(content), wxRect(5, 11, 35, 35));
}

TEST(PagePictureOutlines, TabStandsOutAtTheRightOfTheFrontAndTheLeftOfTheBack)
{
    const wxSize side(53, 58); // t = H - 33 = 25
    // A top of -1 asks for the default one. The sheet ends at x = 44 and the tab reaches x = 52,
    // the last pixel column. The tab slopes out from 25 to 33 and back in from 49 to 57, where it
    // meets the bottom corner of the sheet; that is why (44, 57) occurs twice.
    const auto front = PageSheetGeometry::GetTabOutline(side, 0, false, -1);
    EXPECT_EQ(front.outline, PointList({{44, 25}, {52, 33}, {52, 49}, {44, 57}, {44, 57}, {0, 57},
                                     {0, 0}, {44, 0}}));
    // Without duplex there is no fold, so the colour fills the whole outline.
    EXPECT_EQ(front.sheetArea, front.outline);
    EXPECT_TRUE(front.folds.empty());
    // The back is the front mirrored by x -> 52 - x: 44 becomes 8 and 52 becomes 0. The order of
    // the points stays the same.
    const auto back = PageSheetGeometry::GetTabOutline(side, 0, true, -1);
    EXPECT_EQ(back.outline, PointList({{8, 25}, {0, 33}, {0, 49}, {8, 57}, {8, 57}, {52, 57},
                                    {52, 0}, {8, 0}}));
    // A tab top of its own.
    EXPECT_EQ(PageSheetGeometry::GetTabOutline(side, 0, false, 4).outline.front(), wxPoint(44, 4));
}

TEST(PagePictureOutlines, DuplexCutsTheTopCornerAtTheTabEdgeAndFoldsIt)
{
    const wxSize side(53, 58);
    const auto front = PageSheetGeometry::GetTabOutline(side, 1, false, -1);
    // The cut replaces the top corner (44, 0) with two points, which makes nine instead of eight.
    // The size is asserted first because points 7 and 8 are read by index.
    ASSERT_EQ(front.outline.size(), 9u);
    EXPECT_EQ(front.outline[7], wxPoint(34, 0)) << "W - 19";
    EXPECT_EQ(front.outline[8], wxPoint(44, 10)) << "the tab edge, 10 down";
    EXPECT_EQ(front.folds, (std::vector<PixelLine>{{{34, 0}, {34, 10}}, {{34, 10}, {44, 10}}}));
    // The colour of the sheet stops at the folds: the folded corner keeps the tab's colour.
    EXPECT_EQ(front.sheetArea,
              PointList({{44, 25}, {52, 33}, {52, 49}, {44, 57}, {44, 57}, {0, 57}, {0, 0}, {34, 0},
                      {34, 10}, {44, 10}}));
    // Mirrored again: 52 - 34 = 18 and 52 - 44 = 8, so the fold is at the top left.
    const auto back = PageSheetGeometry::GetTabOutline(side, 2, true, -1);
    EXPECT_EQ(back.outline[7], wxPoint(18, 0));
    EXPECT_EQ(back.outline[8], wxPoint(8, 10));
    EXPECT_EQ(back.folds, (std::vector<PixelLine>{{{18, 0}, {18, 10}}, {{18, 10}, {8, 10}}}));
}

TEST(PagePictureOutlines, DuplexSheetsLeaveOutTheFoldedCorner)
{
    const wxSize side(45, 58);
    // The front lacks a 10 pixel square at its top right, 44 - 10 = 34, and the back lacks one at
    // its top left. A simplex sheet keeps its four plain corners. Coordinates name pixels, so a
    // width of 45 ends at 44.
    EXPECT_EQ(PageSheetGeometry::GetSheetArea(side, 1, false, false),
              PointList({{44, 10}, {44, 57}, {0, 57}, {0, 0}, {34, 0}, {34, 10}}));
    EXPECT_EQ(PageSheetGeometry::GetSheetArea(side, 2, true, false),
              PointList({{10, 0}, {44, 0}, {44, 57}, {0, 57}, {0, 10}, {10, 10}}));
    EXPECT_EQ(PageSheetGeometry::GetSheetArea(side, 0, true, false),
              PointList({{0, 0}, {44, 0}, {44, 57}, {0, 57}}));
}

TEST(PagePictureMedia, StripesTransparenciesAndMarksGlossyCorners)
{
    // The stripes are 9 apart and run from (1, k) to (k, 1). The next k would be 117, past the
    // limit of 116. The later ones start below the 58 pixel high side, so their end points are not
    // confined to it.
    const auto stripes = PageSheetGeometry::GetTransparencyLines({45, 58});
    ASSERT_EQ(stripes.size(), 12u) << "k = 9 ... 108, below 2 x 58";
    EXPECT_EQ(stripes.front(), (PixelLine{{1, 9}, {9, 1}}));
    EXPECT_EQ(stripes.back(), (PixelLine{{1, 108}, {108, 1}}));
    const auto strokes = PageSheetGeometry::GetGlossStrokes({45, 58});
    ASSERT_EQ(strokes.size(), 4u);
    // The strokes are read by index, so their order in the list counts as well as their
    // coordinates.
    EXPECT_EQ(strokes[2], (PixelLine{{25, 42}, {9, 48}}));
    EXPECT_EQ(strokes[3], (PixelLine{{29, 28}, {9, 41}}));
}
