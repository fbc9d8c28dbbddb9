// The mailbox list's selection text both ways: runs written as ranges, parts a user may type,
// and the fall-back to mailbox 0.
#include "MailboxNumbers.h"

#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

TEST(MailboxNumbers, WritesRunsOfTwoOrMoreAsRanges)
{
    struct Case
    {
        std::vector<long> positions;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{1, 2, 3, 5, 7, 8}, L"1-3,5,7-8"},
        {{4}, L"4"},
        {{}, L""},
        {{0, 1}, L"0-1"},
        {{0, 99}, L"0,99"},
        {{97, 98, 99}, L"97-99"},
        {{100, 101}, nullptr}, // the unknown entry alone, whatever follows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.positions));
        EXPECT_EQ(MailboxNumbers::ToText(c.positions),
                  c.text != nullptr ? CStdStr<wchar_t>(c.text) : GetUnknownSetting());
    }
}

TEST(MailboxNumbers, ReadsTypedPartsAndFallsBackToMailboxZero)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<long> positions;
        long shown;
    };
    const Case cases[] = {
        {L"1-3,5", {1, 2, 3, 5}, 3},
        {L"4", {4}, 4},
        {L"1, 3-5", {1, 3, 4, 5}, 1}, // a blank may lead a range
        {L" 7", {0}, 0},              // but not a number alone
        {L"5-3", {0}, 0},
        {L"3-", {0}, 0},
        {L"a-b", {0}, 0},
        {L"1a-4", {0}, 0},
        {L"100", {0}, 0},
        {L"07", {0}, 0},
        {L"", {0}, 0},
        {L"x,6", {6}, 6},
        // Numbers past the list select nothing of their own, the list's part of a range stays.
        {L"98-100", {98, 99, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MailboxNumbers::Selection selection = MailboxNumbers::FromText(c.text);
        EXPECT_EQ(selection.positions, c.positions);
        EXPECT_EQ(selection.shown, c.shown);
    }
    // A range reaching far past the list is walked only as far as the list goes.
    const MailboxNumbers::Selection wide = MailboxNumbers::FromText(L"0-9223372036854775807");
    EXPECT_EQ(wide.positions.size(), 101u); // 0 to 99, then 0 again: the part shows nothing
}
