/*
 * Checks how the settings of several jobs are stored in and read back from one model, singly and
 * as lists for a run of consecutive jobs. The fixture builds the controls, Jobs makes the selected
 * jobs, and the tests then write through SetJobSettings or SetJobsSettings and read through
 * GetJobSettings or GetJobsSettings. Each job has settings and defaults; writing with asDefault
 * sets both, and later writes without it create the differences that the changed-only reading
 * reports. Mixed media lives in a separate collection indexed by job, with -1 for the current one,
 * and shows up in the settings as "*QnMMInUse". Controls must exist before the jobs are made, or
 * be given their job entries with CreateJobs.
 */
#include "MixedMediaFeatureFixture.h"
#include "QnGroupControl.h"
#include "QnMixedMediaSettings.h"
#include "QnMultiJobInfo.h"
#include "QnNoteControl.h"
#include "QnPageRangeControl.h"
#include "QnUnknownSetting.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;

// Three selected jobs on a model with mixed media, a custom page size (width and height in
// hundredths of a point), a collate switch reported for booklets ("ForceSaveBM"), a duplex switch
// whose change means ripping again ("Rerip"), the booklet cover size and a variable-data range.
class MultiJobInfoTest : public MixedMediaFeatureFixture
{
protected:
    // The flags given here drive the tests: "ForceSaveBM" and "Rerip" are read from the controls,
    // so a control added without its flag behaves like an ordinary one.
    MultiJobInfoTest()
    {
        AddFlagged(L"*Collate", L"ForceSaveBM", {L"False", L"True"});
        AddFlagged(L"*Duplex", L"Rerip", {L"None", L"DuplexNoTumble"});
        AddFlagged(L"*QnRIPBooklet", L"", {L"False", L"Saddle"});
        AddFlagged(L"*QnPageRange", L"", {L"All", L"Range"});
        for (const wchar_t* keyword : {L"*QnBookCoverSize", L"*QnOutPrintRange"})
            model->CreateControl(L"FPMedia", UITypeNote, L"", KeyValue(keyword, keyword), false);
        // The limits are in hundredths of a point, so 7200 to 100000 means 72 to 1000 points. The
        // two controls are internal and do not appear in the reported settings; their values come
        // out joined as "*CustomPageSize".
        for (const wchar_t* keyword : {L"*QnCustomPageSizeWidth", L"*QnCustomPageSizeHeight"})
            AddRange(keyword, 7200, 100000)->SetInternal(true);
        // Runs after both size controls have been added to the model.
        model->InitCustomPageSizeInfo();
    }

    // Makes the jobs and returns the bookkeeping, which the model owns. The mixed-media feature is
    // made first so that the jobs created afterwards get their data in it; without it, the
    // settings are reported without a "*QnMMInUse" pair.
    QnMultiJobInfo& Jobs(int32_t count, bool withMixedMedia = true)
    {
        if (withMixedMedia)
            MakeFeature();
        CreateSelectedJobs(count);
        return *model->GetMultiJobInfo();
    }

    // Three jobs' lists set together, with jobs loaded (constraints checked) or none: the later of
    // two pairs of a control wins, other orders and unknown keys are taken, typed page ranges
    // become options in the jobs' order, and a job past the model's is passed over.
    void SetTogetherAndCheck(bool loaded)
    {
        // The plain option control is swapped for a page-range control, which accepts typed ranges
        // such as "5-6" as new options. The source pointer serves only for the copy; later code
        // looks the control up again.
        QnOptionControl* source = model->FindOptionControl(L"*QnPageRange");
        ASSERT_EQ(model->GetGroupControl().ReplaceControl(
                      source, std::make_unique<QnPageRangeControl>(*source)),
                  kModelResultOk);
        // The jobs come after the replacement, so the new control gets its entries together with
        // all the others.
        QnMultiJobInfo& jobs = Jobs(3);
        if (!loaded)
            model->SetSelectedJobs({});
        // Each list has its own order. The third names "*Collate" twice, where the later "False"
        // must win, and "*Staple", which has no control here and must not make the call fail.
        const std::vector<Pairs> lists = {
            {{L"*QnPageRange", L"5-6"}, {L"*Collate", L"True"}, {L"*Duplex", L"None"}},
            {{L"*Collate", L"False"}, {L"*Duplex", L"DuplexNoTumble"}, {L"*QnPageRange", L"1-2"}},
            {{L"*Duplex", L"None"},
             {L"*QnPageRange", L"3-4"},
             {L"*Staple", L"On"},
             {L"*Collate", L"True"},
             {L"*Collate", L"False"}},
        };
        // One mixed-media list belongs to each job, even if it is empty; only job 1 gets any.
        const std::vector<Pairs> mixedMedia = {
            {}, {{L"PageRange", L"2-3"}, {L"*MediaType", L"Glossy"}}, {}};
        EXPECT_EQ(jobs.SetJobsSettings(0, lists, mixedMedia, /*asDefault=*/true), kModelResultOk);

        struct Expected
        {
            const wchar_t* collate;
            const wchar_t* duplex;
            const wchar_t* range;
        };
        const Expected expected[] = {{L"True", L"None", L"5-6"},
                                     {L"False", L"DuplexNoTumble", L"1-2"},
                                     {L"False", L"None", L"3-4"}};
        for (int32_t job = 0; job < 3; ++job) {
            SCOPED_TRACE(job);
            const Expected& e = expected[job];
            for (const KeyValue& want :
                 {KeyValue(L"*Collate", e.collate), KeyValue(L"*Duplex", e.duplex),
                  KeyValue(L"*QnPageRange", e.range)}) {
                // The key is the question and the value is filled in by the call.
                KeyValue setting(want.key, L"");
                KeyValue defaultSetting(want.key, L"");
                EXPECT_EQ(model->GetJobControlSetting(job, setting), kModelResultOk);
                EXPECT_EQ(model->GetJobControlDefaultSetting(job, defaultSetting), kModelResultOk);
                EXPECT_EQ(setting, want);
                EXPECT_EQ(defaultSetting, want);
            }
            const bool inUse = job == 1;
            EXPECT_EQ(model->GetMixedMediaInfo()->GetSettings().HasSettings(job), inUse);
        }
        std::vector<CStdStr<wchar_t>> ranges;
        model->FindOptionControl(L"*QnPageRange")->GetOptionKeys(ranges);
        // The first two options come from the fixture. The typed ones follow in job order, 5-6
        // from job 0, 1-2 from job 1 and 3-4 from job 2, not sorted by page.
        EXPECT_EQ(ranges,
                  (std::vector<CStdStr<wchar_t>>{L"All", L"Range", L"5-6", L"1-2", L"3-4"}));

        // Two lists from job 2 on cover jobs 2 and 3. Job 3 does not exist, so the call fails, but
        // job 2 still receives its value: a failure does not mean that nothing was stored.
        EXPECT_EQ(jobs.SetJobsSettings(2,
                                       {{{L"*Duplex", L"DuplexNoTumble"}}, {{L"*Duplex", L"None"}}},
                                       {{}, {}}, /*asDefault=*/false),
                  kModelResultFailed);
        KeyValue duplex(L"*Duplex", L"");
        EXPECT_EQ(model->GetJobControlSetting(2, duplex), kModelResultOk);
        EXPECT_EQ(duplex.value, L"DuplexNoTumble");
        // Here the counts differ, one list of settings and none of mixed media. The call is
        // refused before it stores anything, so job 0 keeps "None".
        EXPECT_EQ(jobs.SetJobsSettings(0, {{{L"*Duplex", L"DuplexNoTumble"}}}, {}, false),
                  kModelResultFailed);
        EXPECT_EQ(model->GetJobControlSetting(0, duplex), kModelResultOk);
        EXPECT_EQ(duplex.value, L"None");
    }

    // Three lists set with the controls their conversion named (jobs 3-5) hold what the same
    // lists set by keyword hold (jobs 0-2): keys without their star, unknown keys, a control
    // named twice. With `storeChanged`, a control is replaced after the conversion: the
    // controls are then found again by keyword.
    void SetWithConvertedControlsAndCheck(bool storeChanged)
    {
        QnOptionControl* source = model->FindOptionControl(L"*QnPageRange");
        ASSERT_EQ(model->GetGroupControl().ReplaceControl(
                      source, std::make_unique<QnPageRangeControl>(*source)),
                  kModelResultOk);
        // Six jobs, so that both ways of setting the same three lists can be compared within one
        // model.
        QnMultiJobInfo& jobs = Jobs(6, /*withMixedMedia=*/false);
        model->SetSelectedJobs({});
        // The second list names the control once without and once with its star. Both mean
        // "*Collate", and the later "True" wins over "False".
        std::vector<Pairs> lists = {
            {{L"Collate", L"True"},
             {L"NoSuchKey", L"x"},
             {L"*Duplex", L"DuplexNoTumble"},
             {L"QnPageRange", L"7-8"}},
            {{L"*Duplex", L"None"}, {L"Collate", L"False"}, {L"*Collate", L"True"}},
            {{L"*QnPageRange", L"4-5"}, {L"QnRIPBooklet", L"Saddle"}, {L"Duplex", L"None"}},
        };
        std::vector<QnListControls> resolved(lists.size());
        // Converts each list and records the controls found for it. Both calls below use the lists
        // as the conversion leaves them, so they differ only in whether the recorded controls are
        // passed along.
        for (std::size_t list = 0; list < lists.size(); ++list)
            model->ConvertSettingsToUI(lists[list], &resolved[list]);
        if (storeChanged) {
            // From here on the recorded controls belong to an older state of the store. The jobs
            // already exist, so the new control is given its six job entries by hand.
            QnOptionControl* range = model->FindOptionControl(L"*QnPageRange");
            ASSERT_EQ(model->GetGroupControl().ReplaceControl(
                          range, std::make_unique<QnPageRangeControl>(*range)),
                      kModelResultOk);
            (void)model->FindSettingControl(L"*QnPageRange")->CreateJobs(6);
        }
        // Jobs 3 to 5 are set first, with the recorded controls, so the options checked next come
        // from this call alone.
        ASSERT_EQ(jobs.SetJobsSettings(3, lists, std::vector<Pairs>(3), false, &resolved),
                  kModelResultOk);
        // Typed ranges become options in the jobs' order, not in the order of their positions.
        std::vector<CStdStr<wchar_t>> ranges;
        model->FindOptionControl(L"*QnPageRange")->GetOptionKeys(ranges);
        // "7-8" stands last in the first list and "4-5" stands first in the third, yet "7-8"
        // becomes an option first because its job comes first.
        EXPECT_EQ(ranges, (std::vector<CStdStr<wchar_t>>{L"All", L"Range", L"7-8", L"4-5"}));
        ASSERT_EQ(jobs.SetJobsSettings(0, lists, std::vector<Pairs>(3), false), kModelResultOk);

        const auto valuesOf = [&](int32_t job) {
            std::vector<std::wstring> values;
            for (const wchar_t* key :
                 {L"*Collate", L"*Duplex", L"*QnRIPBooklet", L"*QnPageRange"}) {
                KeyValue setting(key, L"");
                EXPECT_EQ(model->GetJobControlSetting(job, setting), kModelResultOk);
                values.push_back(setting.value);
            }
            return values;
        };
        const std::wstring unset = GetUnknownSetting();
        // A control that a list does not name stays unknown for that job. The second list, for
        // example, leaves both the booklet and the page range unset.
        const std::vector<std::vector<std::wstring>> expected = {
            {L"True", L"DuplexNoTumble", unset, L"7-8"},
            {L"True", L"None", unset, unset},
            {unset, L"None", L"Saddle", L"4-5"},
        };
        for (int32_t job = 0; job < 3; ++job) {
            EXPECT_EQ(valuesOf(job), expected[job]) << "job " << job;
            EXPECT_EQ(valuesOf(job + 3), expected[job]) << "job " << job + 3;
        }
    }

    // Reads one job's settings and returns them. The mixed media goes to the caller's list if one
    // is given and is dropped otherwise. It uses EXPECT because the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    Pairs Settings(QnMultiJobInfo& jobs, int32_t job, bool changedOnly, Pairs* mixedMedia = nullptr)
    {
        Pairs settings;
        Pairs unused;
        EXPECT_EQ(
            jobs.GetJobSettings(job, settings, mixedMedia ? *mixedMedia : unused, changedOnly),
            kModelResultOk);
        return settings;
    }
};

} // namespace

TEST_F(MultiJobInfoTest, JobSettingsOfThreeJobsUnderACommaLocale)
{
    // This locale writes decimals with a comma. The pairs must still be reported with a point, and
    // the locale has to stay in force for both writing and reading.
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    QnMultiJobInfo& jobs = Jobs(3);
    // The cover size is given the way the locale writes it, "8,5 x 11,25", and is expected back as
    // "8.5 x 11.25".
    ASSERT_EQ(jobs.SetJobSettings(0,
                                  {{L"*PageSize", L"A4"},
                                   {L"*MediaType", L"Plain"},
                                   {L"*QnBookCoverSize", L"8,5 x 11,25"}},
                                  {}, /*asDefault=*/true),
              kModelResultOk);
    // The custom size is given as two numbers in hundredths of a point: 50050 and 70000 become
    // "500.50 700.00", always with two decimals.
    ASSERT_EQ(jobs.SetJobSettings(1,
                                  {{L"*PageSize", L"CustomPageSize0"},
                                   {L"*QnCustomPageSizeWidth", L"50050"},
                                   {L"*QnCustomPageSizeHeight", L"70000"},
                                   {L"*Duplex", L"None"}},
                                  {}, /*asDefault=*/true),
              kModelResultOk);
    ASSERT_EQ(jobs.SetJobSettings(2, {{L"*PageSize", L"Letter"}, {L"*Collate", L"True"}},
                                  {{L"PageRange", L"2-3"}, {L"*MediaType", L"Glossy"}},
                                  /*asDefault=*/true),
              kModelResultOk);

    // The pairs come in an order of the model's own: "*PageSize" was set first and is reported
    // after "*MediaType". A named size still brings a "*CustomPageSize" pair with "False", and a
    // job without mixed media reports "*QnMMInUse" as "False".
    EXPECT_EQ(Settings(jobs, 0, false), (Pairs{{L"*MediaType", L"Plain"},
                                               {L"*PageSize", L"A4"},
                                               {L"*CustomPageSize", L"False"},
                                               {L"*QnBookCoverSize", L"8.5 x 11.25"},
                                               {L"*QnMMInUse", L"False"}}));
    EXPECT_EQ(Settings(jobs, 1, false), (Pairs{{L"*Duplex", L"None"},
                                               {L"*PageSize", L"CustomPageSize0"},
                                               {L"*CustomPageSize", L"500.50 700.00"},
                                               {L"*QnMMInUse", L"False"}}));
    Pairs mixedMedia;
    EXPECT_EQ(Settings(jobs, 2, false, &mixedMedia), (Pairs{{L"*Collate", L"True"},
                                                            {L"*PageSize", L"Letter"},
                                                            {L"*CustomPageSize", L"False"},
                                                            {L"*QnMMInUse", L"True"}}));
    // Checked fatally because the next lines index into the list; the first two pairs are left
    // unchecked.
    ASSERT_GE(mixedMedia.size(), 4u);
    EXPECT_EQ(mixedMedia[2], KeyValue(L"PageRange", L"2-3"));
    EXPECT_EQ(mixedMedia[3], KeyValue(L"*MediaType", L"Glossy"));
}

TEST_F(MultiJobInfoTest, JobsAreNumberedInTheOrderTheyAreMade)
{
    QnMultiJobInfo& jobs = Jobs(3);
    EXPECT_EQ(jobs.GetJobCount(), 3);
    Pairs settings;
    Pairs mixedMedia;
    // With three jobs the valid numbers are 0 to 2. Both neighbours fail and must leave the
    // caller's lists empty.
    EXPECT_EQ(jobs.GetJobSettings(3, settings, mixedMedia, false), kModelResultFailed);
    EXPECT_EQ(jobs.GetJobSettings(-1, settings, mixedMedia, false), kModelResultFailed);
    EXPECT_TRUE(settings.empty());
    EXPECT_TRUE(mixedMedia.empty());
    EXPECT_EQ(jobs.SetJobSettings(3, {{L"*PageSize", L"A4"}}, {}, false), kModelResultFailed);
    // The mixed-media collection has an entry for the last job too, made together with it.
    EXPECT_NE(model->GetMixedMediaInfo()->GetSettings().GetSettingData(2), nullptr);
}

// Jobs whose lists name the same keys in other orders, or other keys at the same places, each
// keep their own values; a control made between two jobs takes its key from then on.
TEST_F(MultiJobInfoTest, JobsListingKeysInOtherOrdersKeepTheirOwnValues)
{
    QnMultiJobInfo& jobs = Jobs(4, /*withMixedMedia=*/false);
    // "*Staple" has no control while the first three jobs are set, so its pairs are passed over at
    // whatever place they stand. What was found for a key in one list must not be carried over to
    // the same place in the next.
    const std::vector<Pairs> lists = {
        {{L"*Collate", L"True"}, {L"*Duplex", L"DuplexNoTumble"}, {L"*Staple", L"On"}},
        {{L"*Duplex", L"None"}, {L"*Collate", L"False"}},
        {{L"*Staple", L"On"}, {L"*Collate", L"True"}, {L"*Duplex", L"None"}},
        {{L"*Collate", L"False"}, {L"*Duplex", L"DuplexNoTumble"}, {L"*Staple", L"Off"}},
    };
    for (int32_t job = 0; job < 3; ++job)
        ASSERT_EQ(jobs.SetJobSettings(job, lists[job], {}, false), kModelResultOk);
    // From now on "*Staple" has a control, and job 3 must find it although the same key led
    // nowhere before. CreateJobs gives the late control entries for the four existing jobs.
    AddFlagged(L"*Staple", L"", {L"Off", L"On"});
    (void)model->FindSettingControl(L"*Staple")->CreateJobs(4);
    ASSERT_EQ(jobs.SetJobSettings(3, lists[3], {}, false), kModelResultOk);

    const auto setting = [&](int32_t job, const wchar_t* key) {
        KeyValue pair(key, L"");
        EXPECT_EQ(model->GetJobControlSetting(job, pair), kModelResultOk);
        return std::wstring(pair.value);
    };
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> expected = {
        {L"True", L"DuplexNoTumble"}, {L"False", L"None"}, {L"True", L"None"},
        {L"False", L"DuplexNoTumble"}};
    for (int32_t job = 0; job < 4; ++job) {
        EXPECT_EQ(setting(job, L"*Collate"), expected[job].first) << "job " << job;
        EXPECT_EQ(setting(job, L"*Duplex"), expected[job].second) << "job " << job;
    }
    EXPECT_EQ(setting(3, L"*Staple"), L"Off");
}

TEST_F(MultiJobInfoTest, JobsSetTogetherWhileNoneIsLoadedHoldWhatEachSetAloneHolds)
{
    // With an empty selection no job is loaded, so the settings only have to be stored.
    SetTogetherAndCheck(/*loaded=*/false);
}

TEST_F(MultiJobInfoTest, JobsSetTogetherWhileJobsAreLoadedHoldWhatEachSetAloneHolds)
{
    SetTogetherAndCheck(/*loaded=*/true);
}

// Jobs read together give each job's list as reading it alone does, with and without
// `changedOnly`; a job outside the model's gets nothing and makes the result a failure.
TEST_F(MultiJobInfoTest, JobsReadTogetherGiveWhatEachReadAloneGives)
{
    QnMultiJobInfo& jobs = Jobs(3);
    const std::vector<Pairs> loaded = {
        {{L"*PageSize", L"A4"}, {L"*Collate", L"True"}, {L"*QnRIPBooklet", L"Saddle"}},
        {{L"*PageSize", L"CustomPageSize0"},
         {L"*QnCustomPageSizeWidth", L"50050"},
         {L"*QnCustomPageSizeHeight", L"70000"},
         {L"*Duplex", L"None"}},
        {{L"*PageSize", L"Letter"}, {L"*QnBookCoverSize", L"8.5 x 11"}},
    };
    // Only the last job has mixed media, so both kinds of list are compared, filled and empty.
    const std::vector<Pairs> mixedMedia = {{}, {}, {{L"PageRange", L"2-3"}}};
    for (int32_t job = 0; job < 3; ++job)
        ASSERT_EQ(jobs.SetJobSettings(job, loaded[job], mixedMedia[job], true), kModelResultOk);
    // Written as a setting only, this makes job 1 differ from its defaults and gives the
    // changed-only round something to report.
    ASSERT_EQ(jobs.SetJobSettings(1, {{L"*Duplex", L"DuplexNoTumble"}}, {}, false), kModelResultOk);

    for (bool changedOnly : {false, true}) {
        SCOPED_TRACE(changedOnly);
        std::vector<Pairs> alone(3), aloneMixedMedia(3);
        for (int32_t job = 0; job < 3; ++job)
            alone[job] = Settings(jobs, job, changedOnly, &aloneMixedMedia[job]);
        std::vector<Pairs> together(3), togetherMixedMedia(3);
        EXPECT_EQ(jobs.GetJobsSettings(0, together, togetherMixedMedia, changedOnly),
                  kModelResultOk);
        EXPECT_EQ(together, alone);
        EXPECT_EQ(togetherMixedMedia, aloneMixedMedia);

        // Three lists from job 1 on ask for jobs 1, 2 and 3. The first two are filled as usual,
        // the third stays empty, and the result is a failure.
        std::vector<Pairs> shifted(3), shiftedMixedMedia(3);
        EXPECT_EQ(jobs.GetJobsSettings(1, shifted, shiftedMixedMedia, changedOnly),
                  kModelResultFailed);
        EXPECT_EQ(shifted, (std::vector<Pairs>{alone[1], alone[2], {}}));
        // Starting at -1 puts job 0 in the second list: the position in the result stays tied to
        // the job number even where a job is missing.
        std::vector<Pairs> before(2), beforeMixedMedia(2);
        EXPECT_EQ(jobs.GetJobsSettings(-1, before, beforeMixedMedia, changedOnly),
                  kModelResultFailed);
        EXPECT_EQ(before, (std::vector<Pairs>{{}, alone[0]}));
    }
    // Two settings lists against one mixed-media list are refused as a whole, and neither list is
    // filled.
    std::vector<Pairs> unmatched(2), oneMixedMedia(1);
    EXPECT_EQ(jobs.GetJobsSettings(0, unmatched, oneMixedMedia, false), kModelResultFailed);
    EXPECT_EQ(unmatched, std::vector<Pairs>(2));
}

// Jobs read over lists that hold older pairs (more, fewer, or none) give each list its job's
// pairs alone, as reading into empty lists does; a job outside the model's gets an empty list.
TEST_F(MultiJobInfoTest, JobsReadOverOldListsGiveWhatReadingIntoEmptyListsGives)
{
    QnMultiJobInfo& jobs = Jobs(3);
    const std::vector<Pairs> loaded = {
        {{L"*PageSize", L"A4"}, {L"*Collate", L"True"}, {L"*QnRIPBooklet", L"Saddle"}},
        {{L"*PageSize", L"CustomPageSize0"},
         {L"*QnCustomPageSizeWidth", L"50050"},
         {L"*QnCustomPageSizeHeight", L"70000"}},
        {{L"*Duplex", L"DuplexNoTumble"}},
    };
    for (int32_t job = 0; job < 3; ++job)
        ASSERT_EQ(jobs.SetJobSettings(job, loaded[job], {}, true), kModelResultOk);
    ASSERT_EQ(jobs.SetJobSettings(2, {{L"*Collate", L"True"}}, {}, false), kModelResultOk);
    // Forty pairs with long values are more than a job here reports, so leftovers at the end of a
    // list or of a string would show up in the comparison.
    Pairs many;
    for (int n = 0; n < 40; ++n)
        many.emplace_back(L"ID" + std::to_wstring(n), L"an old value longer than most");
    const Pairs few = {{L"*PageSize", L"Letter"}};

    for (bool changedOnly : {false, true}) {
        SCOPED_TRACE(changedOnly);
        std::vector<Pairs> fresh(3), freshMixedMedia(3);
        ASSERT_EQ(jobs.GetJobsSettings(0, fresh, freshMixedMedia, changedOnly), kModelResultOk);
        // One list is longer than its result, one holds a single pair and one is empty. With
        // overwrite, each must end up equal to a fresh reading.
        std::vector<Pairs> old = {many, few, {}}, oldMixedMedia(3);
        EXPECT_EQ(jobs.GetJobsSettings(0, old, oldMixedMedia, changedOnly, /*overwrite=*/true),
                  kModelResultOk);
        EXPECT_EQ(old, fresh);
        EXPECT_EQ(oldMixedMedia, freshMixedMedia);

        // The list for the missing job 3 starts out full and must come back empty, or the caller
        // would take the old pairs for that job's.
        std::vector<Pairs> shifted = {few, many, many}, shiftedMixedMedia(3);
        EXPECT_EQ(jobs.GetJobsSettings(1, shifted, shiftedMixedMedia, changedOnly, true),
                  kModelResultFailed);
        EXPECT_EQ(shifted, (std::vector<Pairs>{fresh[1], fresh[2], {}}));
    }
    // The unequal counts make the call fail, but it still clears the old pairs of both lists.
    std::vector<Pairs> unmatched = {many, few}, oneMixedMedia(1);
    EXPECT_EQ(jobs.GetJobsSettings(0, unmatched, oneMixedMedia, false, true), kModelResultFailed);
    EXPECT_EQ(unmatched, std::vector<Pairs>(2));
}

TEST_F(MultiJobInfoTest, JobsSetWithTheirListsControlsHoldWhatListsSetByKeywordHold)
{
    SetWithConvertedControlsAndCheck(/*storeChanged=*/false);
}

TEST_F(MultiJobInfoTest, JobsSetWithControlsOfAnOlderStoreFindTheirControlsAgain)
{
    SetWithConvertedControlsAndCheck(/*storeChanged=*/true);
}

TEST_F(MultiJobInfoTest, ChangedOnlyReportsChangesAndBookletSwitches)
{
    struct Case
    {
        const char* what;
        Pairs loaded;  // as the job's settings and defaults
        Pairs changed; // afterwards, as its settings only
        Pairs reported;
    };
    // In the booklet cases "*Collate" is reported because of its flag and the value "Saddle", not
    // because it changed. In the last case the width alone goes from 50050 to 60000, and the
    // report names the page size with the full size, 600.00 by the unchanged 700.00.
    const Case cases[] = {
        {"nothing changed: no size pairs either", {{L"*PageSize", L"A4"}}, {}, {}},
        {"a change, with its custom size",
         {{L"*PageSize", L"A4"}},
         {{L"*PageSize", L"Letter"}},
         {{L"*PageSize", L"Letter"}, {L"*CustomPageSize", L"False"}}},
        {"ForceSaveBM on a booklet job even when unchanged",
         {{L"*Collate", L"True"}, {L"*QnRIPBooklet", L"Saddle"}},
         {},
         {{L"*Collate", L"True"}}},
        {"ForceSaveBM on a job that is no booklet",
         {{L"*Collate", L"True"}, {L"*QnRIPBooklet", L"False"}},
         {},
         {}},
        {"only the custom size changed",
         {{L"*PageSize", L"CustomPageSize0"},
          {L"*QnCustomPageSizeWidth", L"50050"},
          {L"*QnCustomPageSizeHeight", L"70000"}},
         {{L"*QnCustomPageSizeWidth", L"60000"}},
         {{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L"600.00 700.00"}}},
    };
    // Each case gets a job of its own, so all cases can be read together afterwards.
    constexpr int32_t Count = static_cast<int32_t>(std::size(cases));
    // A model without mixed media: storing the settings is all there is to do.
    QnMultiJobInfo& jobs = Jobs(Count, /*withMixedMedia=*/false);
    std::vector<Pairs> alone;
    for (int32_t job = 0; job < Count; ++job) {
        const Case& c = cases[job];
        SCOPED_TRACE(c.what);
        // The first call sets settings and defaults alike; the second changes the settings only.
        // What differs after both is what counts as changed.
        EXPECT_EQ(jobs.SetJobSettings(job, c.loaded, {}, /*asDefault=*/true), kModelResultOk);
        EXPECT_EQ(jobs.SetJobSettings(job, c.changed, {}, /*asDefault=*/false), kModelResultOk);
        alone.push_back(Settings(jobs, job, /*changedOnly=*/true));
        EXPECT_EQ(alone.back(), c.reported);
    }
    // Read together, controls that no job changed are passed over whole: the same lists.
    std::vector<Pairs> together(Count), mixedMedia(Count);
    // The jobs have different changes, so a control skipped because one job left it alone would go
    // missing from another job's list.
    EXPECT_EQ(jobs.GetJobsSettings(0, together, mixedMedia, /*changedOnly=*/true),
              kModelResultOk);
    EXPECT_EQ(together, alone);
}

// A custom size changed while the page size stays the custom one is a change of the page size,
// also where no job's page-size setting changed.
TEST_F(MultiJobInfoTest, ChangedOnlyReportsACustomSizeChangedAlone)
{
    QnMultiJobInfo& jobs = Jobs(2, /*withMixedMedia=*/false);
    const Pairs custom = {{L"*PageSize", L"CustomPageSize0"},
                          {L"*QnCustomPageSizeWidth", L"50050"},
                          {L"*QnCustomPageSizeHeight", L"70000"}};
    for (int32_t job : {0, 1})
        ASSERT_EQ(jobs.SetJobSettings(job, custom, {}, /*asDefault=*/true), kModelResultOk);
    // Only job 1 is changed, and only in its width. Neither job's "*PageSize" differs from its
    // default, so a check of that control alone would miss the change.
    ASSERT_EQ(jobs.SetJobSettings(1, {{L"*QnCustomPageSizeWidth", L"60000"}}, {}, false),
              kModelResultOk);
    const std::vector<Pairs> expected = {
        {}, {{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L"600.00 700.00"}}};
    std::vector<Pairs> together(2), mixedMedia(2);
    EXPECT_EQ(jobs.GetJobsSettings(0, together, mixedMedia, /*changedOnly=*/true),
              kModelResultOk);
    EXPECT_EQ(together, expected);
    EXPECT_EQ(Settings(jobs, 1, /*changedOnly=*/true), expected[1]);
}

TEST_F(MultiJobInfoTest, ChangedControlsAndTheNeedToRipAgain)
{
    QnMultiJobInfo& jobs = Jobs(2);
    // Both jobs start with settings equal to their defaults, so nothing counts as changed until
    // the two calls below.
    for (int32_t job : {0, 1}) {
        jobs.SetJobSettings(
            job, {{L"*Duplex", L"None"}, {L"*MediaType", L"Plain"}, {L"*QnRIPBooklet", L"False"}},
            {}, true);
    }
    jobs.SetJobSettings(0, {{L"*MediaType", L"Glossy"}}, {}, false);
    jobs.SetJobSettings(1, {{L"*Duplex", L"DuplexNoTumble"}}, {}, false);
    EXPECT_FALSE(jobs.JobNeedsRerip(0)) << "only controls flagged Rerip count";
    EXPECT_TRUE(jobs.JobNeedsRerip(1));

    Keywords changed;
    jobs.ControlsHaveBeencChanged(changed, 0);
    EXPECT_EQ(changed, (Keywords{L"*MediaType"}));
    // Mixed media is put straight into the collection for job 0, without touching the "*QnMMInUse"
    // control. The job must report that keyword as changed all the same.
    ASSERT_EQ(model->GetMixedMediaInfo()->GetSettings().AddSettingToData(MMSettingPageRange, {},
                                                                         L"4", false, 0),
              kModelResultOk);
    changed.clear();
    jobs.ControlsHaveBeencChanged(changed, 0);
    EXPECT_EQ(changed, (Keywords{L"*MediaType", L"*QnMMInUse"}));
}

// Changed settings only: the in-use control is unchanged, so the pair comes from the job's mixed
// media.
TEST_F(MultiJobInfoTest, InUsePairFollowsTheJobsMixedMedia)
{
    QnMultiJobInfo& jobs = Jobs(3);
    const Pairs range{{L"PageRange", L"2"}, {L"*MediaType", L"Glossy"}};
    // Jobs 0 and 1 are loaded with mixed media as settings and as defaults; job 2 gets none.
    ASSERT_EQ(jobs.SetJobSettings(0, {}, range, /*asDefault=*/true), kModelResultOk);
    ASSERT_EQ(jobs.SetJobSettings(1, {}, range, /*asDefault=*/true), kModelResultOk);
    // Removes job 1's mixed media behind the back of its control, which still holds the value from
    // loading.
    model->GetMixedMediaInfo()->GetSettings().ResetMixedMedia(1);

    // Job 0 reports "True" although nothing changed since loading, because a job that has mixed
    // media always names it. Job 1 must report "False" so that the removal is not lost, and job 2
    // has nothing to tell.
    EXPECT_EQ(Settings(jobs, 0, true), (Pairs{{L"*QnMMInUse", L"True"}}));
    EXPECT_EQ(Settings(jobs, 1, true), (Pairs{{L"*QnMMInUse", L"False"}}))
        << "mixed media removed after loading";
    EXPECT_EQ(Settings(jobs, 2, true), (Pairs{})) << "never had any";
}

TEST_F(MultiJobInfoTest, VariableDataRangeEmptiesThePageRange)
{
    QnMultiJobInfo& jobs = Jobs(2);
    // Both ranges are given, and the variable-data range wins: the page range is stored as unknown
    // instead of "Range".
    ASSERT_EQ(jobs.SetJobSettings(0, {{L"*QnPageRange", L"Range"}, {L"*QnOutPrintRange", L"1-5"}},
                                  {}, true),
              kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*QnPageRange"), GetUnknownSetting());
    // The emptied page range is still reported, as a pair with an empty value, and not left out or
    // written as the unknown marker.
    EXPECT_EQ(
        Settings(jobs, 0, false),
        (Pairs{{L"*QnMMInUse", L"False"}, {L"*QnOutPrintRange", L"1-5"}, {L"*QnPageRange", L""}}));

    // The counterpart without a variable-data range keeps its page range.
    ASSERT_EQ(jobs.SetJobSettings(1, {{L"*QnPageRange", L"Range"}}, {}, true), kModelResultOk);
    EXPECT_EQ(Settings(jobs, 1, false),
              (Pairs{{L"*QnMMInUse", L"False"}, {L"*QnPageRange", L"Range"}}));
}

TEST_F(MultiJobInfoTest, ResettingMixedMediaOfTheSelectedJobs)
{
    QnMultiJobInfo& jobs = Jobs(2);
    QnMixedMediaSettings& collection = model->GetMixedMediaInfo()->GetSettings();
    // Job number -1 holds the current mixed media, which belongs to no job.
    for (int32_t job : {0, 1, -1})
        ASSERT_EQ(collection.AddSettingToData(MMSettingPageRange, {}, L"3", false, job), 0);

    // With no job selected, the reset touches the current mixed media alone and leaves the jobs'
    // own.
    model->SetJobSelected({});
    EXPECT_EQ(jobs.ResetMixedMedia(), kModelResultOk);
    EXPECT_FALSE(collection.HasSettings(-1));
    EXPECT_TRUE(collection.HasSettings(0));

    model->SetJobSelected({1});
    // Disables the current control, not that of job 1. The reset below must therefore clear job 1
    // and keep the current mixed media.
    model->SetControlEnabled(L"*QnMMInUse", false);
    // The first reset emptied the current mixed media, so it is filled again; otherwise the check
    // that it stays would have nothing to find.
    collection.AddSettingToData(MMSettingPageRange, {}, L"3", false, -1);
    EXPECT_EQ(jobs.ResetMixedMedia(), kModelResultOk);
    EXPECT_TRUE(collection.HasSettings(0));
    EXPECT_FALSE(collection.HasSettings(1));
    EXPECT_TRUE(collection.HasSettings(-1)) << "\"*QnMMInUse\" disabled";

    model->SetJobSelected({0});
    // Now the job's own control is disabled. Resetting job 0 is refused with a failure, and its
    // mixed media stays.
    ASSERT_EQ(model->SetJobControlEnabled(0, L"*QnMMInUse", false), kModelResultOk);
    EXPECT_EQ(model->ResetMixedMedia(0), kModelResultFailed);
    EXPECT_TRUE(collection.HasSettings(0));
}

TEST_F(MultiJobInfoTest, EnablingAControlForSomeJobs)
{
    QnMultiJobInfo& jobs = Jobs(3);
    bool enabled = true;
    // The two lists run in parallel: job 0 gets false and job 2 gets true. Job 1 is not named and
    // keeps its state.
    jobs.SetJobsControlEnabled({0, 2}, L"*Duplex", {false, true}, /*onlyDisable=*/false);
    model->GetJobControlEnabled(0, L"*Duplex", enabled);
    EXPECT_FALSE(enabled);
    // With onlyDisable, a true is passed over and a false is applied: job 0 stays disabled
    // although it is given true, and job 1 becomes disabled.
    jobs.SetJobsControlEnabled({0, 1}, L"*Duplex", {true, false}, /*onlyDisable=*/true);
    model->GetJobControlEnabled(0, L"*Duplex", enabled);
    EXPECT_FALSE(enabled) << "only disabling";
    model->GetJobControlEnabled(1, L"*Duplex", enabled);
    EXPECT_FALSE(enabled);
    model->GetJobControlEnabled(2, L"*Duplex", enabled);
    EXPECT_TRUE(enabled);
}

TEST_F(MultiJobInfoTest, DefaultsAloneAndInUseOfTheSelectedJobs)
{
    QnMultiJobInfo& jobs = Jobs(2);
    const Pairs range{{L"PageRange", L"2"}, {L"*MediaType", L"Glossy"}};
    // Writes the defaults without the settings, unlike asDefault, which writes both.
    ASSERT_EQ(jobs.SetJobDefaultSettings(0, {{L"*Duplex", L"DuplexNoTumble"}}, range),
              kModelResultOk);
    KeyValue duplex{CStdStr<wchar_t>(L"*Duplex")};
    model->GetJobControlDefaultSetting(0, duplex);
    EXPECT_EQ(duplex.value, L"DuplexNoTumble");
    EXPECT_NE(JobSetting(*model, 0, L"*Duplex"), L"DuplexNoTumble") << "the setting stays";
    EXPECT_TRUE(model->GetMixedMediaInfo()->GetSettings().HasSettings(0))
        << "mixed-media defaults are copied over the job's mixed media";

    QnMixedMediaSettings& collection = model->GetMixedMediaInfo()->GetSettings();
    // Job 1 and the current mixed media are filled directly, so their "*QnMMInUse" controls know
    // nothing of it until the update below.
    ASSERT_EQ(collection.AddSettingToData(MMSettingPageRange, {}, L"7", false, 1), kModelResultOk);
    ASSERT_EQ(collection.AddSettingToData(MMSettingPageRange, {}, L"7", false, -1), kModelResultOk);
    model->SetJobSelected({1});
    // Brings the control in line with the collection, for the selected job and for the current
    // setting alike.
    EXPECT_EQ(jobs.UpdateMixedMediaInUse(), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 1, L"*QnMMInUse"), L"True");
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInUse"), L"True");
}
