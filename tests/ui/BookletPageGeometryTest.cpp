// The booklet wizard pages' geometry without windows: picture rows of the type, cover and cover
// content pages, the type grid's cells, the size page's sheet drawing, and the page-alignment
// page's cases and annotated pictures.
#include "BookletPagePictures.h"
#include "BookletSheetLayout.h"
#include "PageAlignPictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<CStdStr<wchar_t>>;
namespace Pictures = BookletPagePictures;
namespace Align = PageAlignPictures;

// Compares the end points in order, so a line drawn the other way round does not match. The
// position within the list is ignored.
bool HasLine(const Align::FinalLayout& layout, Align::Line wanted)
{
    return std::any_of(layout.lines.begin(), layout.lines.end(), [&](const Align::Line& line) {
        return line.x1 == wanted.x1 && line.y1 == wanted.y1 && line.x2 == wanted.x2 &&
               line.y2 == wanted.y2;
    });
}

} // namespace

// Pictures come in pairs per cell: the normal one is 4 + 2 * cell and the selected one follows it.
// Cell 4 gives 12 and 13. Arrows depend on the column alone, 85 + cell % 3, so cell 4 gives 86.
TEST(BookletPagePictures, TypeAndCoverPagesShowTheirCellsPictures)
{
    struct Case
    {
        int optionCell; // as the type control numbers the current setting
        int normal;
        int selected;
        int arrow;
    };
    const Case cases[] = {
        {0, 4, 5, 85},   // saddle, left: bookletmaker_saddle_left(_s)
        {4, 12, 13, 86}, // nested saddle, top
        {8, 20, 21, 87}, // perfect, right
        {9, 16, 17, 85}, // perfect with cover, left: shows the perfect pictures
        {10, 18, 19, 86}, {11, 20, 21, 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optionCell);
        // Folds the perfect-with-cover cells 9 to 11 onto the perfect cells 6 to 8. Option cell 9
        // becomes 6 and so shows picture 16.
        const int cell = Pictures::PictureCell(c.optionCell);
        EXPECT_EQ(Pictures::TypePicture(cell, /*selected=*/false), c.normal);
        EXPECT_EQ(Pictures::TypePicture(cell, /*selected=*/true), c.selected);
        EXPECT_EQ(Pictures::ArrowPicture(cell), c.arrow);
    }
}

TEST(BookletPagePictures, ArrowsStandOnTheBoundEdgeOfEachPicture)
{
    constexpr int PictureWidth = 132; // a type picture on its 5-pixel larger canvas
    constexpr int ArrowWidth = 18;
    // With these widths the centre is (132 - 18) / 2 = 57, so cell 2 expects x = 63 and cell 6
    // expects x = 51.
    const int centre = (PictureWidth - ArrowWidth) / 2;
    struct Case
    {
        int cell;
        int dx;
        int y;
    };
    // All nine grid cells are listed. Only cells 2, 6, 7 and 8 move sideways from the centre, and
    // only 6, 7 and 8 leave the height of 30.
    const Case cases[] = {
        {2, 6, 30}, {6, -6, 32}, {7, -4, 24}, {8, 6, 32}, {0, 0, 30},
        {1, 0, 30}, {3, 0, 30},  {4, 0, 30},  {5, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const Pictures::ArrowPlace place = Pictures::PlaceArrow(c.cell, PictureWidth, ArrowWidth);
        EXPECT_EQ(place.x, centre + c.dx);
        EXPECT_EQ(place.y, c.y);
    }
    EXPECT_EQ(Pictures::PlaceArrow(0, 127, 17).x, 55) << "half the difference, truncated";
}

// A cell's number is row * 3 + column and depends only on its place, so a missing type or binding
// leaves -1 and never renumbers its neighbours. Pictures are picked by that number, which is why
// closing the gaps would show the wrong ones.
TEST(BookletPagePictures, TheTypeGridKeepsEveryButtonAtItsPlace)
{
    const Names allBindings = {L"Left", L"Top", L"Right"};
    struct Case
    {
        const char* printer;
        Names types; // as the type control lists them, "Perfect With Cover" removed
        Names bindings;
        std::vector<int> cells;
    };
    // The last, empty entry stands for the removed type and gets no row: four entries make nine
    // cells, three make six. An empty entry before it keeps its row, filled with -1.
    const Case cases[] = {
        {"every type",
         {L"Saddle", L"Nested Saddle", L"Perfect", L""},
         allBindings,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"perfect with cover but no perfect: two rows",
         {L"Saddle", L"Nested Saddle", L""},
         allBindings,
         {0, 1, 2, 3, 4, 5}},
        {"neither perfect: an empty third row",
         {L"Saddle", L"Nested Saddle", L"", L""},
         allBindings,
         {0, 1, 2, 3, 4, 5, -1, -1, -1}},
        {"no nested saddle: an empty middle row, perfect keeps its cells",
         {L"Saddle", L"", L"Perfect", L""},
         allBindings,
         {0, 1, 2, -1, -1, -1, 6, 7, 8}},
        {"no top binding: an empty middle column",
         {L"Saddle", L"Nested Saddle", L"", L""},
         {L"Left", L"", L"Right"},
         {0, -1, 2, 3, -1, 5, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        EXPECT_EQ(Pictures::TypeGridCells(c.types, c.bindings), c.cells);
    }
    // The perfect buttons of a printer without nested saddle show pictures 16 to 21.
    EXPECT_EQ(Pictures::TypePicture(6, false), 16);
    // Cell 8 selected is 4 + 2 * 8 + 1 = 21, the upper end of that range.
    EXPECT_EQ(Pictures::TypePicture(8, true), 21);
}

// The numbers add up from 58: right binding adds 8 and top 16, the back cover adds 4, and Side1,
// Side2, Both and Blank add 0 to 3. Top, back, Blank gives 58 + 16 + 4 + 3 = 81. Other content
// adds nothing, so None on a left-bound back cover gives 62.
TEST(BookletPagePictures, CoverPicturesCombineBindingSideAndContent)
{
    struct Case
    {
        bool top;
        bool right;
        bool back;
        const wchar_t* content;
        int picture;
    };
    const Case cases[] = {
        {false, false, false, L"Side1", 58}, {false, false, false, L"Side2", 59},
        {false, false, true, L"Both", 64},   {false, false, true, L"Blank", 65},
        {false, true, true, L"Blank", 73},   {false, true, false, L"Side1", 66},
        {true, false, false, L"Both", 76},   {true, false, true, L"Blank", 81},
        {true, true, false, L"Side1", 74}, // top wins over right
        {false, false, true, L"None", 62}, // anything else: the first side's picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << c.right << c.back << wxString(c.content));
        EXPECT_EQ(
            Pictures::CoverPicture(Pictures::BindingOffset(c.top, c.right), c.back, c.content),
            c.picture);
    }
}

// Each page takes its own size plus a margin of 4 on all sides. Two 72 by 100 pages side by side
// need 2 * (72 + 8) = 160 by 108, and the second starts at 80 + 4 = 84. Top binding stacks the
// pages, so the doubling moves to the height.
TEST(BookletSheetLayout, PagesShareTheSheetByBindingAndACoverGetsOne)
{
    using Sheet = BookletSheetLayout;
    struct Case
    {
        const char* name;
        bool cover;
        int binding;
        int pageWidth;
        int pageHeight;
        int width;
        int height;
        // Each outline is a picture number followed by its x and y. Right binding swaps the
        // pictures 22 and 23 but keeps both places.
        std::vector<Sheet::Outline> outlines;
        bool horizontalDivider;
        // The divider lies just before the middle, 160 / 2 - 1 = 79, and ends at 108 - 1 = 107.
        // Rows with a cover hold 0 here, and the loop skips them before these values are compared.
        int dividerAt;
        int dividerTo;
    };
    const Case cases[] = {
        {"left",
         false,
         Sheet::LeftBinding,
         72,
         100,
         160,
         108,
         {{22, 4, 4}, {23, 84, 4}},
         false,
         79,
         107},
        {"right: the second page in front",
         false,
         Sheet::RightBinding,
         72,
         100,
         160,
         108,
         {{23, 4, 4}, {22, 84, 4}},
         false,
         79,
         107},
        {"top: lying pages one above the other",
         false,
         Sheet::TopBinding,
         100,
         72,
         108,
         160,
         {{24, 4, 4}, {25, 4, 84}},
         true,
         79,
         107},
        {"left with cover", true, Sheet::LeftBinding, 72, 100, 80, 108, {{22, 4, 4}}, false, 0, 0},
        {"right with cover",
         true,
         Sheet::RightBinding,
         72,
         100,
         80,
         108,
         {{22, 4, 4}},
         false,
         0,
         0},
        {"top with cover", true, Sheet::TopBinding, 100, 72, 108, 80, {{24, 4, 4}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet sheet(c.cover, c.binding, c.pageWidth, c.pageHeight);
        EXPECT_EQ(sheet.Width(), c.width);
        EXPECT_EQ(sheet.Height(), c.height);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(sheet.Outlines().size(), c.outlines.size());
        for (std::size_t i = 0; i < c.outlines.size(); ++i) {
            EXPECT_EQ(sheet.Outlines()[i].picture, c.outlines[i].picture) << i;
            EXPECT_EQ(sheet.Outlines()[i].x, c.outlines[i].x) << i;
            EXPECT_EQ(sheet.Outlines()[i].y, c.outlines[i].y) << i;
        }
        EXPECT_EQ(sheet.HasDivider(), !c.cover);
        if (c.cover)
            continue;
        EXPECT_EQ(sheet.IsDividerHorizontal(), c.horizontalDivider);
        EXPECT_EQ(sheet.DividerAt(), c.dividerAt);
        EXPECT_EQ(sheet.DividerFrom(), 1);
        EXPECT_EQ(sheet.DividerTo(), c.dividerTo);
    }
}

// The end is exclusive: from 1 to 8 the last dot is 7, but from 1 to 7 it is 5. A start at or
// beyond the end gives no dots.
TEST(BookletSheetLayout, DottedLinesSetEveryOtherPixelUpToTheEnd)
{
    EXPECT_EQ(BookletSheetLayout::DotPositions(1, 8), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(BookletSheetLayout::DotPositions(1, 7), (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(BookletSheetLayout::DotPositions(5, 5).empty());
    EXPECT_TRUE(BookletSheetLayout::DotPositions(5, 1).empty());
}

// Only a perfect booklet with a cover takes the Margin caption, base 28 and the cover case. The
// other rows use Gutter and base 26, and for a saddle booklet the cover makes no difference.
TEST(PageAlignPictures, CasesFollowTypeCoverAndBinding)
{
    struct Case
    {
        const char* name;
        bool perfect;
        bool cover;
        int binding;
        std::string caption;
        int base;
        // These are the caption placement flags that PlanFinal takes. Its table below shows their
        // effect: 0x400, 0x600 and 0xD00 put the caption under the picture, 0x20 and 0x920 to its
        // right.
        int flags;
        int turns;
        bool squeezed;
        bool coverCase;
    };
    const Case cases[] = {
        {"perfect with cover, top", true, true, 1, "Margin", 28, 0x20, 1, false, true},
        {"perfect with cover, right", true, true, 2, "Margin", 28, 0x600, 0, false, true},
        {"perfect with cover, left", true, true, 0, "Margin", 28, 0x400, 2, false, true},
        {"perfect without cover, top", true, false, 1, "Gutter", 26, 0x920, 1, true, false},
        {"saddle with cover, left", false, true, 0, "Gutter", 26, 0xD00, 0, false, false},
        {"saddle, right", false, false, 2, "Gutter", 26, 0xD00, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Align::AlignCase chosen = Align::ChooseCase(c.perfect, c.cover, c.binding);
        EXPECT_EQ(chosen.caption, c.caption);
        EXPECT_EQ(chosen.pictureBase, c.base);
        EXPECT_EQ(chosen.flags, c.flags);
        EXPECT_EQ(chosen.turns, c.turns);
        EXPECT_EQ(chosen.squeezed, c.squeezed);
        EXPECT_EQ(chosen.coverCase, c.coverCase);
    }
}

// Arrange returns the base picture and the one after it. The second carries the zero caption, and
// when the first option is not the middle one, pictures, captions and guides all swap together.
TEST(PageAlignPictures, PicturesStandByTheirOptionWithTheirGuides)
{
    struct Case
    {
        const char* name;
        Align::AlignCase alignCase;
        bool firstIsMiddle;
        std::vector<int> pictures;
        std::vector<bool> zeroCaptions;
        std::vector<Align::GuideKind> kinds;
    };
    // The guide follows the case: cover cases mark both pictures, a turned gutter case marks only
    // the centre picture, and an upright one marks neither.
    const Case cases[] = {
        {"cover case",
         Align::ChooseCase(true, true, 2),
         true,
         {28, 29},
         {false, true},
         {Align::CentreGuide, Align::SpineGuide}},
        {"cover case, spine option first: swapped with captions",
         Align::ChooseCase(true, true, 2),
         false,
         {29, 28},
         {true, false},
         {Align::SpineGuide, Align::CentreGuide}},
        {"gutter, turned: the centre picture's gutter line",
         Align::ChooseCase(false, false, 1),
         true,
         {26, 27},
         {false, true},
         {Align::GutterGuide, Align::NoGuide}},
        {"gutter, turned, swapped",
         Align::ChooseCase(false, false, 1),
         false,
         {27, 26},
         {true, false},
         {Align::NoGuide, Align::GutterGuide}},
        {"gutter, upright: no guides",
         Align::ChooseCase(false, false, 0),
         true,
         {26, 27},
         {false, true},
         {Align::NoGuide, Align::NoGuide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Align::AlignPicture> arranged =
            Align::Arrange(c.alignCase, c.firstIsMiddle);
        // Stops the test before the loop would read a second element that is not there.
        ASSERT_EQ(arranged.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(arranged[i].picture, c.pictures[i]) << i;
            EXPECT_EQ(arranged[i].zeroCaption, c.zeroCaptions[i]) << i;
            EXPECT_EQ(arranged[i].kind, c.kinds[i]) << i;
        }
    }
    int width = 0;
    int height = 0;
    // Only the height shrinks: 128 * 0.8 = 102.4 becomes 102, while the width stays at 80.
    Align::SqueezedSize(80, 128, width, height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 102) << "0.8 of the height, truncated";
}

// A caption below adds its height, and a guide adds 10 more between picture and text: 72 + 10 + 14
// = 96, with the text at 72 + 10 = 82. Without a guide the same picture needs 86.
TEST(PageAlignPictures, AnnotatedPicturesAreAtLeast130WideAndWidenForTheirCaption)
{
    struct Case
    {
        const char* name;
        int pictureWidth;
        int pictureHeight;
        int textWidth;
        int flags;
        Align::GuideKind kind;
        int width;
        int height;
        int textX;
        int textY;
    };
    constexpr int Th = 14;
    // Centring is relative to the picture, not the widened canvas: 128 / 2 - 40 / 2 = 44. Right
    // alignment gives 65 - 50 = 15, and an 80-wide caption, which would start left of the picture,
    // stays at 0. Beside a picture 80 high, a centred caption starts at (80 - 14) / 2 = 33.
    const Case cases[] = {
        {"below, centred under the picture", 128, 80, 40, 0xD00, Align::NoGuide, 130, 94, 44, 80},
        {"below, a wider caption widens it", 128, 80, 150, 0xD00, Align::NoGuide, 150, 94, 0, 80},
        {"below, narrow picture", 65, 72, 50, 0x400, Align::CentreGuide, 130, 96, 0, 82},
        {"below, right-aligned", 65, 72, 50, 0x600, Align::SpineGuide, 130, 96, 15, 82},
        {"below, right-aligned, wider caption", 65, 72, 80, 0x600, Align::NoGuide, 130, 86, 0, 72},
        {"right", 72, 65, 50, 0x20, Align::CentreGuide, 136, 65, 86, 0},
        {"right, centred", 128, 80, 40, 0x920, Align::GutterGuide, 182, 80, 132, 33},
        {"no placement", 65, 72, 50, 0, Align::NoGuide, 130, 72, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Align::FinalLayout layout =
            Align::PlanFinal(c.pictureWidth, c.pictureHeight, c.textWidth, Th, c.flags, c.kind);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.textX, c.textX);
        EXPECT_EQ(layout.textY, c.textY);
        EXPECT_GE(layout.width, Align::MinimumWidth);
        // Lines exist exactly when a guide kind is set, so a layout without a guide must not leave
        // stray ones.
        EXPECT_EQ(layout.lines.empty(), c.kind == Align::NoGuide);
    }
}

TEST(PageAlignPictures, GuideLinesMarkTheBoundEdge)
{
    // Below, left edge: two verticals joined at the bottom for the centre picture.
    Align::FinalLayout layout = Align::PlanFinal(65, 72, 50, 14, 0x400, Align::CentreGuide);
    // Together with the three distinct lines looked up below, the count rules out extras. The
    // verticals run from 72 - 14 = 58 to 72 + 6 = 78, which ends 4 pixels above the caption at 82.
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_TRUE(HasLine(layout, {2, 58, 2, 78}));
    EXPECT_TRUE(HasLine(layout, {4, 58, 4, 78}));
    EXPECT_TRUE(HasLine(layout, {2, 78, 5, 78}));
    // Right-aligned: the same at the right edge, running left.
    layout = Align::PlanFinal(65, 72, 50, 14, 0x600, Align::CentreGuide);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_TRUE(HasLine(layout, {62, 58, 62, 78}));
    EXPECT_TRUE(HasLine(layout, {60, 58, 60, 78}));
    EXPECT_TRUE(HasLine(layout, {62, 78, 59, 78}));
    // The spine picture: one line only.
    layout = Align::PlanFinal(65, 72, 50, 14, 0x600, Align::SpineGuide);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(HasLine(layout, {62, 58, 62, 78}));
    // Caption right: horizontals at the top edge.
    layout = Align::PlanFinal(72, 65, 50, 14, 0x20, Align::CentreGuide);
    ASSERT_EQ(layout.lines.size(), 3u);
    // The same shape with x and y exchanged: the lines run along x from 72 - 14 = 58 to 72 + 6 =
    // 78, at heights 2 and 4.
    EXPECT_TRUE(HasLine(layout, {58, 2, 78, 2}));
    EXPECT_TRUE(HasLine(layout, {58, 4, 78, 4}));
    EXPECT_TRUE(HasLine(layout, {78, 2, 78, 5}));
    // A turned gutter picture: a line from the caption into the picture.
    layout = Align::PlanFinal(128, 80, 40, 14, 0x920, Align::GutterGuide);
    ASSERT_EQ(layout.lines.size(), 1u);
    // Runs leftwards from 2 pixels inside the right edge of the picture, 128 - 2 = 126, to 103.
    // HasLine compares the direction too, so swapped ends would fail.
    EXPECT_TRUE(HasLine(layout, {126, 38, 103, 38}));
}
