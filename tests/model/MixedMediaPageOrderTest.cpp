/*
 * Checks how mixed media settings are put in page order, read back by page position, and merged
 * across several jobs. The ordering tests fill the current settings and call
 * SortSettingsByPageOrder before asking for an order or a position. The multi-job tests give
 * settings to numbered jobs; loading those jobs leaves the current settings with what they share,
 * and range checks and edits made there are then compared with the contents of the jobs.
 */
#include "MixedMediaFixture.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Order = std::vector<int32_t>;
constexpr int32_t Current = QnMixedMediaSettings::CurrentJob;

class MixedMediaPageOrderTest : public MixedMediaFixture
{
protected:
    // Adds settings to the current list in the order given: (kind, range, before).
    struct Entry
    {
        enumMMSettingType type;
        const wchar_t* range;
        bool before;
    };
    // Each setting gets the initial properties of its kind. ASSERT_EQ leaves only this helper when
    // a setting is refused, so the calling test runs on with the settings added so far.
    void Add(QnMixedMediaSettings& settings, std::initializer_list<Entry> entries, int32_t job)
    {
        for (const Entry& e : entries) {
            Pairs properties;
            settings.GetInitSettings(e.type, properties);
            ASSERT_EQ(settings.AddSettingToData(e.type, properties, e.range, e.before, job),
                      kModelResultOk)
                << testing::PrintToString(std::wstring(e.range));
        }
    }

    // The current settings given in list order, whatever order AddSetting would choose.
    void SetCurrent(QnMixedMediaSettings& settings, std::initializer_list<Entry> entries)
    {
        // The properties stay empty because the ordering tests look only at kind, range and the
        // before flag.
        MMSettingData& current = *settings.GetSettingData(Current);
        for (const Entry& e : entries)
            current.AppendSetting(QnMMSetting(e.type, {}, e.range, e.before));
    }
};

} // namespace

TEST_F(MixedMediaPageOrderTest, CoversFramePagesInsertsBeforeFirst)
{
    const auto settings = MakeSettings();
    SetCurrent(*settings, {{MMSettingBackCover, L"-1", false},
                           {MMSettingPageRange, L"5-8", false},
                           {MMSettingBlankInsert, L"5", false},
                           {MMSettingBlankInsert, L"5", true},
                           {MMSettingTab, L"5", true},
                           {MMSettingFrontCover, L"1", false},
                           {MMSettingPageRange, L"2", false}});
    settings->SortSettingsByPageOrder();
    // As list indexes: front cover (5), page 2 (6), the insert and the tab before page 5 (3, 4),
    // pages 5-8 (1), the insert after page 5 (2), back cover (0).
    EXPECT_EQ(settings->GetPageOrder(), (Order{5, 6, 3, 4, 1, 2, 0}));
    // Page indexes count from 1, while the values in the order are list indexes from 0. With seven
    // settings, position 7 is the last one, and 0 and 8 both give -1.
    EXPECT_EQ(settings->GetSettingIndexFromPageIndex(1), 5);
    EXPECT_EQ(settings->GetSettingIndexFromPageIndex(7), 0);
    for (int32_t outside : {0, -3, 8})
        EXPECT_EQ(settings->GetSettingIndexFromPageIndex(outside), -1) << outside;
}

TEST_F(MixedMediaPageOrderTest, PageOrderEdgeCases)
{
    struct Case
    {
        const char* what;
        // An initializer_list refers to its elements without owning them. They stay valid here
        // because brace-initializing the cases array extends their lifetime to its own; a copy of
        // the list would not copy the entries.
        std::initializer_list<Entry> settings;
        Order order;
    };
    // The order can be shorter than the list: with two front covers, index 0 is dropped and {2, 1}
    // remains. A range of -1 sorts behind page 900, so it is not compared as a plain number.
    const Case cases[] = {
        {"an insert at the end of the job comes last before the back cover",
         {{MMSettingBlankInsert, L"-1", false},
          {MMSettingBackCover, L"-1", false},
          {MMSettingPageRange, L"900", false}},
         {2, 0, 1}},
        {"a range without a number comes before page 1",
         {{MMSettingPageRange, L"1-2", false}, {MMSettingPageRange, L"", false}},
         {1, 0}},
        {"only the last of two front covers",
         {{MMSettingFrontCover, L"1", false},
          {MMSettingPageRange, L"3", false},
          {MMSettingFrontCover, L"1", false}},
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto settings = MakeSettings();
        SetCurrent(*settings, c.settings);
        settings->SortSettingsByPageOrder();
        EXPECT_EQ(settings->GetPageOrder(), c.order);
    }
}

TEST_F(MixedMediaPageOrderTest, TabAtAPositionWithItsRangeMarkersAndTabSet)
{
    const auto settings = MakeSettings();
    Pairs tab;
    settings->GetTabPageSetting(tab);
    // The last pair is the coordinate, which the read below must leave out, so it gets a value
    // that would show up in the comparison.
    tab.back().value = L"588:683"; // "*Coord"
    ASSERT_EQ(settings->AddSetting(MMSettingTab, tab, L"5", true), kModelResultOk);
    settings->SortSettingsByPageOrder();

    enumMMSettingType type = MMSettingNone;
    CStdStr<wchar_t> text;
    Pairs properties;
    ASSERT_TRUE(settings->GetSettingWithPageIndex(type, text, properties, 1, false));
    EXPECT_EQ(type, MMSettingTab);
    // The tab was added with the before flag set, and the text carries that as a leading ^ in
    // front of its page.
    EXPECT_EQ(text, L"^5");
    // The cut count comes first, then the tab's own pairs without the coordinate, then the pairs
    // of the tab set. Comparing whole vectors makes this order part of the result.
    Pairs expected{{L"TotalCuts", L"5"}};
    expected.insert(expected.end(), tab.begin(), tab.end() - 1);
    const auto& tabSet = settings->GetSettingData(Current)->GetTabSetProperties();
    expected.insert(expected.end(), tabSet.begin(), tabSet.end());
    EXPECT_EQ(properties, expected);

    ASSERT_TRUE(settings->GetSettingWithPageIndex(type, text, properties, 1, true));
    EXPECT_EQ(text, L"*") << "page-size mode: the tab set's page size";
    // The list holds one setting, so position 2 fails, and a failed read must leave the caller's
    // text as it was.
    text = L"untouched";
    EXPECT_FALSE(settings->GetSettingWithPageIndex(type, text, properties, 2, false));
    EXPECT_EQ(text, L"untouched");
}

TEST_F(MixedMediaPageOrderTest, PageSizeModeGivesTheCustomSizeOfACustomPage)
{
    const auto settings = MakeSettings();
    ASSERT_EQ(settings->AddSetting(
                  MMSettingPageRange,
                  {{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L"500.00 700.00"}},
                  L"2", false),
              kModelResultOk);
    ASSERT_EQ(settings->AddSetting(MMSettingPageRange, {{L"*PageSize", L"A4"}}, L"4", false),
              kModelResultOk);
    settings->SortSettingsByPageOrder();
    enumMMSettingType type = MMSettingNone;
    CStdStr<wchar_t> text;
    Pairs properties;
    ASSERT_TRUE(settings->GetSettingWithPageIndex(type, text, properties, 1, true));
    // Position 1 is page 2, whose page size names a custom page, so the dimensions are returned in
    // place of that name. Position 2 is page 4, where the name A4 itself is returned.
    EXPECT_EQ(text, L"500.00 700.00");
    ASSERT_TRUE(settings->GetSettingWithPageIndex(type, text, properties, 2, true));
    EXPECT_EQ(text, L"A4");
}

TEST_F(MixedMediaPageOrderTest, SeveralJobsLoadWhatTheyHaveInCommon)
{
    const auto settings = MakeSettings(2);
    const Pairs plain{{L"*MediaType", L"Plain"}};
    for (int32_t job : {0, 1})
        ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, plain, L"5-8", false, job), 0);
    // Only job 0 gets page 10, so that range must be missing from the merged list while 5-8 stays.
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, plain, L"10", false, 0), 0);
    settings->SetChapterSetting(L"3,7", 0);
    settings->SetChapterSetting(L"3,8", 1);
    settings->SetFinishingSubset(true, 0);
    settings->SetFinishingSubset(true, 1);
    settings->SetFrontCoverSetting({{L"*MediaType", L"Glossy"}}, 0);
    settings->SetFrontCoverSetting({{L"*MediaType", L"Plain"}}, 1);
    settings->SetBackCoverSetting({{L"*MediaType", L"Glossy"}}, 0);
    settings->SetBackCoverSetting({{L"*MediaType", L"Glossy"}}, 1);

    EXPECT_EQ(settings->LoadMultiJobSettings({0, 1}), kModelResultOk);
    const MMSettingData& current = *settings->GetSettingData(Current);
    // Chapters that differ, 3,7 against 3,8, become the unknown setting, whereas front covers that
    // differ fall back to the initial values further down.
    EXPECT_TRUE(IsUnknownSetting(current.GetChapters()));
    EXPECT_TRUE(current.GetFinishingSubset());
    ASSERT_EQ(current.GetSettingList().size(), 1u);
    EXPECT_EQ(current.GetSettingList()[0].GetRange(), L"5-8");
    Pairs initialFront;
    settings->GetInitSettings(MMSettingFrontCover, initialFront);
    EXPECT_EQ(current.GetFrontCoverDefaults(), initialFront) << "the jobs differ";
    EXPECT_EQ(current.GetBackCoverDefaults(), (Pairs{{L"*MediaType", L"Glossy"}}));
    // Loading gives the defaults the same merged state, so a fresh load does not count as a
    // change.
    EXPECT_TRUE(settings->GetDefaultSettingData(Current)->IsSame(current));
    EXPECT_FALSE(settings->HasBeenChanged(Current));

    // Job 1 now has 3,7 as well, so the value itself is loaded, and naming the jobs in the other
    // order makes no difference.
    settings->SetChapterSetting(L"3,7", 1);
    settings->LoadMultiJobSettings({1, 0});
    EXPECT_EQ(settings->GetSettingData(Current)->GetChapters(), L"3,7");
}

TEST_F(MixedMediaPageOrderTest, OneJobLoadsWhole)
{
    const auto settings = MakeSettings(2);
    Add(*settings, {{MMSettingPageRange, L"2", false}, {MMSettingBlankInsert, L"4", true}}, 1);
    settings->SetChapterSetting(L"9", 1);
    settings->LoadMultiJobSettings({1});
    EXPECT_TRUE(settings->GetSettingData(Current)->IsSame(*settings->GetSettingData(1)));

    // An empty job list clears what the previous load left in the current settings.
    settings->LoadMultiJobSettings({});
    EXPECT_TRUE(settings->GetSettingData(Current)->GetSettingList().empty());
    EXPECT_FALSE(settings->HasSettings(Current));
}

TEST_F(MixedMediaPageOrderTest, TabsAreCommonOnlyWithTheSameTabSetValues)
{
    const auto settings = MakeSettings(2);
    Pairs tab;
    settings->GetTabPageSetting(tab);
    // Both jobs hold the identical tab, so only their tab sets can decide whether it is common.
    for (int32_t job : {0, 1})
        ASSERT_EQ(settings->AddSettingToData(MMSettingTab, tab, L"3", true, job), kModelResultOk);
    settings->SetTabSetting({{L"*MediaType", L"Glossy"}}, 0);
    settings->SetTabSetting({{L"*MediaType", L"Plain"}}, 1);
    settings->LoadMultiJobSettings({0, 1});
    EXPECT_TRUE(settings->GetSettingData(Current)->GetSettingList().empty());

    // Job 1's call also names a page size that job 0's call did not, yet with equal media types
    // the tab counts as common.
    settings->SetTabSetting({{L"*MediaType", L"Glossy"}, {L"*PageSize", L"A4"}}, 1);
    settings->LoadMultiJobSettings({0, 1});
    EXPECT_EQ(settings->GetSettingData(Current)->GetSettingList().size(), 1u);
}

TEST_F(MixedMediaPageOrderTest, PageRangeMustFitEverySelectedJob)
{
    const auto settings = MakeSettings(2);
    Add(*settings, {{MMSettingPageRange, L"1-4", false}}, 0);
    Add(*settings, {{MMSettingPageRange, L"8-9", false}}, 1);
    // The second argument is the index of the current setting being edited, not a job; -1 stands
    // for a new range. 3-5 shares pages 3 and 4 with job 0, while 5-7 fits between 1-4 and 8-9.
    EXPECT_FALSE(settings->IsValidJobsPageRange(L"3-5", -1));
    // The failed check is recorded in the current settings, although the overlap lies in a job.
    EXPECT_NE(settings->GetSettingData(Current)->GetRangeCode(), RangeValid);
    EXPECT_TRUE(settings->IsValidJobsPageRange(L"5-7", -1));
    EXPECT_FALSE(settings->IsValidJobsPageRange(L"2-3", 0))
        << "no current setting 0: nothing is left aside";

    // With no job selected, only the empty current list is left to check, so the range refused
    // above now passes.
    Select({});
    EXPECT_TRUE(settings->IsValidJobsPageRange(L"3-5", -1));
}

TEST_F(MixedMediaPageOrderTest, AnEditIsCheckedAndAppliedAgainstTheSameSettingInEveryJob)
{
    const auto settings = MakeSettings(2);
    Add(*settings, {{MMSettingPageRange, L"1-4", false}, {MMSettingPageRange, L"6-7", false}}, 0);
    Add(*settings, {{MMSettingPageRange, L"6-7", false}}, 1);
    settings->LoadMultiJobSettings({0, 1});
    ASSERT_EQ(settings->GetSettingData(Current)->GetSettingList().size(), 1u);

    // The common "6-7" is setting 0 of the current settings, setting 1 of job 0.
    EXPECT_TRUE(settings->IsValidJobsPageRange(L"6-8", 0));
    EXPECT_FALSE(settings->IsValidJobsPageRange(L"4-8", 0)) << "job 0's 1-4 is another setting";

    // The properties are read first and handed back unchanged, so the update alters only the
    // range.
    Pairs properties;
    ASSERT_TRUE(settings->GetPropSetting(0, properties, Current, /*fromDefaults=*/false));
    ASSERT_EQ(settings->UpdateSetting(0, properties, L"6-8", false, Current), kModelResultOk);
    // The edit has to reach index 1 in job 0 but index 0 in job 1. Using the current index 0 in
    // both would overwrite job 0's 1-4.
    EXPECT_EQ(settings->GetSettingData(0)->GetSetting(1)->GetRange(), L"6-8");
    EXPECT_EQ(settings->GetSettingData(1)->GetSetting(0)->GetRange(), L"6-8");
    EXPECT_EQ(settings->GetSettingData(0)->GetSetting(0)->GetRange(), L"1-4");
}
