/*
 * Checks how MMSettingData turns flat key/value lists into typed settings and back, and how it
 * edits the list in between. The fixture makes a prototype list and hands it to Init, so a fixture
 * test starts with an empty object that knows the defaults of each kind. Tests then fill it
 * through SetSettings, or through AddSetting and the cover switches, and look at the resulting
 * list or at what GetSettings writes. Whole Pairs values are compared, so the order of keys counts
 * as well as their content. Objects that are compared with or read from one another are given the
 * same prototypes.
 */
#include "MMSettingData.h"
#include "MixedMediaTestSupport.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The order matters here: TabNumbers reads the tab number at index 0 and TabWithText replaces the
// text at index 1, so a new key must not go in front of those two.
const Pairs TabDefaults{{L"*TabNum", L"1"},     {L"*Text", L""},        {L"*Font", L"Helvetica"},
                        {L"*Fontsize", L"12"},  {L"*Color", L""},       {L"*CSpace", L""},
                        {L"*Rotation", L"270"}, {L"*Align", L"center"}, {L"*Coord", L""}};

// One prototype per kind, as the settings collection makes them.
MMSettingData::Prototypes MakePrototypes()
{
    // The empty range and the false flag are only placeholders. What the tests rely on is the kind
    // and its property list, which supplies the keys, their order and the values used when a read
    // list gives none.
    auto prototypes = std::make_shared<std::vector<QnMMSetting>>();
    const Pairs cover{{L"*QnMMCover", L"*"}, {L"*MediaType", L"*"}};
    prototypes->emplace_back(MMSettingFrontCover, cover, L"", false);
    prototypes->emplace_back(MMSettingBackCover, cover, L"", false);
    prototypes->emplace_back(
        MMSettingPageRange,
        Pairs{{L"*PageSize", L"*"}, {L"*CustomPageSize", L"False"}, {L"*MediaType", L"*"}}, L"",
        false);
    prototypes->emplace_back(MMSettingBlankInsert, Pairs{{L"*MediaType", L"*"}}, L"", false);
    prototypes->emplace_back(MMSettingTabSet,
                             Pairs{{L"*QnMMTabOrder", L"FirstToLast"}, {L"*PageSize", L"*"}}, L"",
                             false);
    prototypes->emplace_back(MMSettingTab, TabDefaults, L"", false);
    return prototypes;
}

class MMSettingDataTest : public testing::Test
{
protected:
    MMSettingDataTest() { data.Init(prototypes); }

    // The tab defaults with another text.
    static Pairs TabWithText(const wchar_t* text)
    {
        Pairs properties = TabDefaults;
        properties[1].value = text;
        return properties;
    }

    // Collects the stored tab numbers in list order and passes over other kinds. Index 0 is read
    // without a check, so each tab in the list must have been built from properties that start
    // with *TabNum, as TabDefaults does.
    std::vector<CStdStr<wchar_t>> TabNumbers() const
    {
        std::vector<CStdStr<wchar_t>> numbers;
        for (const QnMMSetting& setting : data.GetSettingList()) {
            if (setting.GetType() == MMSettingTab)
                numbers.push_back(setting.GetProperties()[0].value);
        }
        return numbers;
    }

    const MMSettingData::Prototypes prototypes = MakePrototypes();
    MMSettingData data;
};

} // namespace

TEST_F(MMSettingDataTest, EmptyDataWritesChaptersAndSubsetOnly)
{
    Pairs settings;
    EXPECT_EQ(data.GetSettings(settings), kModelResultOk);
    // Both keys are written even when nothing is set. The unset subset flag comes out as an empty
    // value here, not as False, because there are no chapters.
    EXPECT_EQ(settings, (Pairs{{L"Chapters", L""}, {L"SubsetFinishing", L""}}));

    data.SetChapters(GetUnknownSetting());
    // Emptied so that index 1 below is sure to be the pair from the second call.
    settings.clear();
    data.GetSettings(settings);
    EXPECT_EQ(settings[1], KeyValue(L"SubsetFinishing", GetUnknownSetting()))
        << "jobs that disagree on chapters hand the marker on";
}

// Builds one insert of each kind, writes them, reads the result into a second object and writes
// that again. The two written lists must agree pair for pair.
TEST_F(MMSettingDataTest, BlankInsertAndTabRoundTripThroughKeyValueForm)
{
    data.SetChapters(L"2,9");
    data.SetFinishingSubset(true);
    data.SetTotalCuts(7);
    data.SetTabSetProperties({{L"*QnMMTabOrder", L"FirstToLast"}, {L"*PageSize", L"A4"}});
    ASSERT_EQ(data.AddSetting(MMSettingBlankInsert, {{L"*MediaType", L"Plain"}}, L"3,5", false),
              kModelResultOk);
    ASSERT_EQ(data.AddSetting(MMSettingTab, TabWithText(L"Intro"), L"7", true), kModelResultOk);

    Pairs written;
    data.GetSettings(written);
    // The insert position is written on each page: after pages 3 and 5 gives 3^,5^ and before page
    // 7 gives ^7. The cut count and the tab-set pairs stand between the tab's insert type and its
    // own pairs.
    Pairs expected{{L"Chapters", L"2,9"},
                   {L"SubsetFinishing", L"True"},
                   {L"PageRange", L"3^,5^"},
                   {L"*QnMMInsType", L"Blank"},
                   {L"*MediaType", L"Plain"},
                   {L"PageRange", L"^7"},
                   {L"*QnMMInsType", L"Tab"},
                   {L"*TotalCuts", L"7"},
                   {L"*QnMMTabOrder", L"FirstToLast"},
                   {L"*PageSize", L"A4"}};
    const Pairs tab = TabWithText(L"Intro");
    expected.insert(expected.end(), tab.begin(), tab.end());
    ASSERT_EQ(written, expected);

    MMSettingData read;
    read.Init(prototypes);
    EXPECT_EQ(read.SetSettings(written), kModelResultOk);
    // Asked in both directions because IsSame accepts a subset. It also ignores the cut count and
    // the tab-set values, hence the separate checks that follow.
    EXPECT_TRUE(read.IsSame(data));
    EXPECT_TRUE(data.IsSame(read));
    EXPECT_EQ(read.GetTotalCuts(), 7);
    EXPECT_EQ(read.GetTabSetProperties(), data.GetTabSetProperties());

    const QnMMSetting* blank = read.GetSetting(0);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetType(), MMSettingBlankInsert);
    EXPECT_EQ(blank->GetRange(), L"3,5");
    EXPECT_FALSE(blank->GetBefore());
    EXPECT_EQ(blank->GetProperties(), (Pairs{{L"*MediaType", L"Plain"}}));
    const QnMMSetting* readTab = read.GetSetting(1);
    ASSERT_NE(readTab, nullptr);
    EXPECT_EQ(readTab->GetType(), MMSettingTab);
    EXPECT_EQ(readTab->GetRange(), L"7");
    EXPECT_TRUE(readTab->GetBefore());
    EXPECT_EQ(readTab->GetProperties(), tab) << "tab-set pairs stay out of the tab";

    Pairs rewritten;
    read.GetSettings(rewritten);
    EXPECT_EQ(rewritten, written);
}

// The kind comes from the header, the marker in its value and the insert type together. An insert
// type outweighs the header: Front with 5^ and type Tab becomes a tab after page 5, not a cover.
// An unknown header places something only if an insert type follows it.
TEST_F(MMSettingDataTest, HeadersDecideTheKind)
{
    struct Case
    {
        const char* what;
        Pairs settings;
        enumMMSettingType type; // MMSettingNone: nothing is placed
        const wchar_t* range;
        bool before;
    };
    // Covers ignore the value of their header and get the fixed ranges 1 and -1. A range without a
    // marker reads as before for a page range but as after for an insert, as the two Cover cases
    // and 4-6 show.
    const Case cases[] = {
        {"front cover", {{L"Front", L"anything"}}, MMSettingFrontCover, L"1", true},
        {"back cover", {{L"Back", L""}}, MMSettingBackCover, L"-1", true},
        {"page range", {{L"PageRange", L"4-6"}}, MMSettingPageRange, L"4-6", true},
        {"marker alone makes an insert", {{L"PageRange", L"^4"}}, MMSettingBlankInsert, L"4", true},
        {"unknown header",
         {{L"Cover", L"4"}, {L"*MediaType", L"Plain"}},
         MMSettingNone,
         L"",
         false},
        {"unknown header with insert type",
         {{L"Cover", L"4"}, {L"*QnMMInsType", L"Blank"}},
         MMSettingBlankInsert,
         L"4",
         false},
        {"tab after", {{L"Front", L"5^"}, {L"*QnMMInsType", L"Tab"}}, MMSettingTab, L"5", false},
        {"refused range", {{L"PageRange", L"5-3"}}, MMSettingNone, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MMSettingData read;
        read.Init(prototypes);
        read.SetSettings(c.settings);
        if (c.type == MMSettingNone) {
            EXPECT_TRUE(read.GetSettingList().empty());
            continue;
        }
        // Must stop the test on failure, since the pointer from GetSetting(0) is used without a
        // null check below.
        ASSERT_EQ(read.GetSettingList().size(), 1u);
        EXPECT_EQ(read.GetSettingType(0), c.type);
        EXPECT_EQ(read.GetSetting(0)->GetRange(), c.range);
        EXPECT_EQ(read.GetSetting(0)->GetBefore(), c.before);
    }
}

TEST_F(MMSettingDataTest, ReadPropertiesAreTheKindsDefaultsWithGivenValues)
{
    // *MediaType is given twice and the first value, Glossy, wins. The empty *PageSize leaves the
    // default * in place, and *Unknown is dropped because the page range prototype has no such
    // key. The result keeps the prototype's order, not that of the input.
    data.SetSettings({{L"PageRange", L"2"},
                      {L"*MediaType", L"Glossy"},
                      {L"*PageSize", L""},
                      {L"*Unknown", L"x"},
                      {L"*MediaType", L"Plain"}});
    ASSERT_EQ(data.GetSettingList().size(), 1u);
    EXPECT_EQ(
        data.GetSetting(0)->GetProperties(),
        (Pairs{{L"*PageSize", L"*"}, {L"*CustomPageSize", L"False"}, {L"*MediaType", L"Glossy"}}));
}

TEST_F(MMSettingDataTest, SubsetFinishingIsTrueInAnyLetterCase)
{
    for (const wchar_t* value : {L"True", L"TRUE", L"true"}) {
        data.SetSettings({{L"SubsetFinishing", value}});
        EXPECT_TRUE(data.GetFinishingSubset()) << testing::PrintToString(value);
    }
    for (const wchar_t* value : {L"False", L"yes", L"1", L""}) {
        // Set to true first, so that a false afterwards can only come from reading the value.
        data.SetFinishingSubset(true);
        data.SetSettings({{L"SubsetFinishing", value}});
        EXPECT_FALSE(data.GetFinishingSubset()) << testing::PrintToString(value);
    }
}

// Covers both ways in, the stored text and the setter. Zero, negative and non-numeric counts all
// end as 5, which keeps the numbering round the cuts from working with a count of zero.
TEST_F(MMSettingDataTest, CutCountsBelowOneGiveTheDefault)
{
    struct Case
    {
        const wchar_t* stored;
        int32_t cuts;
    };
    for (const Case& c :
         {Case{L"8", 8}, Case{L"0", 5}, Case{L"-3", 5}, Case{L"abc", 5}, Case{L"", 5}}) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        data.SetSettings(
            {{L"PageRange", L"^3"}, {L"*QnMMInsType", L"Tab"}, {L"*TotalCuts", c.stored}});
        EXPECT_EQ(data.GetTotalCuts(), c.cuts);
    }
    data.Reset();
    data.SetTotalCuts(0);
    EXPECT_EQ(data.GetTotalCuts(), 5);
    // Six tabs on the same page are accepted, as inserts are not checked against each other for
    // overlap. With five cuts the sixth tab starts again at 1.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(data.AddSetting(MMSettingTab, TabDefaults, L"3", true), kModelResultOk);
    data.UpdateTabNum(0);
    EXPECT_EQ(TabNumbers(), (std::vector<CStdStr<wchar_t>>{L"1", L"2", L"3", L"4", L"5", L"1"}));
}

TEST_F(MMSettingDataTest, TabsAreNumberedRoundTheCuts)
{
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(data.AddSetting(MMSettingTab, TabDefaults, StrFmt::GetTxt(i + 1), true),
                  kModelResultOk);
        // Puts a page range after the third tab, so the list holds tabs at 0 to 2, the range at 3
        // and tabs at 4 to 7. List index and tab count differ from there on. The range 1-9 covers
        // the tabs' pages without being refused.
        if (i == 2) {
            ASSERT_EQ(data.AddSetting(MMSettingPageRange, {}, L"1-9", true), kModelResultOk);
        }
    }
    data.UpdateTabNum(0);
    EXPECT_EQ(TabNumbers(),
              (std::vector<CStdStr<wchar_t>>{L"1", L"2", L"3", L"4", L"5", L"1", L"2"}));

    // Covers all eight entries. The page range has no *TabNum, and SetSetting does not add unknown
    // keys, so it stays as it was.
    for (int i = 0; i < 8; ++i)
        data.GetSetting(i)->SetSetting(KeyValue(L"*TabNum", L"0"));
    // Numbering starts at index 4 but still counts the three tabs before it, so the first tab
    // written gets 4, then 5, and the five cuts bring the next back to 1.
    data.UpdateTabNum(4);
    EXPECT_EQ(TabNumbers(),
              (std::vector<CStdStr<wchar_t>>{L"0", L"0", L"0", L"4", L"5", L"1", L"2"}))
        << "only the tabs from the start index on are written";

    // GetTabNum gives one more than the number of tabs before the index and does not wrap at the
    // cut count. An index past the end counts all seven tabs and gives 8.
    EXPECT_EQ(data.GetTabNum(0), 1);
    EXPECT_EQ(data.GetTabNum(2), 3);
    EXPECT_EQ(data.GetTabNum(4), 4) << "the page range at index 3 is no tab";
    EXPECT_EQ(data.GetTabNum(100), 8);
}

TEST_F(MMSettingDataTest, DeletingATabRenumbersTheTabsAfterIt)
{
    for (const wchar_t* page : {L"1", L"2", L"3"})
        ASSERT_EQ(data.AddSetting(MMSettingTab, TabDefaults, page, true), kModelResultOk);
    data.UpdateTabNum(0);
    data.DeleteSetting(1);
    // The former third tab moves up to index 1 and changes from 3 to 2. Its range below shows that
    // it is the tab for page 3 and that page 2 went.
    EXPECT_EQ(TabNumbers(), (std::vector<CStdStr<wchar_t>>{L"1", L"2"}));
    EXPECT_EQ(data.GetSetting(1)->GetRange(), L"3");

    // An index past the end or below zero leaves the list alone.
    data.DeleteSetting(5);
    data.DeleteSetting(-1);
    EXPECT_EQ(data.GetSettingList().size(), 2u);
}

// The back cover is switched on first, yet the front cover ends at index 0 and the back cover at
// 1, ahead of the page range that was added before both. Other settings are appended in the order
// they come.
TEST_F(MMSettingDataTest, CoversGoFrontThenBack)
{
    ASSERT_EQ(data.AddSetting(MMSettingPageRange, {}, L"2-3", true), kModelResultOk);
    data.UpdateCoverSetting(MMSettingBackCover, true);
    data.UpdateCoverSetting(MMSettingFrontCover, true);
    ASSERT_EQ(data.AddSetting(MMSettingBlankInsert, {}, L"4", true), kModelResultOk);

    EXPECT_EQ(data.GetSettingType(0), MMSettingFrontCover);
    EXPECT_EQ(data.GetSettingType(1), MMSettingBackCover);
    EXPECT_EQ(data.GetSettingType(2), MMSettingPageRange);
    EXPECT_EQ(data.GetSettingType(3), MMSettingBlankInsert);
    EXPECT_EQ(data.GetSettingType(4), MMSettingNone);
    EXPECT_EQ(data.GetSetting(0)->GetProperties(), data.GetFrontCoverDefaults());
    // A cover that is switched on has an empty range, unlike one read from a Front header, which
    // gets 1.
    EXPECT_EQ(data.GetSetting(0)->GetRange(), L"");

    data.SetBackCoverDefaults({{L"*MediaType", L"Heavy"}});
    // Switching on a cover that is already there gives it the current defaults, so changed
    // defaults reach the list only through this call.
    data.UpdateCoverSetting(MMSettingBackCover, true);
    EXPECT_EQ(data.GetSetting(1)->GetProperties(), (Pairs{{L"*MediaType", L"Heavy"}}));

    data.UpdateCoverSetting(MMSettingFrontCover, false);
    EXPECT_FALSE(data.GetCoverEnabled(MMSettingFrontCover));
    EXPECT_EQ(data.GetSettingType(0), MMSettingBackCover);
    EXPECT_EQ(data.GetSettingPosition(MMSettingBackCover), 0);
}

TEST_F(MMSettingDataTest, SwitchingOffACoverRemovesThatCover)
{
    // Read lists may hold two front covers; the back cover is then not at its usual place.
    data.SetSettings({{L"Back", L""}, {L"Front", L""}, {L"Front", L""}});
    ASSERT_EQ(data.GetSettingType(2), MMSettingBackCover);
    ASSERT_EQ(data.GetTypeSettingCount(MMSettingFrontCover), 2);
    // The cover has to be found by its kind. Here the list is front, front, back, so removing
    // index 1, where a back cover would normally be, would take the second front cover instead.
    data.UpdateCoverSetting(MMSettingBackCover, false);
    EXPECT_EQ(data.GetTypeSettingCount(MMSettingFrontCover), 2);
    EXPECT_EQ(data.GetTypeSettingCount(MMSettingBackCover), 0);
}

// One set of values for both covers makes sense only while both exist, so removing either clears
// the flag. It has to be set again by hand once the cover is back.
TEST_F(MMSettingDataTest, DeletingOneCoverEndsSharedCoverSettings)
{
    data.UpdateCoverSetting(MMSettingFrontCover, true);
    data.UpdateCoverSetting(MMSettingBackCover, true);
    data.SetCoverSettingSame(true);
    data.DeleteSetting(1);
    EXPECT_FALSE(data.GetCoverSettingSame());

    data.UpdateCoverSetting(MMSettingBackCover, true);
    ASSERT_EQ(data.AddSetting(MMSettingTab, TabDefaults, L"3", true), kModelResultOk);
    data.SetCoverSettingSame(true);
    data.DeleteSetting(2);
    EXPECT_TRUE(data.GetCoverSettingSame()) << "deleting a tab keeps it";
}

TEST_F(MMSettingDataTest, RangesAreCheckedBeforeTheyAreTaken)
{
    ASSERT_EQ(data.AddSetting(MMSettingPageRange, {}, L"1-5", true), kModelResultOk);
    EXPECT_EQ(data.AddSetting(MMSettingPageRange, {}, L"4-8", true), kModelResultFailed);
    EXPECT_EQ(data.GetRangeCode(), RangeOverlap);
    EXPECT_EQ(data.GetSettingList().size(), 1u);

    // Inserts take single pages only, so a dash between two pages is a bad character for them
    // although a page range may hold it.
    EXPECT_EQ(data.AddSetting(MMSettingBlankInsert, {}, L"3-4", true), kModelResultFailed);
    EXPECT_EQ(data.GetRangeCode(), RangeBadCharacter);
    ASSERT_EQ(data.AddSetting(MMSettingBlankInsert, {}, L"-1", false), kModelResultOk);
    // The insert check writes no code for -1. RangeValid here shows that the RangeBadCharacter of
    // the refused call before it does not linger.
    EXPECT_EQ(data.GetRangeCode(), RangeValid);
    ASSERT_EQ(data.AddSetting(MMSettingPageRange, {}, L"7", true), kModelResultOk);

    EXPECT_EQ(data.UpdateSetting(0, {{L"*MediaType", L"Plain"}}, L"1-5", true), kModelResultOk)
        << "a range may keep its own value";
    // The overlap is with page 7 at index 2. The setting's own old range 1-5 is left out of the
    // check, as the update before this one shows.
    EXPECT_EQ(data.UpdateSetting(0, {}, L"2-7", true), kModelResultFailed);
    EXPECT_EQ(data.GetRangeCode(), RangeOverlap);
    // A refused update must change nothing: the range and the properties from the last accepted
    // one are both still there.
    EXPECT_EQ(data.GetSetting(0)->GetRange(), L"1-5");
    EXPECT_EQ(data.GetSetting(0)->GetProperties(), (Pairs{{L"*MediaType", L"Plain"}}));
    EXPECT_EQ(data.UpdateSetting(1, {}, L"9", false), kModelResultOk);
    EXPECT_EQ(data.GetSetting(1)->GetRange(), L"9");
    EXPECT_EQ(data.GetSettingType(1), MMSettingBlankInsert);
    // The list has three settings, so index 3 is past the end and the update fails although the
    // range itself is good.
    EXPECT_EQ(data.UpdateSetting(3, {}, L"9", false), kModelResultFailed);
}

// Every pair of the left side must be found in the right side, but extra pairs on the right do no
// harm. Here other has *PageSize in addition, so data matches other but not the reverse.
TEST_F(MMSettingDataTest, SamenessLooksOneWay)
{
    MMSettingData other;
    other.Init(prototypes);
    ASSERT_EQ(data.AddSetting(MMSettingPageRange, {{L"*MediaType", L"Plain"}}, L"2", true), 0);
    ASSERT_EQ(other.AddSetting(MMSettingPageRange,
                               {{L"*MediaType", L"Plain"}, {L"*PageSize", L"A4"}}, L"2", true),
              0);
    EXPECT_TRUE(data.IsSame(other));
    EXPECT_FALSE(other.IsSame(data));

    other.SetTotalCuts(8);
    other.SetCoverSettingSame(true);
    EXPECT_TRUE(data.IsSame(other)) << "cut count and flags take no part";
    other.SetChapters(L"3");
    EXPECT_FALSE(data.IsSame(other));
    // Taken back so that the next mismatch can come from the subset flag alone. The same is done
    // with the flag before the tab-set checks.
    other.SetChapters(L"");
    other.SetFinishingSubset(true);
    EXPECT_FALSE(data.IsSame(other));
    other.SetFinishingSubset(false);
    other.SetTabSetProperties({{L"*QnMMTabOrder", L"LastToFirst"}});
    EXPECT_FALSE(data.IsSame(other)) << "the other lacks the tab-set key *PageSize";
    other.SetTabSetProperties({{L"*PageSize", L"A3"}, {L"*QnMMTabOrder", L"LastToFirst"}});
    EXPECT_TRUE(data.IsSame(other)) << "tab-set values are not compared";
}

// Changes a copy through its pointer, deletes from it, and lets another copy be cleared and
// destroyed. If copies shared their settings, the original would lose its entry or show Glossy.
TEST_F(MMSettingDataTest, CopiesOwnTheirSettings)
{
    ASSERT_EQ(data.AddSetting(MMSettingPageRange, {{L"*MediaType", L"Plain"}}, L"2", true), 0);
    MMSettingData copy = data;
    copy.GetSetting(0)->SetSetting(KeyValue(L"*MediaType", L"Glossy"));
    copy.DeleteSetting(0);
    {
        MMSettingData scoped = data;
        scoped.Delete();
    }
    ASSERT_EQ(data.GetSettingList().size(), 1u);
    EXPECT_EQ(data.GetSetting(0)->GetProperties(), (Pairs{{L"*MediaType", L"Plain"}}));
}

TEST_F(MMSettingDataTest, CopyTakesTheFlagsCopySettingsDoesNot)
{
    MMSettingData source;
    source.Init(prototypes);
    source.SetChapters(L"4");
    source.SetTotalCuts(9);
    source.SetCoverSettingSame(true);
    source.SetTabTextAttributeSame(true);
    ASSERT_EQ(source.AddSetting(MMSettingBlankInsert, {}, L"2", true), 0);

    data.CopySettings(source);
    EXPECT_TRUE(data.IsSame(source));
    EXPECT_EQ(data.GetTotalCuts(), 9);
    EXPECT_FALSE(data.GetCoverSettingSame());
    EXPECT_FALSE(data.GetTabTextAttributeSame());

    data.Copy(source);
    EXPECT_TRUE(data.GetCoverSettingSame());
    EXPECT_TRUE(data.GetTabTextAttributeSame());

    // If the target were emptied before reading the source, copying onto itself would lose the
    // list.
    data.CopySettings(data);
    EXPECT_EQ(data.GetSettingList().size(), 1u) << "copying onto itself keeps the settings";
}

TEST_F(MMSettingDataTest, ClearingKeepsRangeCodeAndFlags)
{
    data.SetCoverSettingSame(true);
    data.SetChapters(L"3");
    data.SetTotalCuts(8);
    // Leaves the tab set empty, so the two pairs found after Reset must come from the prototype.
    data.SetTabSetProperties({});
    EXPECT_EQ(data.AddSetting(MMSettingBlankInsert, {}, L"x", true), kModelResultFailed);
    data.Reset();
    EXPECT_EQ(data.GetRangeCode(), RangeBadCharacter);
    EXPECT_TRUE(data.GetCoverSettingSame());
    EXPECT_EQ(data.GetChapters(), L"");
    EXPECT_EQ(data.GetTotalCuts(), 5);
    EXPECT_EQ(data.GetTabSetProperties().size(), 2u) << "the tab-set defaults come back";

    // Delete goes further than Reset: the prototypes are gone too, so the defaults of a kind can
    // no longer be looked up.
    data.Delete();
    Pairs defaults;
    EXPECT_EQ(data.GetInitSetting(MMSettingTab, defaults), kModelResultFailed);
}

// Only LastToFirst turns the order round. A missing key and an empty value both count as first to
// last.
TEST_F(MMSettingDataTest, TabOrder)
{
    struct Case
    {
        Pairs tabSet;
        bool firstToLast;
    };
    const Case cases[] = {
        {{}, true},
        {{{L"*QnMMTabOrder", L""}}, true},
        {{{L"*QnMMTabOrder", L"FirstToLast"}}, true},
        {{{L"*QnMMTabOrder", L"LastToFirst"}}, false},
    };
    for (const Case& c : cases) {
        data.SetTabSetProperties(c.tabSet);
        EXPECT_EQ(data.GetTabOrder(), c.firstToLast);
    }
}

// Stops at a header and returns the index just before it, so from 1 it takes *A and *B and returns
// 2. Starting on the header at 4 takes nothing and returns 3, one less than the start. Running off
// the end returns the list size, 6, and a start beyond that comes back unchanged.
TEST(MMSettingDataExtract, TakesPairsUpToTheNextHeader)
{
    const Pairs settings{{L"PageRange", L"1"}, {L"*A", L"a"},   {L"*B", L"b"},
                         {L"Back", L""},       {L"Front", L""}, {L"*C", L"c"}};
    struct Case
    {
        int32_t start;
        int32_t result;
        size_t taken;
    };
    for (const Case& c :
         {Case{1, 2, 2}, Case{4, 3, 0}, Case{5, 6, 1}, Case{6, 6, 0}, Case{9, 9, 0}}) {
        SCOPED_TRACE(c.start);
        Pairs properties;
        EXPECT_EQ(MMSettingData::ExtractSetting(settings, c.start, properties), c.result);
        EXPECT_EQ(properties.size(), c.taken);
    }
}
