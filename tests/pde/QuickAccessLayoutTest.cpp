/*
 * Checks the geometry and the label texts of the quick access pane against values worked out by
 * hand. LayOutQuickAccess takes a list of slot kinds and gives a total height and one set of
 * frames per visible slot, filling two columns row by row with y rising from the bottom edge. The
 * label functions take a text, some of them also a language flag, and give the text to show with
 * its font size.
 */
#include "quickaccess/QuickAccessLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<QuickAccessKind> Popups(int count)
{
    return std::vector<QuickAccessKind>(count, QuickAccessKind::Popup);
}

std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

} // namespace

TEST(QuickAccessLayout, HeightIs150PerFourSlotsAndAtLeast150)
{
    // Two slots share a row of 75, but the height grows only in steps of two rows: 5 slots need
    // three rows, 225, and get 300. 99 slots make 25 steps, 3750.
    const struct
    {
        int slots;
        int heightPt;
    } cases[] = {{0, 150}, {1, 150}, {4, 150}, {5, 300}, {8, 300}, {9, 450}, {99, 3750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        const QuickAccessLayout layout = LayOutQuickAccess(Popups(c.slots));
        EXPECT_EQ(layout.heightPt, c.heightPt);
        EXPECT_EQ(static_cast<int>(layout.slots.size()), c.slots);
    }
}

TEST(QuickAccessLayout, SkippedSlotsTakeNoPlaceButKeepTheirTags)
{
    // The tag is the index in this list, the position counts visible slots only. JobNote has index
    // 2 but takes the second place, so it goes into the right column of the first row.
    const QuickAccessLayout layout = LayOutQuickAccess(
        {QuickAccessKind::Popup, QuickAccessKind::None, QuickAccessKind::JobNote,
         QuickAccessKind::Boolean});
    ASSERT_EQ(layout.slots.size(), 3u);
    EXPECT_EQ(layout.heightPt, 150);
    const QuickAccessSlotLayout& first = layout.slots[0];
    const QuickAccessSlotLayout& second = layout.slots[1];
    const QuickAccessSlotLayout& third = layout.slots[2];
    EXPECT_EQ(first.tag, 0);
    EXPECT_EQ(second.tag, 2);
    EXPECT_EQ(third.tag, 3);
    EXPECT_TRUE(first.leftColumn);
    EXPECT_FALSE(second.leftColumn);
    EXPECT_TRUE(third.leftColumn);
    // The first row hangs from the top edge (y = 150), the second from 75.
    EXPECT_EQ(first.label, (LayoutFrame{50, 120, 175, 20}));
    EXPECT_EQ(first.icon, (LayoutFrame{10, 90, 30, 30}));
    EXPECT_EQ(first.control, (LayoutFrame{50, 90, 150, 30}));
    EXPECT_EQ(second.label, (LayoutFrame{300, 120, 175, 20}));
    EXPECT_EQ(second.control, (LayoutFrame{300, 90, 160, 25}));
    // A Boolean slot has no separate label, so its frame stays empty.
    EXPECT_EQ(third.label, LayoutFrame{});
    EXPECT_EQ(third.icon, (LayoutFrame{10, 15, 30, 30}));
    EXPECT_EQ(third.control, (LayoutFrame{50, 5, 200, 40}));
}

TEST(QuickAccessLayout, LabelsAreCutAndMadeSmallByLengthAndLanguage)
{
    const std::string name14(13, 'p');  // label of 14 characters with its ':'
    const std::string name15(14, 'p');  // 15
    const std::string name24(23, 'n');  // 24
    const std::string name25(24, 'n');  // 25
    const std::string title16(16, 't');
    const std::string title17(17, 't');
    const std::string title24(24, 't');
    const std::string title25(25, 't');
    // Lengths count characters, not bytes: 25 characters of three bytes each are cut to 21 plus
    // "...", just like 25 letters. A cut Japanese note label loses its colon and returns to size
    // 0, the value for text that is not made small.
    const struct
    {
        const char* what;
        LabelForm form;
        LabelForm expected;
    } cases[] = {
        {"popup 14, Japanese", PopupLabel(name14, true), {name14 + ":", 0}},
        {"popup 15, Japanese", PopupLabel(name15, true), {name15 + ":", 11}},
        {"popup 15, English", PopupLabel(name15, false), {name15 + ":", 0}},
        {"note 24, Japanese", JobNoteLabel(name24, true), {name24 + ":", 10}},
        {"note 25, Japanese", JobNoteLabel(name25, true), {std::string(13, 'n') + "...", 0}},
        {"note 25, English", JobNoteLabel(name25, false), {name25 + ":", 10}},
        {"note 16, English", JobNoteLabel(std::string(15, 'n'), false), {std::string(15, 'n') + ":", 0}},
        {"note 17, English", JobNoteLabel(std::string(16, 'n'), false), {std::string(16, 'n') + ":", 10}},
        {"title 16", BooleanTitle(title16), {title16, 0}},
        {"title 17", BooleanTitle(title17), {title17, 10}},
        {"title 24", BooleanTitle(title24), {title24, 10}},
        {"title 25", BooleanTitle(title25), {std::string(21, 't') + "...", 10}},
        {"title of 25 multi-byte characters", BooleanTitle(Repeated("\xE3\x81\x82", 25)),
         {Repeated("\xE3\x81\x82", 21) + "...", 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.form.text, c.expected.text);
        EXPECT_EQ(c.form.fontSizePt, c.expected.fontSizePt);
    }
}
