// Which mixed-media definitions the list shows, and the mapping between setting indexes and rows.
#include "MixedMediaRows.h"

#include "MMSettingData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Settings of the kinds, in this order; "12" as every range (the rows never read it).
MMSettingData SettingsOf(const std::vector<enumMMSettingType>& kinds)
{
    MMSettingData data;
    // Appending keeps the order of the kinds, so a position in the vector is also the setting
    // index the tests use.
    for (enumMMSettingType kind : kinds)
        data.AppendSetting(QnMMSetting(kind, {}, L"12", false));
    return data;
}

// Front cover, range, blank, tab, range, back cover: setting indexes 0 to 5.
const std::vector<enumMMSettingType> Mixed = {MMSettingFrontCover, MMSettingPageRange,
                                              MMSettingBlankInsert, MMSettingTab,
                                              MMSettingPageRange,  MMSettingBackCover};

} // namespace

TEST(MixedMediaRows, RowsOfEverySettingUnderEachFilter)
{
    struct Case
    {
        // A sum of filter bits, as the table shows: 1 shows covers, 2 page ranges, 4 blank inserts
        // and 8 tabs.
        int bits;
        std::vector<int> rows; // per setting index 0 to 6 (6 is past the end)
    };
    // Rows are counted over the shown settings only. With 2 | 8 the settings 1, 3 and 4 are shown
    // and become rows 0, 1 and 2; the covers and the blank insert get -1. With 0 nothing has a
    // row.
    const Case cases[] = {
        {15, {0, 1, 2, 3, 4, 5, -1}},
        {1, {0, -1, -1, -1, -1, 1, -1}},
        {2, {-1, 0, -1, -1, 1, -1, -1}},
        {4, {-1, -1, 0, -1, -1, -1, -1}},
        {8, {-1, -1, -1, 0, -1, -1, -1}},
        {2 | 8, {-1, 0, -1, 1, 2, -1, -1}},
        {0, {-1, -1, -1, -1, -1, -1, -1}},
    };
    const MMSettingData data = SettingsOf(Mixed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const MixedMediaRows rows(&data, c.bits);
        // Runs one past the six settings, so that the first index beyond the end is checked under
        // each filter too.
        for (int index = 0; index < 7; ++index) {
            EXPECT_EQ(rows.ConvertSettingIndex(index), c.rows[static_cast<std::size_t>(index)])
                << "setting " << index;
            const int row = c.rows[static_cast<std::size_t>(index)];
            // A shown setting must map back from its row to the same index. Hidden ones are left
            // out, as they all share -1 and no single setting could be the answer.
            if (row != -1) {
                EXPECT_EQ(rows.ConvertUIIndex(row), index) << "row " << row;
            }
        }
        // -1 means "none" in both directions, so the result of one conversion can be passed to the
        // other without a check.
        EXPECT_EQ(rows.ConvertSettingIndex(-1), -1);
        EXPECT_EQ(rows.ConvertUIIndex(-1), -1);
    }
}

TEST(MixedMediaRows, RowsPastTheShownOnesHaveNoSetting)
{
    const MMSettingData data = SettingsOf(Mixed);
    // Each row asked for is the first one past the end: six settings are shown under 15, two
    // covers under 1 and one blank insert under 4.
    EXPECT_EQ(MixedMediaRows(&data, 15).ConvertUIIndex(6), -1);
    EXPECT_EQ(MixedMediaRows(&data, 1).ConvertUIIndex(2), -1);
    EXPECT_EQ(MixedMediaRows(&data, 4).ConvertUIIndex(1), -1);
    // Without data there are no rows and no settings, so even index 0 answers -1.
    EXPECT_EQ(MixedMediaRows(nullptr, 15).ConvertUIIndex(0), -1);
    EXPECT_EQ(MixedMediaRows(nullptr, 15).ConvertSettingIndex(0), -1);
}

TEST(MixedMediaRows, TheTabSetAndKindNoneAreNeverShown)
{
    // Covers all sixteen combinations of the four filter bits.
    for (int bits = 0; bits <= 15; ++bits) {
        EXPECT_FALSE(MixedMediaRows::IsShown(MMSettingTabSet, bits));
        EXPECT_FALSE(MixedMediaRows::IsShown(MMSettingNone, bits));
    }
    // A tab set in the list takes no row, and the walk goes on past it.
    const MMSettingData data = SettingsOf({MMSettingTabSet, MMSettingPageRange});
    // The tab set at index 0 has no row, so the range at index 1 becomes row 0, and row 0 leads
    // back to index 1.
    EXPECT_EQ(MixedMediaRows(&data, 15).ConvertSettingIndex(0), -1);
    EXPECT_EQ(MixedMediaRows(&data, 15).ConvertSettingIndex(1), 0);
    EXPECT_EQ(MixedMediaRows(&data, 15).ConvertUIIndex(0), 1);
}

TEST(MixedMediaRows, OneDialogEditsOneRowTwoCoversOrTabsOnly)
{
    struct Case
    {
        std::vector<enumMMSettingType> kinds;
        bool editable;
    };
    // A single row is editable, covers go together in either order, and tabs in whatever number is
    // tried here. Two page ranges are refused although their kinds match, so being of one kind is
    // not enough; two covers with a tab are refused as well, and so is an empty selection.
    const Case cases[] = {
        {{}, false},
        {{MMSettingPageRange}, true},
        {{MMSettingBlankInsert}, true},
        {{MMSettingFrontCover, MMSettingBackCover}, true},
        {{MMSettingBackCover, MMSettingFrontCover}, true},
        {{MMSettingTab, MMSettingTab}, true},
        {{MMSettingTab, MMSettingTab, MMSettingTab, MMSettingTab}, true},
        {{MMSettingFrontCover, MMSettingPageRange}, false},
        {{MMSettingTab, MMSettingBlankInsert}, false},
        {{MMSettingPageRange, MMSettingPageRange}, false},
        {{MMSettingFrontCover, MMSettingBackCover, MMSettingTab}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.kinds));
        EXPECT_EQ(MixedMediaRows::IsEditableSelection(c.kinds), c.editable);
    }
}
