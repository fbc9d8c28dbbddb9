/*
 * Checks a container that keeps one value for each column and hands the pairs out in the order of
 * the column names. Add keeps a value that is already there, Set replaces it, and Find separates
 * an absent column from an empty value. Most tests read the whole content through one helper, so
 * damage to a neighbouring pair is seen too.
 */
#include "PCColumnValues.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

// Copies the pairs into strings of their own in the order of iteration, so a comparison checks the
// order as well as the texts.
Pairs Contents(const PCColumnValues& values)
{
    Pairs pairs;
    for (const auto& [column, value] : values)
        pairs.emplace_back(column, value);
    return pairs;
}

TEST(PCColumnValues, KeepsColumnOrderAndTheFirstValueOfEachColumn)
{
    struct Case
    {
        const char* name;
        Pairs added;
        Pairs held;
    };
    // The rows reach the same order by different routes: adding at the end, at the front and in
    // the middle. A repeated column is refused whether or not it was the last one added, and an
    // empty name is a column like others.
    const Case cases[] = {
        {"in order",
         {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}},
         {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}}},
        {"reversed",
         {{L"c", L"3"}, {L"b", L"2"}, {L"a", L"1"}},
         {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}}},
        {"into the middle",
         {{L"a", L"1"}, {L"c", L"3"}, {L"b", L"2"}},
         {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}}},
        {"repeat of the last", {{L"a", L"1"}, {L"a", L"2"}}, {{L"a", L"1"}}},
        {"repeat of an earlier",
         {{L"a", L"1"}, {L"b", L"2"}, {L"a", L"3"}},
         {{L"a", L"1"}, {L"b", L"2"}}},
        {"prefix sorts first", {{L"ab", L"1"}, {L"a", L"2"}}, {{L"a", L"2"}, {L"ab", L"1"}}},
        {"empty texts", {{L"", L""}, {L"x", L""}}, {{L"", L""}, {L"x", L""}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PCColumnValues values;
        std::size_t added = 0;
        // Add reports whether the column was new, so the sum has to equal the number of pairs
        // held: "a", "b", "a" gives 2.
        for (const auto& [column, value] : testCase.added)
            added += values.Add(column, value) ? 1 : 0;
        EXPECT_EQ(added, testCase.held.size());
        EXPECT_EQ(values.size(), testCase.held.size());
        EXPECT_EQ(Contents(values), testCase.held);
    }
}

TEST(PCColumnValues, FindTellsAMissingColumnFromAnEmptyValue)
{
    PCColumnValues values;
    values.Add(L"weight", L"");
    values.Add(L"color", L"white");
    // A column with an empty value gives an empty view, while an absent one gives no value at all.
    EXPECT_EQ(values.Find(L"weight"), std::wstring_view());
    EXPECT_EQ(values.Find(L"color"), std::wstring_view(L"white"));
    EXPECT_EQ(values.Find(L"colour"), std::nullopt);
    // The start of a name is not enough: "c" must not find "color".
    EXPECT_EQ(values.Find(L"c"), std::nullopt);
    EXPECT_EQ(PCColumnValues().Find(L""), std::nullopt);
}

// A replaced value that fits is written over the old one; a longer one goes past the texts,
// and neither may disturb the texts around it.
TEST(PCColumnValues, SetReplacesOnlyItsOwnColumnsValue)
{
    PCColumnValues values;
    values.Add(L"a", L"12345");
    values.Add(L"b", L"xy");
    // One character replaces five, and the leftover "2345" must show up neither in this value nor
    // in the next column.
    values.Set(L"a", L"9");
    EXPECT_EQ(Contents(values), (Pairs{{L"a", L"9"}, {L"b", L"xy"}}));
    // This value is longer than the one first stored. The calls after it check an empty value and
    // a column that is new to Set.
    values.Set(L"a", L"a much longer value");
    values.Set(L"b", L"");
    values.Set(L"c", L"new");
    EXPECT_EQ(Contents(values),
              (Pairs{{L"a", L"a much longer value"}, {L"b", L""}, {L"c", L"new"}}));
}

TEST(PCColumnValues, EqualityComparesHeldValuesNotHowTheyWereStored)
{
    // This object gets its columns in reverse order and has a value replaced, so its stored texts
    // may differ from those of the directly built one while the pairs are equal.
    PCColumnValues replaced;
    replaced.Add(L"b", L"long old value");
    replaced.Add(L"a", L"1");
    replaced.Set(L"b", L"2");
    PCColumnValues direct;
    direct.Add(L"a", L"1");
    direct.Add(L"b", L"2");
    EXPECT_EQ(replaced, direct);

    PCColumnValues copy = replaced;
    // Changing the copy must leave the original as it was, so the two may not share their texts.
    copy.Set(L"a", L"changed");
    EXPECT_NE(copy, replaced);
    EXPECT_EQ(Contents(replaced), (Pairs{{L"a", L"1"}, {L"b", L"2"}})) << "a copy is its own";

    PCColumnValues shorter;
    shorter.Add(L"a", L"1");
    // The pair in the shorter object equals the first of the longer one, so the comparison has to
    // take the number of pairs into account.
    EXPECT_NE(shorter, direct);
}

} // namespace
