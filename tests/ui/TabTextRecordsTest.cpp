// The tab-text table's records: numbering, shared attributes and the key/value forms.
#include "TabTextRecords.h"

#include <gtest/gtest.h>

namespace {

// Joins the pairs into one string, so a single comparison covers keys, values, their order and the
// absence of extra pairs.
std::wstring Text(const std::vector<KeyValue>& pairs)
{
    std::wstring text;
    for (const KeyValue& pair : pairs)
        text += pair.key + L"=" + pair.value + L";";
    return text;
}

std::vector<int> Numbers(const TabTextRecords& records)
{
    std::vector<int> numbers;
    for (int i = 0; i < records.Count(); ++i)
        numbers.push_back(records.At(i).number);
    return numbers;
}

} // namespace

// The number comes from the first argument of Add, a place counted from 0, as place % cuts + 1.
// Places 2 to 6 with four cuts give 3, 4, 1, 2, 3. SetNumCuts renumbers the records already added,
// and a count of 0 is stored as 1.
TEST(TabTextRecords, NumberTabsByTheirPlaceAmongAllTabsWithinTheCuts)
{
    TabTextRecords records;
    records.SetNumCuts(4);
    for (int i = 0; i < 5; ++i)
        records.Add(2 + i, 3 + i, L"", {}, true, true); // after two tabs of the settings
    EXPECT_EQ(Numbers(records), (std::vector<int>{3, 4, 1, 2, 3}));
    records.SetNumCuts(3);
    EXPECT_EQ(Numbers(records), (std::vector<int>{3, 1, 2, 3, 1}));
    records.SetNumCuts(0);
    EXPECT_EQ(records.GetNumCuts(), 1) << "never below one cut";
    EXPECT_EQ(Numbers(records), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(TabTextRecords, AttributeFormsWriteColourOnlyWhenSetAndDefaultOutsideTheRecords)
{
    TabTextRecords records;
    std::vector<KeyValue> out;
    // An index outside the records, -1 here and 2 with two records below, yields the defaults
    // instead of an error. Colour has no default, so its key is left out.
    records.GetTextAttrSettings(-1, out);
    EXPECT_EQ(Text(out), L"*Font=Helvetica;*Fontsize=12;*Rotation=270;*Align=center;");

    records.Add(0, 4, L"Intro",
                {{L"*Font", L"Times"}, {L"*Color", L"Red"}, {L"*Rotation", L"90"}}, true, false);
    records.Add(1, 9, L"Index",
                {{L"*CSpace", L"RGB"}, {L"*Align", L"right"}, {L"*Fontsize", L"18"}}, true, true);
    out.clear();
    records.GetTextAttrSettings(0, out);
    EXPECT_EQ(Text(out), L"*Font=Times;*Fontsize=12;*Color=Red;*Rotation=90;*Align=center;")
        << "missing keys keep the defaults";
    out.clear();
    records.GetTextAttrSettings(2, out);
    EXPECT_EQ(Text(out), L"*Font=Helvetica;*Fontsize=12;*Rotation=270;*Align=center;");

    // The stale pair must be gone afterwards: GetSetting replaces the list it is given and does
    // not append to it.
    std::vector<KeyValue> settings{{L"stale", L"x"}};
    CStdStr<wchar_t> range;
    bool before = false;
    records.GetSetting(1, settings, range, before);
    EXPECT_EQ(Text(settings), L"*TabNum=1;*Text=Index;*Font=Helvetica;*Fontsize=18;"
                              L"*CSpace=RGB;*Rotation=270;*Align=right;");
    EXPECT_EQ(range, L"9");
    EXPECT_TRUE(before);
}

TEST(TabTextRecords, SameAttributesCopyTheFirstRecordsAndHideTheOthers)
{
    TabTextRecords records;
    records.Add(0, 1, L"", {{L"*Font", L"Times"}, {L"*Color", L"Blue"}}, true, true);
    records.Add(1, 2, L"", {{L"*Font", L"Courier"}}, true, true);
    records.Add(2, 3, L"", {}, true, true);
    EXPECT_FALSE(records.HaveSame());
    // Record 0 is the source: its font and colour overwrite Courier in record 1 and the defaults
    // in record 2. Only the others lose ownAttributes, and SetSame(false) gives it back to them.
    records.SetSame(true);
    EXPECT_TRUE(records.HaveSame());
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(records.At(i).ownAttributes);
        EXPECT_EQ(records.At(i).attributes.font, L"Times");
        EXPECT_EQ(records.At(i).attributes.color, L"Blue");
    }
    EXPECT_TRUE(records.At(0).ownAttributes);
    records.SetSame(false);
    EXPECT_TRUE(records.At(2).ownAttributes);

    // Setting all records replaces whole attribute sets, so the Blue that record 0 had before does
    // not survive the new font.
    records.SetAll(QUARN_TEXT_ATTRIBUTES(L"Courier", L"10", 2, 0));
    EXPECT_TRUE(records.HaveSame());
    EXPECT_TRUE(records.At(0).attributes.color.empty()) << "a new font resets the colour";
    records.At(1).attributes.colorSpace = L"CMYK";
    EXPECT_TRUE(records.HaveSame()) << "the colour space is not compared";
    // With no records there is nothing that differs, so the answer is true and must not depend on
    // a first record.
    EXPECT_TRUE(TabTextRecords().HaveSame());
}

// The result is the lowest failing index, or -1 when there is none, which includes an empty table.
// Records 2 and 3 both fail at first and 2 is reported; "12abc" then counts as a page by its
// leading digits, and the search moves on to 3.
TEST(TabTextRecords, FirstInvalidPageFindsTheFirstRecordWithoutAPageNumber)
{
    TabTextRecords records;
    EXPECT_EQ(records.FirstInvalidPage(), -1);
    for (int i = 0; i < 4; ++i)
        records.Add(i, i + 1, L"", {}, true, true);
    EXPECT_EQ(records.FirstInvalidPage(), -1);
    records.At(2).page = L"abc";
    records.At(3).page = L"";
    EXPECT_EQ(records.FirstInvalidPage(), 2);
    records.At(2).page = L"12abc";
    EXPECT_EQ(records.FirstInvalidPage(), 3);
}
