// The n-up option's keys: page counts and order tokens read from keys and combo texts, and the
// availability flags a device's keys give.
#include "JPUINUp.h"

#include <gtest/gtest.h>

// Calls the control's static key functions with plain strings, so no window, session or model is
// needed. A key is a page count followed by an order token. The functions turn each part into an
// index and back, and give -1, 0 or an empty text for what they do not know.
TEST(NUpKeys, ReadThePageCountFromKeysAndTexts)
{
    struct Case
    {
        const wchar_t* text;
        int index;
    };
    // Only the leading number counts, so a bare "4" works and a space before it is skipped. A
    // count that is not offered, a missing number and one too large for an integer all give -1.
    const Case cases[] = {
        {L"1UP", 0},
        {L"2ULH", 1},
        {L"4ULH", 2},
        {L"4", 2},
        {L" 9URV", 4},
        {L"12ULV", 5},
        {L"16URV", 6},
        {L"3ULH", -1},
        {L"UP", -1},
        {L"", -1},
        {L"99999999999999ULH", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(JPUINUp::GetPagesIndexFromOptionKey(c.text), c.index);
    }
    // 7 is one past the last index, that of 16 pages.
    EXPECT_EQ(JPUINUp::GetNUpFromIndex(7), 0);
    EXPECT_EQ(JPUINUp::GetNUpFromIndex(-1), 0);
}

TEST(NUpKeys, ReadAndMakeTheOrderTokens)
{
    struct Case
    {
        const wchar_t* key;
        int order;
    };
    // The last two letters give the order: LH 0, LV 1, RH 2, RV 3. "1UP" counts as order 0, but
    // "2UP" has no order, and case matters.
    const Case cases[] = {
        {L"1UP", 0},   {L"2ULH", 0}, {L"4ULV", 1}, {L"9URH", 2},
        {L"16URV", 3}, {L"2UP", -1}, {L"1up", -1}, {L"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(JPUINUp::GetPageOrderIndexFromOptionKey(c.key), c.order);
    }
    EXPECT_EQ(JPUINUp::GetOptionKeyFromPageOrderIndex(3), L"RV");
    EXPECT_EQ(JPUINUp::GetOptionKeyFromPageOrderIndex(4), L"");
}

TEST(NUpKeys, MarkOnlyOfferedCountsWithAnOrder)
{
    // There is one flag for each of 7 counts with 4 orders, 28 in all, at count index times 4 plus
    // order. 16URV has index 6 and order 3, which gives 27. A key with an unknown count or order
    // sets no flag.
    const std::vector<bool> flags =
        JPUINUp::GetAvailability({L"1UP", L"2ULH", L"3ULH", L"16URV", L"4U", L"6XX"});
    std::vector<int> set;
    for (std::size_t flag = 0; flag < flags.size(); ++flag) {
        if (flags[flag])
            set.push_back(static_cast<int>(flag));
    }
    EXPECT_EQ(flags.size(), 28u);
    EXPECT_EQ(set, (std::vector<int>{0, 4, 27})); // 1UP, 2 x 4 + LH, 16 x 4 + RV
}
