/*
 * Checks which properties each kind of setting has, what values they start with, and how changes
 * travel between the current settings and the jobs. Passing CurrentJob, which is -1, to a setter
 * changes the current settings and the selected jobs, while a number from 0 up addresses one job.
 * Tests choose the jobs, make a change, and read both sides back. The rest covers job numbers that
 * name no job, defaults and backups, and the cover properties for the booklet maker.
 */
#include "MixedMediaFixture.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

class MixedMediaSettingsTest : public MixedMediaFixture
{
protected:
    // The ranges of a job's settings, in list order.
    Keys Ranges(const QnMixedMediaSettings& settings, int32_t job) const
    {
        Keys ranges;
        // GetSettingData gives null for a number that names no job, so this helper may be called
        // only with -1 or an existing job.
        for (const QnMMSetting& setting : settings.GetSettingData(job)->GetSettingList())
            ranges.push_back(setting.GetRange());
        return ranges;
    }
};

} // namespace

TEST_F(MixedMediaSettingsTest, KeysOfEachKindComeFromTheControlFlags)
{
    const auto settings = MakeSettings();
    EXPECT_EQ(settings->GetProperties(MMSettingPageRange),
              (Keys{L"*MediaType", L"*PageSize", L"*QnPrintSize"}));
    EXPECT_EQ(settings->GetProperties(MMSettingBlankInsert), (Keys{L"*MediaType"}));
    EXPECT_EQ(settings->GetProperties(MMSettingFrontCover), (Keys{L"*MediaType", L"*PageSize"}));
    EXPECT_EQ(settings->GetProperties(MMSettingBackCover), (Keys{L"*MediaType", L"*PageSize"}));
    EXPECT_EQ(settings->GetProperties(MMSettingTabSet),
              (Keys{L"*MediaType", L"*PageSize", L"*QnMMTabOrder"}));
    EXPECT_EQ(settings->GetProperties(MMSettingTab),
              (Keys{L"*TabNum", L"*Text", L"*Font", L"*Fontsize", L"*Color", L"*CSpace",
                    L"*Rotation", L"*Align", L"*Coord"}));

    // Without covers and tabs, those kinds have neither properties nor a prototype, and only page
    // ranges and blank inserts remain.
    const auto plain = MakeSettings(0, /*covers=*/false, /*tabs=*/false);
    EXPECT_TRUE(plain->GetProperties(MMSettingFrontCover).empty());
    EXPECT_TRUE(plain->GetProperties(MMSettingTabSet).empty());
    EXPECT_TRUE(plain->GetProperties(MMSettingTab).empty());
    std::vector<enumMMSettingType> kinds;
    for (const QnMMSetting& prototype : *plain->GetInitialSettings())
        kinds.push_back(prototype.GetType());
    EXPECT_EQ(kinds, (std::vector<enumMMSettingType>{MMSettingPageRange, MMSettingBlankInsert}));
}

TEST_F(MixedMediaSettingsTest, InitialSettingsFollowEachSizeWithItsCustomSwitch)
{
    const auto settings = MakeSettings();
    Pairs pageRange;
    settings->GetInitSettings(MMSettingPageRange, pageRange);
    // The custom switches are extra entries that GetProperties does not list: the three keys of a
    // page range become five pairs. The media type is not a size and gets no switch.
    EXPECT_EQ(pageRange, (Pairs{{L"*MediaType", L"*"},
                                {L"*PageSize", L"*"},
                                {L"*CustomPageSize", L"False"},
                                {L"*QnPrintSize", L"*"},
                                {L"*CustomPrintSize", L"False"}}));

    Pairs tabSet;
    settings->GetInitSettings(MMSettingTabSet, tabSet);
    EXPECT_EQ(tabSet, (Pairs{{L"*MediaType", L"*"},
                             {L"*PageSize", L"*"},
                             {L"*CustomPageSize", L"False"},
                             {L"*QnMMTabOrder", L"FirstToLast"}}))
        << "an internal control starts at its device default";

    // The order of the prototypes is part of what is checked: covers first, then page range and
    // blank insert, then the tab set and the tab.
    std::vector<enumMMSettingType> kinds;
    for (const QnMMSetting& prototype : *settings->GetInitialSettings())
        kinds.push_back(prototype.GetType());
    EXPECT_EQ(kinds, (std::vector<enumMMSettingType>{MMSettingFrontCover, MMSettingBackCover,
                                                     MMSettingPageRange, MMSettingBlankInsert,
                                                     MMSettingTabSet, MMSettingTab}));
    Pairs front;
    settings->GetFrontCoverSetting(front, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(front,
              (Pairs{{L"*MediaType", L"*"}, {L"*PageSize", L"*"}, {L"*CustomPageSize", L"False"}}));
    EXPECT_EQ(settings->GetInitSetting(L"*QnPCMID").value, L"-1");
}

TEST_F(MixedMediaSettingsTest, NewTabsAreNumberedAfterTheCurrentTabs)
{
    const auto settings = MakeSettings();
    Pairs tab;
    settings->GetTabPageSetting(tab);
    ASSERT_EQ(settings->AddSetting(MMSettingTab, tab, L"2", true), kModelResultOk);
    // The page range between the two tabs shows that only tabs are counted: the list has three
    // settings, yet the next tab gets number 3, not 4.
    ASSERT_EQ(settings->AddSetting(MMSettingPageRange, {}, L"4", true), kModelResultOk);
    ASSERT_EQ(settings->AddSetting(MMSettingTab, tab, L"6", true), kModelResultOk);

    Pairs next;
    settings->GetTabPageInitSettings(next);
    EXPECT_EQ(next, (Pairs{{L"*TabNum", L"3"},
                           {L"*Text", L""},
                           {L"*Font", L"Helvetica"},
                           {L"*Fontsize", L"12"},
                           {L"*Color", L""},
                           {L"*CSpace", L""},
                           {L"*Rotation", L"270"},
                           {L"*Align", L"center"},
                           {L"*Coord", L""}}));
    // Index 2 is the third setting in the list but the second tab, so its number is 2.
    EXPECT_EQ(settings->GetTabNum(2), 2);

    QnControlInfo pclModel(false, true, ScopeJobManagement, PdlPcl, LanguageDefault);
    Pairs pclTab;
    QnMixedMediaSettings(pclModel, true, true).GetTabPageInitSettings(pclTab);
    // Entry 2 is the font, as in the list above, where it was Helvetica. Only the page description
    // language passed to this model leads to a different one.
    EXPECT_EQ(pclTab[2].value, L"Arial") << "new tabs take the model's default font";
}

TEST_F(MixedMediaSettingsTest, ChangesForAllJobsReachOnlyTheSelectedOnes)
{
    const auto settings = MakeSettings(3);
    // Job 1 is left out of the selection, so it must keep its 5 cuts while jobs 0 and 2 change.
    Select({0, 2});
    EXPECT_EQ(settings->SetTabNumCuts(8, QnMixedMediaSettings::CurrentJob), kModelResultOk);
    EXPECT_EQ(settings->GetTabNumCuts(0), 8);
    EXPECT_EQ(settings->GetTabNumCuts(1), 5);
    EXPECT_EQ(settings->GetTabNumCuts(2), 8);
    EXPECT_EQ(settings->GetTabNumCuts(QnMixedMediaSettings::CurrentJob), 8);

    // A count of 0 does not leave the earlier 8 in place; the selected job and the current
    // settings both go back to 5.
    settings->SetTabNumCuts(0, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(settings->GetTabNumCuts(0), 5) << "no cut count below 1";
    EXPECT_EQ(settings->GetTabNumCuts(QnMixedMediaSettings::CurrentJob), 5);

    settings->SetChapterSetting(L"3,7", QnMixedMediaSettings::CurrentJob);
    settings->UpdateFrontCoverSetting(true, QnMixedMediaSettings::CurrentJob);
    // The current settings, -1, are checked along with the selected jobs because one call has to
    // change both.
    for (int32_t job : {0, 2, -1}) {
        EXPECT_TRUE(settings->HasSettings(job)) << job;
        EXPECT_TRUE(settings->GetFrontCoverEnabled(job)) << job;
    }
    EXPECT_FALSE(settings->HasSettings(1));
    EXPECT_FALSE(settings->GetFrontCoverEnabled(1));
}

TEST_F(MixedMediaSettingsTest, DeleteAndUpdateForAllJobsFindTheSettingByContent)
{
    const auto settings = MakeSettings(2);
    const Pairs plain{{L"*MediaType", L"Plain"}};
    const Pairs glossy{{L"*MediaType", L"Glossy"}};
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, plain, L"1-2", true, 0), 0);
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, glossy, L"5", true, 0), 0);
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, glossy, L"5", true, 1), 0);
    ASSERT_EQ(settings->AddSettingToData(MMSettingBlankInsert, plain, L"3", false, 1), 0);
    // Job 1's 1-2 has a page size that the common setting lacks. The update below must still
    // recognize it as the same setting.
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange,
                                         {{L"*MediaType", L"Plain"}, {L"*PageSize", L"A4"}}, L"1-2",
                                         true, 1),
              0);
    // The current list holds what both jobs have in common, in the first job's order.
    MMSettingData* current = settings->GetSettingData(QnMixedMediaSettings::CurrentJob);
    ASSERT_EQ(current->AddSetting(MMSettingPageRange, plain, L"1-2", true), 0);
    ASSERT_EQ(current->AddSetting(MMSettingPageRange, glossy, L"5", true), 0);

    // The index counts in the current list only, so each job has to look for the glossy page 5
    // itself and remove it wherever it stands there.
    settings->DeleteSetting(1, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(Ranges(*settings, -1), (Keys{L"1-2"}));
    EXPECT_EQ(Ranges(*settings, 0), (Keys{L"1-2"}));
    EXPECT_EQ(Ranges(*settings, 1), (Keys{L"3", L"1-2"})) << "the blank insert stays";

    // Current setting 0 is 1-2, which job 1 now holds at index 1. The new properties replace the
    // old ones as a whole, so job 1's A4 is gone afterwards and only the glossy pair remains.
    EXPECT_EQ(settings->UpdateSetting(0, glossy, L"1-3", true, QnMixedMediaSettings::CurrentJob),
              kModelResultOk);
    EXPECT_EQ(Ranges(*settings, -1), (Keys{L"1-3"}));
    EXPECT_EQ(Ranges(*settings, 0), (Keys{L"1-3"}));
    EXPECT_EQ(Ranges(*settings, 1), (Keys{L"3", L"1-3"}));
    EXPECT_EQ(settings->GetSettingData(1)->GetSetting(0)->GetProperties(), plain);
    EXPECT_EQ(settings->GetSettingData(1)->GetSetting(1)->GetProperties(), glossy);

    // A setting a job does not have leaves that job alone.
    ASSERT_EQ(current->AddSetting(MMSettingBlankInsert, glossy, L"9", true), 0);
    settings->DeleteSetting(1, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(Ranges(*settings, 1), (Keys{L"3", L"1-3"}));
    // The current list has one setting left, so index 4 names nothing and the update fails.
    EXPECT_EQ(settings->UpdateSetting(4, glossy, L"2", true, QnMixedMediaSettings::CurrentJob),
              kModelResultFailed);
}

TEST_F(MixedMediaSettingsTest, JobNumbersThatNameNoJobAreRefused)
{
    const auto settings = MakeSettings(2);
    // Of these numbers only 1 names a job; 7 and -3 are there to be passed over when a change goes
    // to the selection.
    Select({1, 7, -3});
    // The failing getters share this list, and it must still be empty after them: a refused job
    // number leaves the caller's output alone.
    Pairs list;
    EXPECT_EQ(settings->GetSettingData(2), nullptr);
    EXPECT_EQ(settings->GetSettingData(-2), nullptr);
    EXPECT_EQ(settings->GetDefaultSettingData(2), nullptr);
    EXPECT_EQ(settings->GetSettings(list, 2), kModelResultFailed);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(settings->SetSettings({{L"Chapters", L"4"}}, 2), kModelResultFailed);
    EXPECT_EQ(settings->SetDefaultSettings({{L"Chapters", L"4"}}, 5), kModelResultFailed);
    EXPECT_EQ(settings->AddSettingToData(MMSettingPageRange, {}, L"1", true, 9),
              kModelResultFailed);
    EXPECT_EQ(settings->UpdateSetting(0, {}, L"1", true, 9), kModelResultFailed);
    EXPECT_EQ(settings->SetTabNumCuts(7, 2), kModelResultFailed);
    EXPECT_EQ(settings->GetTabSetting(list, 3), kModelResultFailed);
    EXPECT_EQ(settings->GetCoverSetting(MMSettingFrontCover, list, 3), kModelResultFailed);
    EXPECT_TRUE(list.empty());
    // These calls return nothing to compare, so the check is that they run through with a number
    // that names no job. The getters after them answer with fallbacks: false, 5 cuts, and true for
    // the tab order.
    settings->DeleteSetting(0, 9);
    settings->ResetMixedMedia(9);
    settings->RestoreDefaultSettings(9);
    settings->CalculateTabPosition(9);
    EXPECT_FALSE(settings->HasSettings(9));
    EXPECT_FALSE(settings->HasBeenChanged(9));
    EXPECT_FALSE(settings->GetPropSetting(0, list, 9, false));
    EXPECT_EQ(settings->GetTabNumCuts(9), 5);
    EXPECT_TRUE(settings->GetTabOrder(9));

    // Selected numbers that name no job are skipped.
    EXPECT_EQ(settings->AddSetting(MMSettingPageRange, {}, L"4", true), kModelResultOk);
    EXPECT_EQ(Ranges(*settings, 1), (Keys{L"4"}));
    EXPECT_TRUE(Ranges(*settings, 0).empty());

    // Dropping the jobs leaves the current settings in place, so the add still succeeds although
    // there is no job to receive it.
    settings->DeleteMultiJobSettings();
    EXPECT_EQ(settings->GetSettingData(0), nullptr);
    EXPECT_EQ(settings->AddSetting(MMSettingPageRange, {}, L"6", true), kModelResultOk);
}

TEST_F(MixedMediaSettingsTest, ResultForAllJobsIsTheCurrentSettings)
{
    const auto settings = MakeSettings(1);
    // Adding to job 0 alone leaves the current settings empty, which lets the two disagree about
    // the next range.
    ASSERT_EQ(settings->AddSettingToData(MMSettingPageRange, {}, L"1-4", true, 0), 0);
    EXPECT_EQ(settings->AddSetting(MMSettingPageRange, {}, L"3", true), kModelResultOk)
        << "the job refuses, the current settings take it";
    // The returned result says nothing about the refusal in the job; a caller that needs it has to
    // read that job's range code. The later 2-3 overlaps the current page 3, and that is what
    // makes the call fail.
    EXPECT_EQ(settings->GetSettingData(0)->GetRangeCode(), RangeOverlap);
    EXPECT_EQ(Ranges(*settings, 0), (Keys{L"1-4"}));
    EXPECT_EQ(settings->AddSetting(MMSettingPageRange, {}, L"2-3", true), kModelResultFailed);
    EXPECT_EQ(settings->GetSettingData(-1)->GetRangeCode(), RangeOverlap);
}

TEST_F(MixedMediaSettingsTest, DefaultsBackupsAndChanges)
{
    const auto settings = MakeSettings(2);
    const Pairs stored{{L"Chapters", L"5"}, {L"SubsetFinishing", L"True"}};
    for (int32_t job : {0, 1}) {
        ASSERT_EQ(settings->SetSettings(stored, job), kModelResultOk);
        ASSERT_EQ(settings->SetDefaultSettings(stored, job), kModelResultOk);
        // Being changed means differing from the defaults, so a job whose settings and defaults
        // were given the same content counts as unchanged.
        EXPECT_FALSE(settings->HasBeenChanged(job));
        EXPECT_TRUE(settings->HasDefaultSettings(job));
    }
    settings->SetChapterSetting(L"6", 0);
    EXPECT_TRUE(settings->HasBeenChanged(0));
    // Unlike the setters, restoring defaults with -1 is not passed on to the jobs. Job 0 keeps
    // chapter 6 until it is named by its own number.
    settings->RestoreDefaultSettings(QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(settings->GetSettingData(0)->GetChapters(), L"6") << "-1 restores nothing";
    settings->RestoreDefaultSettings(0);
    EXPECT_EQ(settings->GetSettingData(0)->GetChapters(), L"5");
    EXPECT_FALSE(settings->HasBeenChanged(0));

    Select({1});
    settings->SetCurrentChapterSetting(L"8");
    // The backup must be taken before the change to 9, since the restore goes back to this moment.
    // Job 1 and the current settings return to 8, while job 0, which is not selected, stays at 5.
    settings->BackupSettings();
    settings->SetChapterSetting(L"9", QnMixedMediaSettings::CurrentJob);
    settings->RestoreSettings(QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(settings->GetSettingData(-1)->GetChapters(), L"8");
    EXPECT_EQ(settings->GetSettingData(1)->GetChapters(), L"8");
    EXPECT_EQ(settings->GetSettingData(0)->GetChapters(), L"5");

    // Defaults set with -1 follow the selection as well: they reach job 1 and leave those of job 0
    // at 5.
    ASSERT_EQ(settings->SetDefaultSettings({{L"Chapters", L"2"}}, -1), kModelResultOk);
    EXPECT_EQ(settings->GetDefaultSettingData(-1)->GetChapters(), L"2");
    EXPECT_EQ(settings->GetDefaultSettingData(1)->GetChapters(), L"2");
    EXPECT_EQ(settings->GetDefaultSettingData(0)->GetChapters(), L"5");

    // Reset does more than drop the jobs: the current settings and their defaults are emptied too.
    settings->Reset();
    EXPECT_EQ(settings->GetSettingData(0), nullptr);
    EXPECT_FALSE(settings->HasSettings(-1));
    EXPECT_FALSE(settings->HasDefaultSettings(-1));
}

TEST_F(MixedMediaSettingsTest, CoverPropertiesForTheBookletMaker)
{
    const auto settings = MakeSettings();
    // The unknown setting is the answer in three cases: no cover is switched on, the cover's value
    // is still *, or the cover has no such key.
    EXPECT_EQ(settings->GetBMCoverSetting(L"*MediaType"), GetUnknownSetting());
    settings->UpdateFrontCoverSetting(true, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(settings->GetBMCoverSetting(L"*MediaType"), GetUnknownSetting()) << "value *";
    EXPECT_EQ(settings->GetBMCoverSetting(L"*Missing"), GetUnknownSetting());

    settings->SetFrontCoverSetting({{L"*MediaType", L"Glossy"}, {L"*QnMMCover", L"On"}},
                                   QnMixedMediaSettings::CurrentJob);
    // The cover is switched on again once its new properties are set, and only after that is the
    // media type expected to read Glossy.
    settings->UpdateFrontCoverSetting(true, QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(settings->GetBMCoverSetting(L"*MediaType"), L"Glossy");

    std::vector<KeyValue> front;
    // The front cover is the first setting of the list, hence index 0. Its properties are
    // recognized as a cover's, while a list with nothing but a media type is not.
    ASSERT_TRUE(settings->GetPropSetting(0, front, QnMixedMediaSettings::CurrentJob, false));
    EXPECT_TRUE(QnMixedMediaSettings::IsCoverSetting(front));
    EXPECT_FALSE(QnMixedMediaSettings::IsCoverSetting({{L"*MediaType", L"Glossy"}}));
}
