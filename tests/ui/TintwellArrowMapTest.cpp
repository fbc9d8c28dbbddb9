// The geometry of the expert colour dialog's pipeline, computed from the places of its items:
// golden point lists and fillers for the dialog with every item, each form of the separation item
// and the items whose absence reroutes the pipes; the reading of the lists and the arrowheads.
#include "TintwellArrowMap.h"
#include "TintwellExpertKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace TintwellPipeline {

void PrintTo(const xyPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ", " << point.kind << ")";
}

} // namespace TintwellPipeline

namespace {

using namespace TintwellPipeline;
namespace Keys = TintwellExpertKeys;

const wchar_t* const Overprint = L"*QnBlkOverprint";

ArrowMapItem DropDown(const wxRect& whole, const wxRect& control)
{
    return ArrowMapItem{whole, control, wxRect(), /*isDropDown=*/true, 13};
}

ArrowMapItem CheckBox(const wxRect& whole)
{
    return ArrowMapItem{whole, whole, wxRect(), /*isDropDown=*/false, 13};
}

// Every item of the dialog, the separation as radio buttons, 40 x 40 row bitmaps: the RGB row's
// middle at y 52, the CMYK row's at 152, spot 228, black 308. The drop-down lists are 30 pixels
// wider than their lists, so that each gets a horizontal filler.
ArrowMapInput EveryItem()
{
    ArrowMapInput input;
    input.rowBitmapWidth = 40;
    input.rowBitmapHeight = 40;
    input.blackOverprintKey = Overprint;
    input.items[Keys::RGBOverride] = DropDown({100, 38, 150, 28}, {100, 40, 120, 24});
    input.items[Keys::ColorRendDict] = DropDown({300, 38, 140, 28}, {300, 40, 110, 24});
    // A label above two buttons: room for the vertical fillers.
    input.items[Keys::RGBSep] =
        ArrowMapItem{{290, 66, 170, 50}, {300, 86, 60, 20}, {380, 86, 60, 20}, false, 13};
    input.items[Keys::Simulation] = DropDown({100, 138, 150, 28}, {100, 140, 120, 24});
    input.items[Keys::SimSpeed] = DropDown({300, 138, 140, 28}, {300, 140, 110, 24});
    input.items[Keys::SpotColors] = CheckBox({100, 218, 120, 20});
    input.items[Keys::OutProfile] = DropDown({500, 200, 150, 28}, {500, 202, 120, 24});
    input.items[Keys::PureBlack] = CheckBox({100, 298, 120, 20});
    input.items[Overprint] = DropDown({130, 338, 150, 28}, {130, 340, 120, 24});
    return input;
}

ArrowMapInput Without(ArrowMapInput input, const std::wstring& key)
{
    input.items.erase(key);
    return input;
}

ArrowMapInput WithSeparationList(const wxRect& whole)
{
    ArrowMapInput input = EveryItem();
    input.items[Keys::RGBSep] =
        DropDown(whole, wxRect(whole.x, whole.y + 2, whole.width - 30, whole.height - 4));
    return input;
}

TEST(TintwellArrowMap, EveryItemWithSeparationRadios)
{
    const ArrowMap map = CreateArrowMap(EveryItem());

    EXPECT_EQ(map.mainPipe, (PointList{{84, 52, 0}, {90, 52, 2}, {0, 52, 5}, {1, 52, 5},
                                       {85, 152, 0}, {90, 152, 2}, {4, 152, 5}, {444, 152, 0},
                                       {459, 152, 2}, {470, 152, 0}, {470, 223, 0},
                                       {479, 210, 0}, {490, 210, 2}}));
    EXPECT_EQ(map.rgbRenderingPipe, (PointList{{254, 52, 0}, {290, 52, 2}}));
    EXPECT_EQ(map.rgbSourceNoneBridge,
              (PointList{{264, 45, 0}, {264, 30, 0}, {454, 30, 0}, {454, 45, 0}}));
    // The branch moved right of the simulation speed item (from 386 to 470); its filler through
    // the separation's label stays where it was made.
    EXPECT_EQ(map.deviceLinkPipe, (PointList{{444, 52, 0}, {470, 52, 0}, {2, 386, 6},
                                             {470, 52, 0}, {470, 78, 0}, {470, 112, 0},
                                             {470, 140, 4}}));
    EXPECT_EQ(map.rgbSeparationPipe,
              (PointList{{3, 306, 6}, {306, 112, 0}, {306, 126, 0}, {80, 126, 0}, {306, 126, 0},
                         {80, 126, 0}, {80, 138, 0}, {80, 138, 0}, {90, 138, 2}}));
    EXPECT_EQ(map.simSpeedPipe, (PointList{{254, 152, 0}, {290, 152, 2}, {5, 152, 5}}));
    EXPECT_EQ(map.spotPipe, (PointList{{80, 161, 0}, {90, 161, 2}, {80, 161, 0}, {80, 228, 0},
                                       {80, 228, 0}, {84, 228, 0}, {84, 228, 0}, {90, 228, 2},
                                       {224, 228, 0}, {459, 228, 2}}));
    // (right + 4, K) to (Xr, K); the margin into the item; the branch up to the spot row with an
    // up arrow; (Xr, K) to the branch.
    EXPECT_EQ(map.pureBlackPipe, (PointList{{224, 308, 0}, {314, 308, 0}, {84, 308, 0},
                                            {90, 308, 2}, {470, 308, 0}, {470, 233, 3},
                                            {314, 308, 0}, {470, 308, 0}}));
    EXPECT_EQ(map.blackOverprintPipe,
              (PointList{{80, 318, 0}, {80, 352, 0}, {80, 352, 0}, {120, 352, 2}, {284, 352, 0},
                         {314, 352, 0}, {314, 352, 0}, {314, 308, 0}}));
    EXPECT_EQ(map.rgbLinkTextPos, wxPoint(254, 35));
    EXPECT_EQ(map.cmykLinkTextPos, wxPoint(254, 135));
}

TEST(TintwellArrowMap, FillersOfEveryItemWithSeparationRadios)
{
    const ArrowMap map = CreateArrowMap(EveryItem());
    struct Expected
    {
        const wchar_t* key;
        int position;
        int kind;
        wxRect place;
    };
    const Expected expected[] = {
        {Keys::RGBOverride, 52, 5, {221, 50, 33, 5}}, {Keys::ColorRendDict, 52, 5, {411, 50, 33, 5}},
        {Keys::RGBSep, 386, 6, {381, 66, 12, 18}},    {Keys::RGBSep, 306, 6, {301, 66, 12, 18}},
        {Keys::Simulation, 152, 5, {221, 150, 33, 5}}, {Keys::SimSpeed, 152, 5, {411, 150, 33, 5}},
        {Overprint, 352, 5, {251, 350, 33, 5}},
    };
    ASSERT_EQ(map.fillers.size(), std::size(expected));
    for (std::size_t i = 0; i < map.fillers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(map.fillers[i].key, expected[i].key);
        EXPECT_EQ(map.fillers[i].position, expected[i].position);
        EXPECT_EQ(map.fillers[i].kind, expected[i].kind);
        EXPECT_EQ(map.fillers[i].place, expected[i].place);
    }
    EXPECT_EQ(map.pureBlackFiller, -1) << "a check box gets no horizontal filler";
    EXPECT_EQ(map.blackOverprintFiller, 6);
}

TEST(TintwellArrowMap, TheSeparationListPutsTheBranchRightOfTheWiderOfItAndTheColourRendering)
{
    struct Case
    {
        const char* name;
        wxRect separation;
        int d; // x of the branch
    };
    const Case cases[] = {
        {"separation wider", {320, 70, 150, 28}, 486}, // right 470 >= 440: 470 + 16
        {"rendering wider", {300, 70, 120, 28}, 476},  // right 420 < 440: 440 + 36
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArrowMap map = CreateArrowMap(WithSeparationList(c.separation));
        EXPECT_EQ(map.deviceLinkPipe,
                  (PointList{{444, 52, 0}, {c.d, 52, 0}, {c.d, 52, 0}, {c.d, 140, 4}}))
            << "two entries only: no branch point from the separation's end";
        const int e = c.separation.x + 6;
        EXPECT_EQ(map.rgbSeparationPipe,
                  (PointList{{e, 56, 0}, {e, 126, 0}, {80, 126, 0}, {e, 126, 0}, {80, 126, 0},
                             {80, 138, 0}, {80, 138, 0}, {90, 138, 2}}))
            << "the separation's end moves to above the simulation";
        EXPECT_EQ(map.mainPipe[8], (xyPoint{c.d - 11, 152, 2}));
        EXPECT_EQ(map.mainPipe[9], (xyPoint{c.d, 152, 0}));
        EXPECT_EQ(map.mainPipe[11], (xyPoint{c.d + 9, 210, 0}));
        EXPECT_EQ(map.fillers.size(), 5u) << "no vertical fillers";
    }
}

TEST(TintwellArrowMap, WithoutSimulationSpeedTheMainPipeRunsFromTheSimulationToTheBranch)
{
    const ArrowMap map = CreateArrowMap(Without(EveryItem(), Keys::SimSpeed));
    // The branch stays at the second radio button: nothing moves it.
    EXPECT_EQ(map.simSpeedPipe, (PointList{{254, 152, 0}, {376, 152, 0}}));
    EXPECT_EQ(map.mainPipe, (PointList{{84, 52, 0}, {90, 52, 2}, {0, 52, 5}, {1, 52, 5},
                                       {85, 152, 0}, {90, 152, 2}, {4, 152, 5}, {254, 152, 0},
                                       {375, 152, 2}, {386, 152, 0}, {386, 223, 0},
                                       {395, 210, 0}, {490, 210, 2}}));
    EXPECT_EQ(map.deviceLinkPipe.back(), (xyPoint{386, 140, 4}));
    EXPECT_EQ(map.spotPipe.back(), (xyPoint{375, 228, 2}));
}

TEST(TintwellArrowMap, WithoutSimulationTheBranchCarriesTheCMYKRow)
{
    const ArrowMap map = CreateArrowMap(Without(EveryItem(), Keys::Simulation));
    // CMYK row middle: H + H / 2 + 80 = 140. The branch's end turns into the row and the row
    // runs from its start to the branch; then the branch moves right of the speed item.
    EXPECT_EQ(map.deviceLinkPipe, (PointList{{444, 52, 0}, {470, 52, 0}, {2, 386, 6},
                                             {470, 52, 0}, {470, 140, 0}, {85, 140, 0},
                                             {470, 140, 0}}));
    EXPECT_EQ(map.rgbSeparationPipe, (PointList{{3, 306, 6}, {306, 112, 0}, {306, 112, 0}}));
    EXPECT_EQ(map.simSpeedPipe, (PointList{{290, 140, 2}, {4, 140, 5}}));
    // The spot row starts from the separation's branch at the colour rendering's bottom.
    EXPECT_EQ(map.spotPipe, (PointList{{306, 64, 0}, {306, 228, 0}, {306, 228, 0}, {84, 228, 0},
                                       {84, 228, 0}, {90, 228, 2}, {224, 228, 0},
                                       {459, 228, 2}}));
    EXPECT_EQ(map.cmykLinkTextPos, wxPoint(0, 0));
}

TEST(TintwellArrowMap, WithoutBlackOverprintThePureBlackPathTurnsAtTheBranch)
{
    const ArrowMap map = CreateArrowMap(Without(EveryItem(), Overprint));
    EXPECT_EQ(map.pureBlackPipe, (PointList{{224, 308, 0}, {470, 308, 0}, {84, 308, 0},
                                            {90, 308, 2}, {470, 308, 0}, {470, 233, 3}}));
    EXPECT_TRUE(map.blackOverprintPipe.empty());
    EXPECT_EQ(map.blackOverprintFiller, -1);
}

TEST(TintwellArrowMap, OnlyTheRGBRowWithoutOutputSpotAndPureBlack)
{
    ArrowMapInput input = EveryItem();
    for (const wchar_t* key : {Keys::OutProfile, Keys::SpotColors, Keys::PureBlack})
        input.items.erase(key);
    const ArrowMap map = CreateArrowMap(input);
    // Down the branch to 5 pixels above the lower running y, the simulation's top + 21.
    EXPECT_EQ(map.mainPipe, (PointList{{84, 52, 0}, {90, 52, 2}, {0, 52, 5}, {1, 52, 5},
                                       {85, 152, 0}, {90, 152, 2}, {4, 152, 5}, {444, 152, 0},
                                       {459, 152, 2}, {470, 152, 0}, {470, 156, 0}}));
    EXPECT_EQ(map.spotPipe, (PointList{{80, 161, 0}, {90, 161, 2}}));
    EXPECT_TRUE(map.pureBlackPipe.empty());
    // From below the simulation speed item (the last taken) up to that running y.
    EXPECT_EQ(map.blackOverprintPipe,
              (PointList{{85, 164, 0}, {85, 352, 0}, {85, 352, 0}, {120, 352, 2}, {284, 352, 0},
                         {314, 352, 0}, {314, 352, 0}, {314, 161, 0}}));
}

TEST(TintwellArrowMap, OnlyTheRGBSource)
{
    ArrowMapInput input;
    input.rowBitmapWidth = 40;
    input.rowBitmapHeight = 40;
    input.blackOverprintKey = Overprint;
    input.items[Keys::RGBOverride] = DropDown({100, 38, 150, 28}, {100, 40, 120, 24});
    const ArrowMap map = CreateArrowMap(input);
    EXPECT_EQ(map.mainPipe, (PointList{{84, 52, 0}, {90, 52, 2}, {0, 52, 5}}));
    EXPECT_EQ(map.rgbRenderingPipe, (PointList{{254, 52, 0}}));
    // Without separation: three points right of the source; without simulation they turn into
    // the CMYK row's place.
    EXPECT_EQ(map.deviceLinkPipe,
              (PointList{{284, 52, 0}, {284, 52, 0}, {284, 140, 0}, {85, 140, 0}, {284, 140, 0}}));
    EXPECT_TRUE(map.rgbSeparationPipe.empty());
    EXPECT_TRUE(map.simSpeedPipe.empty());
    EXPECT_TRUE(map.spotPipe.empty());
    EXPECT_TRUE(map.pureBlackPipe.empty());
    EXPECT_TRUE(map.blackOverprintPipe.empty());
    EXPECT_EQ(map.fillers.size(), 1u);
}

TEST(TintwellArrowMap, AnItemWithoutRoomBesideItsControlGetsNoFiller)
{
    struct Case
    {
        const char* name;
        ArrowMapItem item;
        int kind;
        bool placed;
    };
    const Case cases[] = {
        {"list as wide as its item", DropDown({100, 40, 120, 24}, {100, 40, 120, 24}), 5, false},
        {"list 2 pixels narrower", DropDown({100, 40, 122, 24}, {100, 40, 120, 24}), 5, false},
        {"list 3 pixels narrower", DropDown({100, 40, 123, 24}, {100, 40, 120, 24}), 5, true},
        {"check box", CheckBox({100, 40, 150, 24}), 5, false},
        {"no label above the buttons",
         ArrowMapItem{{100, 40, 150, 24}, {100, 40, 60, 24}, {}, false, 13}, 6, false},
        {"a label above the buttons",
         ArrowMapItem{{100, 40, 150, 44}, {100, 60, 60, 24}, {}, false, 13}, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRect place;
        EXPECT_EQ(PlaceFiller(c.item, 50, c.kind, place), c.placed);
    }
}

TEST(TintwellArrowMap, TheSpeedPipeReachesItsFillerAndWithoutItsItemEndsBeforeTheBranch)
{
    const ArrowMap map = CreateArrowMap(EveryItem());
    EXPECT_EQ(SpeedPipeToDraw(map, /*speedItemShown=*/true),
              (PointList{{254, 152, 0}, {290, 152, 2}, {5, 152, 5}, {0, 0, 0}}));
    // 15 pixels before the branch's second point (470).
    EXPECT_EQ(SpeedPipeToDraw(map, /*speedItemShown=*/false),
              (PointList{{254, 152, 0}, {455, 152, 2}, {5, 152, 5}, {0, 0, 0}}));
    EXPECT_TRUE(SpeedPipeToDraw(ArrowMap{}, /*speedItemShown=*/false).empty());
}

TEST(TintwellPointList, SegmentsPairPointsAndFillersStandAlone)
{
    struct Case
    {
        const char* name;
        PointList list;
        const char* read; // s: segment from-to by x, f: filler index
    };
    const Case cases[] = {
        {"empty", {}, ""},
        {"one point", {{1, 0, 0}}, ""},
        {"two segments", {{1, 0, 0}, {2, 0, 2}, {3, 0, 0}, {4, 0, 0}}, "s12 s34 "},
        {"filler between", {{1, 0, 0}, {2, 0, 0}, {7, 0, 5}, {3, 0, 0}, {4, 0, 0}},
         "s12 f7 s34 "},
        {"filler last is never reached", {{1, 0, 0}, {2, 0, 0}, {7, 0, 5}}, "s12 "},
        {"a lone point before a filler", {{1, 0, 2}, {7, 0, 5}, {0, 0, 0}}, "f7 "},
        {"odd point left over", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, "s12 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string read;
        WalkPointList(
            c.list,
            [&](const xyPoint& from, const xyPoint& to) {
                read += "s" + std::to_string(from.x) + std::to_string(to.x) + " ";
            },
            [&](int filler) { read += "f" + std::to_string(filler) + " "; });
        EXPECT_EQ(read, c.read);
    }
}

TEST(TintwellSolidArrow, TipAndBaseForEachDirection)
{
    struct Case
    {
        int direction;
        wxRect box; // the bounding box of the arrowhead at (20, 30)
        wxRect tip; // its one-pixel-deep tip line
    };
    const Case cases[] = {
        {1, {20, 25, 6, 12}, {20, 30, 1, 2}}, // left: tip at x, base at x + 5
        {2, {20, 25, 6, 12}, {25, 30, 1, 2}}, // right: base at x, tip at x + 5
        {3, {15, 25, 12, 6}, {20, 25, 2, 1}}, // up: tip at y - 5, base at y
        {4, {15, 30, 12, 6}, {20, 35, 2, 1}}, // down: base at y, tip at y + 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        const std::vector<wxRect> lines = SolidArrowShape(20, 30, c.direction);
        ASSERT_EQ(lines.size(), 6u);
        wxRect box = lines.front();
        for (const wxRect& line : lines)
            box.Union(line);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(lines.front(), c.tip);
    }
    for (int none : {0, 5, 6})
        EXPECT_TRUE(SolidArrowShape(20, 30, none).empty()) << none;
}

} // namespace
