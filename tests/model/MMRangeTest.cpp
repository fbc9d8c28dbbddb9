#include "MixedMediaTestSupport.h"
#include "QnMMRange.h"

#include <gtest/gtest.h>

#include <vector>

bool operator==(const QUARNRANGE& a, const QUARNRANGE& b)
{
    return a.lower == b.lower && a.upper == b.upper;
}

void PrintTo(const QUARNRANGE& range, std::ostream* out)
{
    *out << range.lower << '-' << range.upper;
}

namespace {

constexpr ERR_RANGECODE Untouched = 99;

// One range string through all four checks. `insertCode` is Untouched where the insert check
// must not write the code.
struct RangeCase
{
    const wchar_t* text;
    ERR_RANGECODE parseCode;
    std::vector<QUARNRANGE> ranges; // what the parser appends, also before an error
    ERR_RANGECODE characterCode;    // CheckRange, ranges allowed
    bool validInsert;
    ERR_RANGECODE insertCode;
    ERR_RANGECODE listCode; // CheckRangeList without other ranges
};

// Short names keep one case on one line.
constexpr ERR_RANGECODE Ok = RangeValid;
constexpr ERR_RANGECODE Empty = RangeEmpty;
constexpr ERR_RANGECODE BadChar = RangeBadCharacter;
constexpr ERR_RANGECODE BadSep = RangeBadSeparator;
constexpr ERR_RANGECODE Reversed = RangeReversed;
constexpr ERR_RANGECODE Overlap = RangeOverlap;

const RangeCase RangeCases[] = {
    {L"", Empty, {}, Ok, false, Empty, Empty},
    {L"0", BadSep, {}, Ok, false, BadSep, BadSep},
    {L"0-5", BadSep, {}, Ok, false, BadSep, BadSep},
    {L"5-0", Reversed, {}, Ok, false, Reversed, Reversed},
    {L"5-3", Reversed, {}, Ok, false, Reversed, Reversed},
    {L"1-", Reversed, {}, Ok, false, Reversed, Reversed},
    {L"-5", BadSep, {}, Ok, false, BadSep, BadSep},
    {L",5", BadSep, {}, BadSep, false, BadSep, BadSep},
    // A trailing separator ends the list for the parser but not for the insert check.
    {L"5,", Ok, {{5, 5}}, BadSep, false, BadSep, Ok},
    // The empty item repeats the previous first page, so the list overlaps itself.
    {L"1,,2", Ok, {{1, 1}, {1, 1}, {2, 2}}, BadSep, false, BadSep, Overlap},
    // The second '-' is passed over like a separator.
    {L"3-5-7", Ok, {{3, 5}, {7, 7}}, Ok, false, BadChar, Ok},
    {L"3;5", Ok, {{3, 3}, {5, 5}}, BadChar, false, BadChar, Ok},
    {L"3,5", Ok, {{3, 3}, {5, 5}}, Ok, true, Ok, Ok},
    {L"-1", BadSep, {}, Ok, true, Untouched, BadSep},
    {L"1 2", BadChar, {{1, 1}}, BadChar, false, BadChar, BadChar},
    {L"1,a", BadChar, {{1, 1}}, BadChar, false, BadChar, BadChar},
    // A first page beyond 32 bits leaves the first page at 0.
    {L"4294967296", BadSep, {}, Ok, false, BadSep, BadSep},
    {L"4294967295", Ok, {{4294967295u, 4294967295u}}, Ok, true, Ok, Ok},
    // A last page beyond 32 bits leaves the last page at the first.
    {L"2-4294967296", Ok, {{2, 2}}, Ok, false, BadChar, Ok},
    {L"1-999999", Ok, {{1, 999999}}, Ok, false, BadChar, Ok},
    {L"1-5,5", Ok, {{1, 5}, {5, 5}}, Ok, false, BadChar, Overlap},
    {L"1-5,7;9-12", Ok, {{1, 5}, {7, 7}, {9, 12}}, BadChar, false, BadChar, Ok},
};

} // namespace

TEST(MMRange, EachRangeStringThroughEveryCheck)
{
    for (const RangeCase& c : RangeCases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const CStdStr<wchar_t> text(c.text);

        std::vector<QUARNRANGE> ranges;
        EXPECT_EQ(QnMMRange::RangeStringToRangeValue(text, ranges), c.parseCode);
        EXPECT_EQ(ranges, c.ranges);

        EXPECT_EQ(QnMMRange::CheckRange(text, /*singlePagesOnly=*/false), c.characterCode);

        ERR_RANGECODE code = Untouched;
        EXPECT_EQ(QnMMRange::IsValidInsertPage(text, code), c.validInsert);
        EXPECT_EQ(code, c.insertCode);

        EXPECT_EQ(QnMMRange::CheckRangeList(text, {}, L""), c.listCode);
    }
}

TEST(MMRange, ParserAppendsToWhatTheListHolds)
{
    std::vector<QUARNRANGE> ranges{{9, 9}};
    EXPECT_EQ(QnMMRange::RangeStringToRangeValue(L"2-3", ranges), RangeValid);
    EXPECT_EQ(ranges, (std::vector<QUARNRANGE>{{9, 9}, {2, 3}}));
}

TEST(MMRange, CheckRangeWithSinglePagesRefusesEveryDash)
{
    EXPECT_EQ(QnMMRange::CheckRange(L"-1", /*singlePagesOnly=*/true), RangeBadCharacter);
    EXPECT_EQ(QnMMRange::CheckRange(L"1-2", /*singlePagesOnly=*/true), RangeBadCharacter);
    EXPECT_EQ(QnMMRange::CheckRange(L"1,2", /*singlePagesOnly=*/true), RangeValid);
    // A dash after another dash is a bad character even where ranges are allowed.
    EXPECT_EQ(QnMMRange::CheckRange(L"1--2", /*singlePagesOnly=*/false), RangeBadCharacter);
}

TEST(MMRange, ListCheckAgainstOtherRanges)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<CStdStr<wchar_t>> others;
        const wchar_t* excluded;
        ERR_RANGECODE code;
    };
    const Case cases[] = {
        {L"1-5", {L"4-8"}, L"", RangeOverlap},
        {L"1-5", {L"4-8"}, L"4-8", RangeValid}, // the edited range's old value
        {L"6-8", {L"1-5"}, L"", RangeValid},
        {L"1-5", {L"9", L"5"}, L"", RangeOverlap},
        {L"5", {L"5", L"5"}, L"5", RangeValid}, // every string equal to the old value is left out
        {L"1-5", {L"abc", L"9"}, L"", RangeValid},
        {L"2", {L"1-3 x"}, L"", RangeOverlap}, // records read before another's error count
        {L"3-1", {L"1-9"}, L"", RangeReversed},
        {L"3,9", {L"1", L"2", L"4-8"}, L"", RangeValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(QnMMRange::CheckRangeList(c.text, c.others, c.excluded), c.code);
    }
}

TEST(MMRange, NextSepFindsTheFirstNonDigit)
{
    EXPECT_EQ(QnMMRange::NextSep(L"12-3", 0), 2u);
    EXPECT_EQ(QnMMRange::NextSep(L"12-3", 2), 2u);
    EXPECT_EQ(QnMMRange::NextSep(L"12-3", 3), 4u);
    EXPECT_EQ(QnMMRange::NextSep(L"12", 5), 2u);
}
