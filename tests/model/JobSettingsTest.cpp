/*
 * Checks how settings, enabled states and defaults kept for single jobs relate to the controls
 * that show them. Each test starts from three selected jobs and three controls, writes through the
 * model's job calls, and reads the outcome back per job or, once jobs are selected and loaded,
 * from the controls. Selecting and loading are two steps: SetJobSelected names the jobs,
 * LoadSelectedJobs brings their common state into the controls. The later tests cover locks,
 * ranges and the checks a value must pass before it is set.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnUnknownSetting.h"

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;

// Three jobs over a pick-one, a range and a text control.
class JobSettings : public ModelFixture
{
protected:
    // The count of three fixes the valid job numbers at 0 to 2; the tests use -1, 3 and 7 as
    // numbers outside it.
    JobSettings()
    {
        AddOptions(L"*Duplex", {L"False", L"True", L"Tumble"});
        AddRange(L"*Copies", 1, 999);
        model->CreateControl(L"FPJobInfo", UITypeNote, L"", KeyValue(L"*Notes1", L"Notes"), false);
        CreateSelectedJobs(3);
    }

    // Uses EXPECT because a gtest ASSERT can't return from a function with a result. After a
    // failed lookup the initial false is returned, beside the failure already recorded.
    bool JobEnabled(int32_t job, const wchar_t* keyword) const
    {
        bool enabled = false;
        EXPECT_EQ(model->GetJobControlEnabled(job, keyword, enabled), kModelResultOk);
        return enabled;
    }
};

TEST_F(JobSettings, LoadsTheSelectedJobsCommonSettingsAndMakesThemTheLoadedJobs)
{
    // Jobs 0 and 1 agree and job 2 differs, so loading {0, 1} gives a common value and loading all
    // three gives none.
    const wchar_t* const duplex[] = {L"True", L"True", L"Tumble"};
    for (int32_t job = 0; job < 3; ++job)
        ASSERT_EQ(model->SetJobControlSetting(job, KeyValue(L"*Duplex", duplex[job])), 0);
    model->SetJobControlEnabled(1, L"*Notes1", false);

    // Emptying the loaded jobs first means that the {0, 1} read below can only come from the load.
    model->SetSelectedJobs({});
    model->SetJobSelected({0, 1});
    model->LoadSelectedJobs();
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"True");
    EXPECT_EQ(model->SelectedJobs(), (std::vector<int32_t>{0, 1}));
    // Starts as true so that a false below must have been written by the call.
    bool enabled = true;
    model->GetControlEnabled(L"*Notes1", enabled);
    EXPECT_FALSE(enabled) << "one loaded job has the control disabled";

    model->SetJobSelected({0, 1, 2});
    model->LoadSelectedJobs();
    EXPECT_TRUE(IsUnknownSetting(CurrentSetting(*model, L"*Duplex"))) << "the jobs differ";
}

TEST_F(JobSettings, LoadsOnlyTheListedControls)
{
    model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"Tumble"));
    model->SetJobControlSetting(0, KeyValue(L"*Copies", L"5"));
    // The 7 differs from the 5 given to job 0, which lets the last check tell a control left alone
    // from one that was loaded.
    ASSERT_EQ(model->SetControlCurrentSetting(L"*Copies", L"7"), kModelResultOk);
    model->SetJobSelected({0});
    model->LoadSelectedJobsControls({L"*Duplex", L"*NoSuchControl"});
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"Tumble");
    EXPECT_EQ(CurrentSetting(*model, L"*Copies"), L"7") << "not listed: left as it was";
}

TEST_F(JobSettings, EnablesEachListedJobByItsPosition)
{
    model->SetJobControlEnabled(1, L"*Duplex", false);
    // Bits pair with places in the list, not with job numbers: job 2 takes false and job 1 takes
    // true, undoing the line above. Indexed by job number, job 2 would find no bit and stay
    // enabled.
    model->SetJobsControlEnabled({2, 1}, L"*Duplex", {false, true}, /*onlyDisable=*/false);
    EXPECT_TRUE(JobEnabled(0, L"*Duplex"));
    EXPECT_TRUE(JobEnabled(1, L"*Duplex"));
    EXPECT_FALSE(JobEnabled(2, L"*Duplex"));
}

TEST_F(JobSettings, EnablesNoJobOfADisabledControlAndSkipsJobsItDoesNotHold)
{
    // Jobs 7 and -1 are skipped but still use up their bits, so job 0 takes the second bit (false)
    // and job 2 the fourth (true). If a skipped job used no bit, job 0 would take true.
    model->SetJobsControlEnabled({7, 0, -1, 2}, L"*Duplex", {true, false, false, true},
                                 /*onlyDisable=*/false);
    EXPECT_FALSE(JobEnabled(0, L"*Duplex"));
    EXPECT_TRUE(JobEnabled(1, L"*Duplex"));
    EXPECT_TRUE(JobEnabled(2, L"*Duplex"));
    // Once the control itself is disabled, three true bits leave all jobs disabled, including jobs
    // 1 and 2, which were enabled a moment before.
    model->FindSettingControl(L"*Duplex")->SetEnabled(false);
    model->SetJobsControlEnabled({0, 1, 2}, L"*Duplex", {true, true, true},
                                 /*onlyDisable=*/false);
    for (int32_t job = 0; job < 3; ++job)
        EXPECT_FALSE(JobEnabled(job, L"*Duplex")) << job;
}

TEST_F(JobSettings, OnlyDisableTouchesOnlyTheJobsWhoseBitIsFalse)
{
    model->SetJobsControlEnabled({0, 1, 2}, L"*Duplex", {true, false, true},
                                 /*onlyDisable=*/true);
    EXPECT_TRUE(JobEnabled(0, L"*Duplex"));
    EXPECT_FALSE(JobEnabled(1, L"*Duplex"));
    EXPECT_TRUE(JobEnabled(2, L"*Duplex"));
}

TEST_F(JobSettings, DisablesEveryListedControlForEachJobWhoseBitIsFalse)
{
    // No job list is passed here, so the bits go by job number: the first is for job 0, the second
    // for job 1, and job 2 lies past the end. The keyword without a control doesn't keep the
    // others from being handled.
    model->DisabledJobsControls({L"*Duplex", L"*Copies", L"*Missing"}, {true, false});
    EXPECT_TRUE(JobEnabled(0, L"*Duplex"));
    EXPECT_TRUE(JobEnabled(0, L"*Copies"));
    EXPECT_FALSE(JobEnabled(1, L"*Duplex"));
    EXPECT_FALSE(JobEnabled(1, L"*Copies"));
    EXPECT_TRUE(JobEnabled(2, L"*Duplex")) << "a job without a bit stays as it is";
}

TEST_F(JobSettings, LockedKeysNeverListInternalControls)
{
    model->FindQnControlFromKeyword(L"*Copies")->SetInternal(true);
    // alsoDefault carries the lock to the control's default as well, read back just below. *Copies
    // is named too, but as an internal control it stays out of the listed keys.
    model->SetControlsLocks({L"*Duplex", L"*Copies", L"*Missing"}, true, /*alsoDefault=*/true);
    bool locked = false;
    model->GetControlDefaultLocked(L"*Duplex", locked);
    EXPECT_TRUE(locked);
    Keywords keywords;
    EXPECT_EQ(model->GetLockedKeys(keywords), kModelResultOk);
    EXPECT_EQ(keywords, Keywords{L"*Duplex"});

    model->SetAllControlLocked(false);
    // Locking by name works on an internal control, while the calls for all controls pass it over.
    // The last check depends on this lock outliving SetAllControlLocked(false).
    model->SetControlLocked(L"*Copies", true);
    model->SetAllControlLocked(true);
    keywords.clear();
    model->GetLockedKeys(keywords);
    EXPECT_EQ(keywords, (Keywords{L"*Duplex", L"*Notes1"}));
    model->SetAllControlLocked(false);
    model->GetControlLocked(L"*Copies", locked);
    EXPECT_TRUE(locked) << "an internal control keeps its lock";
}

TEST_F(JobSettings, FillsDescriptionFileDefaultsAndKeepsValuesOfUnknownKeywords)
{
    model->FindSettingControl(L"*Duplex")->SetPPDDefault(L"Tumble", L"Tumble");
    // The list is both request and answer: values are filled in place by key, and a key without a
    // control keeps the value it came with.
    std::vector<KeyValue> defaults = {{L"*Duplex", L""}, {L"*Other", L"kept"}};
    EXPECT_EQ(model->GetPPDDefaults(defaults), kModelResultOk);
    EXPECT_EQ(defaults, (std::vector<KeyValue>{{L"*Duplex", L"Tumble"}, {L"*Other", L"kept"}}));
}

TEST_F(JobSettings, HandsOutAndSetsTheRangeOfValueControlsOnly)
{
    model->SetControlRange(L"*Copies", 2, 50);
    // The unchecked cast holds only because AddRange made *Copies a value control; on a control of
    // another type it would be undefined behaviour.
    static_cast<QnValueControl*>(model->FindQnControlFromKeyword(L"*Copies"))->SetStep(5);
    KeyValue range;
    int32_t step = 0;
    // Starts at -1 so that the 0 checked below must have been written. The pointer is optional, as
    // the later calls without it show.
    int32_t precision = -1;
    ASSERT_EQ(model->GetControlRange(L"*Copies", range, step, &precision), kModelResultOk);
    EXPECT_EQ(range, KeyValue(L"2", L"50"));
    EXPECT_EQ(step, 5);
    EXPECT_EQ(precision, 0);
    EXPECT_EQ(model->SetControlRange(L"*Duplex", 1, 2), kModelResultFailed);
    EXPECT_EQ(model->GetControlRange(L"*Duplex", range, step), kModelResultFailed);
    EXPECT_EQ(model->GetControlRange(L"*Notes1", range, step), kModelResultFailed);
}

TEST_F(JobSettings, ValidatesListsButNeverTheCustomPageSize)
{
    struct Case
    {
        std::vector<KeyValue> list;
        bool valid;
    };
    // One bad pair makes the whole list invalid, even after a good one. 1000 is one above the
    // range's upper end of 999, and a key without its '*' is not found.
    const Case cases[] = {
        {{}, true},
        {{{L"*Duplex", L"True"}, {L"*Copies", L"12"}}, true},
        {{{L"*CustomPageSize", L"anything at all"}}, true},
        {{{L"*Copies", L"1000"}}, false},
        {{{L"*Duplex", L"True"}, {L"*Unknown", L"1"}}, false},
        {{{L"Duplex", L"True"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.list));
        EXPECT_EQ(model->IsValidPPDValues(c.list), c.valid);
    }
}

TEST_F(JobSettings, AValueFitsTheLoadedJobsWhenEveryDisabledJobAlreadyHoldsIt)
{
    // All jobs hold True and jobs 1 and 2 are then disabled. True still fits because those two
    // need no change; Tumble doesn't, although job 0 could take it.
    for (int32_t job = 0; job < 3; ++job)
        model->SetJobControlSetting(job, KeyValue(L"*Duplex", L"True"));
    model->SetJobControlEnabled(1, L"*Duplex", false);
    model->SetJobControlEnabled(2, L"*Duplex", false);
    model->SetControlOptionEnabled(L"*Duplex", L"False", false);

    struct Case
    {
        KeyValue pair;
        bool canBeSet;
    };
    const Case cases[] = {
        {{L"*Duplex", L"True"}, true},        {{L"*Duplex", L"Tumble"}, false},
        {{L"*Duplex", L"False"}, false}, // a disabled option
        {{L"*CustomPageSize", L"1 2"}, true}, {{L"*Missing", L"1"}, false},
        {{L"*Copies", L"4"}, true},           {{L"*Copies", L"0"}, false}, // outside the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pair));
        EXPECT_EQ(model->JobsControlValueCanBeSet(c.pair), c.canBeSet);
    }

    model->SetSelectedJobs({0});
    EXPECT_TRUE(model->JobsControlValueCanBeSet(KeyValue(L"*Duplex", L"Tumble")))
        << "the disabled jobs are not loaded";
}

TEST_F(JobSettings, ReportsEachRefusedKeywordOnceWithTheValuesDisplayName)
{
    model->SetControlOptionName(L"*Duplex", L"Tumble", L"Short edge");
    model->SetControlOptionEnabled(L"*Duplex", L"Tumble", false);
    model->SetControlOptionEnabled(L"*Duplex", L"True", false);
    std::vector<KeyValue> refused;
    // The first refused value of a keyword is the one reported: *Duplex gives "Short edge" for
    // Tumble, and its later True adds nothing. *Gone has no control to supply a name, so its value
    // is empty.
    EXPECT_FALSE(model->SettingsCanBeSet(
        {{L"*Duplex", L"Tumble"}, {L"*Copies", L"3"}, {L"*Duplex", L"True"}, {L"*Gone", L"x"}},
        refused));
    EXPECT_EQ(refused, (std::vector<KeyValue>{{L"*Duplex", L"Short edge"}, {L"*Gone", L""}}));

    refused.clear();
    EXPECT_TRUE(model->SettingsCanBeSet({}, refused));
    EXPECT_TRUE(model->SettingsCanBeSet({{L"*Copies", L"3"}}, refused));
    EXPECT_TRUE(refused.empty());
}

TEST_F(JobSettings, AJobThatDoesNotExistHasNoProperties)
{
    model->SetJobControlSetting(2, KeyValue(L"*Duplex", L"True"));
    std::vector<KeyValue> settings;
    std::vector<KeyValue> mixedMedia;
    EXPECT_EQ(model->GetJobProperties(2, settings, mixedMedia, false), kModelResultOk);
    EXPECT_EQ(settings, (std::vector<KeyValue>{{L"*Duplex", L"True"}}));
    for (const int32_t job : {-1, 3}) {
        // Drops job 2's pair, so that the emptiness check shows the failing call added nothing.
        settings.clear();
        EXPECT_EQ(model->GetJobProperties(job, settings, mixedMedia, false), kModelResultFailed)
            << job;
        EXPECT_TRUE(settings.empty());
        EXPECT_EQ(model->SetJobProperties(job, {{L"*Duplex", L"True"}}, {}, true),
                  kModelResultFailed);
    }
}

TEST_F(JobSettings, StoringPairsOnADeviceWithoutMixedMediaSucceeds)
{
    EXPECT_EQ(model->SetJobProperties(1, {{L"*Duplex", L"Tumble"}}, {}, /*alsoDefaults=*/false),
              kModelResultOk);
    EXPECT_EQ(model->SetJobDefaultProperties(2, {{L"*Duplex", L"True"}}, {}), kModelResultOk);
    // The key says what to look up and the value is overwritten, so one pair serves both reads:
    // job 1's setting, then job 2's default.
    KeyValue duplex(L"*Duplex", L"");
    EXPECT_EQ(model->GetJobControlSetting(1, duplex), kModelResultOk);
    EXPECT_EQ(duplex.value, L"Tumble");
    EXPECT_EQ(model->GetJobControlDefaultSetting(2, duplex), kModelResultOk);
    EXPECT_EQ(duplex.value, L"True");
}

TEST_F(JobSettings, NamesThePrinterDefaultOptionAfterTheKeyword)
{
    // The leading '*' is dropped and DEF appended, so a lone '*' leaves just the suffix.
    EXPECT_EQ(model->GetPrinterDefaultOption(L"*InputSlot"), L"InputSlotDEF");
    EXPECT_EQ(model->GetPrinterDefaultOption(L"*"), L"DEF");
}

} // namespace
