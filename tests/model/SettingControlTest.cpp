/*
 * Checks how a control keeps its settings: one current setting and one default for the control
 * itself, and a setting, a default and an enabled state for each job. A test first adds controls
 * to the fixture's model, then creates jobs, then changes values through the model or the control
 * and reads them back. Controls come before jobs here, and a default meant for new jobs has to be
 * set before those jobs exist. Job indexes start at 0, and many checks pass an index that has no
 * job to pin down the failure result. Further tests cover flags, disabling conditions, icons and
 * resetting.
 */
#include "ModelFixture.h"

#include "QnNoteControl.h"
#include "QnUnknownSetting.h"

namespace {

class SettingControl : public ModelFixture
{
protected:
    // Looks the control up anew at each call. The tests use the result without a null check, so
    // *Duplex must have been added to the model first.
    QnSettingControl* Duplex() { return model->FindSettingControl(L"*Duplex"); }
};

// A flags text is a list separated by "|", and HasFlags must compare whole items, with case, after
// skipping blanks around them.
TEST(ControlFlags, MatchWholeItemsWithBlanksAround)
{
    QnControlInfo model(false, false, ScopeDriver, PdlPostScript, LanguageDefault);
    struct Case
    {
        const wchar_t* flags;
        const wchar_t* flag;
        bool has;
    };
    // The near misses matter: "Comm" is only the start of an item, and in "SpoolerX|Spooler" the
    // search must go on after the first partial match to find the real item.
    const Case cases[] = {
        {L" Command | Spooler ", L"Command", true},
        {L" Command | Spooler ", L"Spooler", true},
        {L" Command | Spooler ", L"Comm", false},
        {L"SpoolerX|Spooler", L"Spooler", true},
        {L"SpoolerX|XSpooler", L"Spooler", false},
        {L"Spooler", L"spooler", false},
        {L"|Rerip", L"Rerip", true},
        {L"Rerip\t|", L"Rerip", false}, // only blanks are skipped
        {L"", L"Rerip", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.flags)) + " / " +
                     testing::PrintToString(std::wstring(c.flag)));
        QnControl control(&model, L"G", KeyValue(L"*K", L"K"), UITypePickOne, c.flags);
        EXPECT_EQ(control.HasFlags(c.flag), c.has);
    }
}

// The separator is written even before the first item, so the text starts with "|". HasFlags has
// to accept the empty item this leaves at the front. Adding an empty flag must change nothing, or
// the text would collect bare separators.
TEST(ControlFlags, AddFlagsAppendsASeparatedItem)
{
    QnControlInfo model(false, false, ScopeDriver, PdlPostScript, LanguageDefault);
    QnControl control(&model, L"G", KeyValue(L"*K", L"K"), UITypePickOne, L"");
    control.AddFlags(L"");
    EXPECT_EQ(control.GetFlags(), L"");
    control.AddFlags(L"Impose");
    EXPECT_EQ(control.GetFlags(), L"|Impose");
    EXPECT_TRUE(control.HasFlags(L"Impose"));
    control.AddFlags(L"Rerip");
    EXPECT_EQ(control.GetFlags(), L"|Impose|Rerip");
}

TEST_F(SettingControl, JobsWithOneCommonSettingShowIt)
{
    AddOptions(L"*Duplex", {L"A", L"B"});
    CreateSelectedJobs(3);
    const KeyValue settings[] = {KeyValue(L"*Duplex", L"A"), KeyValue(L"*Duplex", L"A"),
                                 KeyValue(L"*Duplex", L"B")};
    for (int32_t job = 0; job < 3; ++job)
        ASSERT_EQ(model->SetJobControlSetting(job, settings[job]), kModelResultOk);
    // The control's own setting is B while jobs 0 and 1 share A, so the checks can tell whether a
    // result came from the jobs or from the control.
    model->SetControlCurrentSetting(L"*Duplex", L"B");

    // Jobs 0 and 1 agree on A, so A is shown. Job 2 has B, so the three together have no common
    // setting and give the unknown marker. With no job in the list the control's current setting
    // is returned.
    EXPECT_EQ(Duplex()->GetMultipleJobsSetting({0, 1}), L"A");
    EXPECT_TRUE(IsUnknownSetting(Duplex()->GetMultipleJobsSetting({0, 1, 2})));
    EXPECT_EQ(Duplex()->GetMultipleJobsSetting({}), L"B");
    EXPECT_EQ(Duplex()->GetMultipleJobsSetting({7}), L""); // a stale index reads as empty
}

TEST_F(SettingControl, DeletingAJobMovesTheLaterOnesDown)
{
    AddOptions(L"*Duplex", {L"A", L"B", L"C"});
    CreateSelectedJobs(3);
    // The jobs get A, B and C in turn, so each value tells which job it came from after the list
    // has moved.
    for (int32_t job = 0; job < 3; ++job)
        model->SetJobControlSetting(job, KeyValue(L"*Duplex", std::wstring(1, L'A' + job)));
    // Job indexes are positions and not fixed identities: after job 0 is deleted, the old job 1
    // answers to index 0. A caller that keeps indexes must adjust them.
    EXPECT_EQ(Duplex()->DeleteJob(0), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"B");
    EXPECT_EQ(JobSetting(*model, 1, L"*Duplex"), L"C");
    // The text is preset to show that a failed read does not write to the output argument.
    CStdStr<wchar_t> setting = L"untouched";
    EXPECT_EQ(Duplex()->GetJobSetting(2, setting), kModelResultFailed);
    EXPECT_EQ(setting, L"untouched");
    // Two jobs are left, so index 2 is now one past the end and is refused, as a negative index
    // is.
    EXPECT_EQ(Duplex()->DeleteJob(2), kModelResultFailed);
    EXPECT_EQ(Duplex()->DeleteJob(-1), kModelResultFailed);
}

TEST_F(SettingControl, NewJobsTakeTheDefaultSetting)
{
    AddOptions(L"*Duplex", {L"A", L"B"});
    // The default is set before the job is created, because it is at creation that the job takes
    // it over, both as its setting and as its own default.
    model->SetControlDefaultSetting(L"*Duplex", L"B");
    CreateSelectedJobs(1);
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"B");
    // The keyword goes in through the key, and the answer comes back in the value of the same
    // object.
    KeyValue defaultSetting(L"*Duplex");
    EXPECT_EQ(model->GetJobControlDefaultSetting(0, defaultSetting), kModelResultOk);
    EXPECT_EQ(defaultSetting.value, L"B");
}

// An unknown setting never counts as a change, since it gives no value to compare. An unknown
// default does not protect a known setting: A against unknown is changed.
TEST_F(SettingControl, ChangedOnlyWhenAKnownSettingDiffersFromTheDefault)
{
    AddOptions(L"*Duplex", {L"A", L"B"});
    CreateSelectedJobs(1);
    struct Case
    {
        std::wstring setting;
        std::wstring defaultSetting;
        bool changed;
    };
    const Case cases[] = {
        {L"A", L"B", true},
        {L"A", L"A", false},
        {GetUnknownSetting(), L"A", false},
        {L"A", GetUnknownSetting(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.setting) + " / " +
                     testing::PrintToString(c.defaultSetting));
        model->SetJobControlSetting(0, KeyValue(L"*Duplex", c.setting));
        model->SetJobControlDefaultSetting(0, KeyValue(L"*Duplex", c.defaultSetting));
        // The flag starts as the opposite of the expected answer, so a call that returns success
        // without writing it fails the test.
        bool changed = !c.changed;
        EXPECT_EQ(model->ControlSettingHasBeenChanged(L"*Duplex", 0, changed), kModelResultOk);
        EXPECT_EQ(changed, c.changed);
    }
    bool changed = true;
    // Only job 0 exists, so index 1 must report failure.
    EXPECT_EQ(model->ControlSettingHasBeenChanged(L"*Duplex", 1, changed), kModelResultFailed);
}

// A setting given as value and default in one call leaves the job as the two calls do: a
// refused option stays out of the value but becomes the default, a number is stored normalised
// and an unreadable one changes neither.
TEST_F(SettingControl, SettingAndDefaultInOneCallAsInTwo)
{
    AddOptions(L"*Duplex", {L"A", L"B", L"C"});
    AddOptions(L"*Staple", {L"None", L"Top"});
    AddRange(L"*Copies", 1, 999);
    // This constraint forbids *Duplex C while *Staple is Top, which is what makes C a refused
    // option in the table below.
    Line({L"*Staple", L"Top"}, {L"*Duplex", L"C"});
    CreateSelectedJobs(2);
    // Both jobs need Top, because the refusal of C must come from the settings of the same job.
    // Without it C would be accepted and the second case would fail.
    model->SetJobControlSetting(0, KeyValue(L"*Staple", L"Top"));
    model->SetJobControlSetting(1, KeyValue(L"*Staple", L"Top"));
    struct Case
    {
        const wchar_t* keyword;
        const wchar_t* setting;
        const wchar_t* value;
        const wchar_t* defaultValue;
        bool changed;
    };
    // The cases build on each other and must stay in this order. The first leaves *Duplex at B, so
    // the refused C keeps the value B but makes C the default, and the job counts as changed; the
    // third restores B for both. " 042 " is stored as 42, which "abc" must then leave in place for
    // value and default.
    const Case cases[] = {
        {L"*Duplex", L"B", L"B", L"B", false},     {L"*Duplex", L"C", L"B", L"C", true},
        {L"*Duplex", L"B", L"B", L"B", false},     {L"*Copies", L" 042 ", L"42", L"42", false},
        {L"*Copies", L"abc", L"42", L"42", false}, {L"*Copies", L"7", L"7", L"7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword) + L" " + c.setting));
        QnSettingControl* control = model->FindSettingControl(c.keyword);
        ASSERT_NE(control, nullptr);
        (void)control->SetJobSetting(0, c.setting);
        (void)control->SetJobDefaultSetting(0, c.setting);
        // Job 0 gets the two separate calls and job 1 the combined one. Both are then held against
        // the same expected values, so a difference between the two ways shows up by its job
        // number.
        control->SetJobSettingAndDefault(1, c.setting);
        for (int32_t job : {0, 1}) {
            CStdStr<wchar_t> setting;
            CStdStr<wchar_t> defaultSetting;
            bool changed = !c.changed;
            ASSERT_EQ(control->GetJobSetting(job, setting), kModelResultOk);
            ASSERT_EQ(control->GetJobDefaultSetting(job, defaultSetting), kModelResultOk);
            ASSERT_EQ(control->HasBeenChanged(job, changed), kModelResultOk);
            EXPECT_EQ(setting, c.value) << "job " << job;
            EXPECT_EQ(defaultSetting, c.defaultValue) << "job " << job;
            EXPECT_EQ(changed, c.changed) << "job " << job;
        }
    }
}

// A condition with an empty option means "any real setting" of the other control. None and False
// stand for "off" and do not fulfil it, so only Letter disables *Duplex here.
TEST_F(SettingControl, DisablingConditionWithoutOptionHoldsForRealSettings)
{
    AddOptions(L"*PageSize", {L"None", L"False", L"Letter"});
    AddOptions(L"*Duplex", {L"A", L"B"});
    Duplex()->AddDisablingCondition(KeyValue(L"*PageSize", L""));
    struct Case
    {
        const wchar_t* pageSize;
        bool enabled;
    };
    const Case cases[] = {{L"Letter", false}, {L"None", true}, {L"False", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pageSize)));
        model->SetControlCurrentSetting(L"*PageSize", c.pageSize);
        bool enabled = !c.enabled;
        EXPECT_EQ(model->GetControlEnabled(L"*Duplex", enabled), kModelResultOk);
        EXPECT_EQ(enabled, c.enabled);
    }
    // The unknown marker is what several jobs with different settings give, so it must not count
    // as a real setting either.
    model->SetControlCurrentSetting(L"*PageSize", GetUnknownSetting());
    EXPECT_TRUE(Duplex()->Enabled()); // no single setting: the condition does not hold
}

// For a job, the condition is compared with that job's own setting: job 0 has Letter and loses
// *Duplex, while job 1 has A4 and keeps it.
TEST_F(SettingControl, DisablingConditionsAreJudgedPerJob)
{
    AddOptions(L"*PageSize", {L"A4", L"Letter"});
    AddOptions(L"*Duplex", {L"A", L"B"});
    Duplex()->AddDisablingCondition(KeyValue(L"*PageSize", L"Letter"));
    CreateSelectedJobs(2);
    model->SetJobControlSetting(0, KeyValue(L"*PageSize", L"Letter"));
    model->SetJobControlSetting(1, KeyValue(L"*PageSize", L"A4"));
    bool enabled = true;
    EXPECT_EQ(model->GetJobControlEnabled(0, L"*Duplex", enabled), kModelResultOk);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(model->GetJobControlEnabled(1, L"*Duplex", enabled), kModelResultOk);
    EXPECT_TRUE(enabled);
    // The model has jobs 0 and 1 only, so index 2 fails instead of falling back to the state of
    // the control.
    EXPECT_EQ(model->GetJobControlEnabled(2, L"*Duplex", enabled), kModelResultFailed);
}

TEST_F(SettingControl, ConditionOnAControlTheModelLacksIsJudgedOnItsOwnKey)
{
    AddOptions(L"*Duplex", {L"A"});
    // The control is checked before the condition is added, so the later change can only come from
    // the condition.
    EXPECT_TRUE(Duplex()->Enabled());
    Duplex()->AddDisablingCondition(KeyValue(L"*Missing", L"X"));
    // A condition whose control does not exist is not ignored: it holds, and the control is
    // disabled. A mistyped keyword in a condition would therefore switch the control off.
    EXPECT_FALSE(Duplex()->Enabled());
}

TEST_F(SettingControl, DisabledControlCannotBeEnabledForAJob)
{
    AddOptions(L"*Duplex", {L"A"});
    CreateSelectedJobs(2);
    model->SetControlEnabled(L"*Duplex", false);
    // The call returns success although the request has no effect, so a caller must read the state
    // back to know the outcome.
    EXPECT_EQ(model->SetJobControlEnabled(0, L"*Duplex", true), kModelResultOk);
    // The control is enabled again before reading, so that its own state no longer hides the state
    // of the jobs. Job 0 is still disabled after the refused request; job 1 had no such request
    // and is enabled.
    model->SetControlEnabled(L"*Duplex", true);
    bool enabled = true;
    model->GetJobControlEnabled(0, L"*Duplex", enabled);
    EXPECT_FALSE(enabled);
    model->GetJobControlEnabled(1, L"*Duplex", enabled);
    EXPECT_TRUE(enabled);
}

TEST_F(SettingControl, LoadMultipleJobsTakesTheCommonSettingAndEnabledState)
{
    AddOptions(L"*Duplex", {L"A", L"B"});
    CreateSelectedJobs(3);
    // Jobs 1 and 2 share B, while job 0 keeps the setting it was created with and is disabled
    // below. This gives one group of jobs that agree and one that do not.
    model->SetJobControlSetting(1, KeyValue(L"*Duplex", L"B"));
    model->SetJobControlSetting(2, KeyValue(L"*Duplex", L"B"));
    model->SetJobControlEnabled(0, L"*Duplex", false);

    Duplex()->LoadMultipleJobs({1, 2});
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"B");
    EXPECT_TRUE(Duplex()->IsEnabledField());
    // Jobs 0 and 1 differ, so the current setting becomes the unknown marker, and the one disabled
    // job is enough to disable the field. Index 99 is skipped and does not spoil the result.
    Duplex()->LoadMultipleJobs({0, 1, 99}); // a stale index is no job
    EXPECT_TRUE(IsUnknownSetting(CurrentSetting(*model, L"*Duplex")));
    EXPECT_FALSE(Duplex()->IsEnabledField());
    // If none of the indexes names a job, there is nothing to combine and the control's own
    // enabled state is the answer.
    EXPECT_EQ(Duplex()->GetMultipleJobsEnabled({98, 99}), Duplex()->Enabled());
}

TEST_F(SettingControl, SettingStopsAtTheFirstJobThatDoesNotExist)
{
    AddOptions(L"*Duplex", {L"A", L"B"});
    CreateSelectedJobs(2);
    // The missing job 5 stands between two real ones, so the test can tell which work is done
    // before the failure and which is not.
    model->SetJobSelected({0, 5, 1});
    // The selected jobs are handled in list order and nothing is rolled back. The call fails at
    // job 5, but the control and job 0 already have B, and job 1 is never reached. Failure
    // therefore does not mean that nothing was changed.
    EXPECT_EQ(model->SetControlSetting(L"*Duplex", L"B"), kModelResultFailed);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"B");
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"B");
    EXPECT_NE(JobSetting(*model, 1, L"*Duplex"), L"B");
}

// An option counts as used if a job has it as its setting or as its default: A is found by the
// first, B by the second, and C by neither.
TEST_F(SettingControl, IsJobOptionLooksAtSettingsThenDefaults)
{
    AddOptions(L"*Duplex", {L"A", L"B", L"C"});
    CreateSelectedJobs(1);
    model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"A"));
    model->SetJobControlDefaultSetting(0, KeyValue(L"*Duplex", L"B"));
    EXPECT_TRUE(Duplex()->IsJobOption(L"A"));
    EXPECT_TRUE(Duplex()->IsJobOption(L"B"));
    EXPECT_FALSE(Duplex()->IsJobOption(L"C"));
}

TEST_F(SettingControl, NoteCutsTheCurrentTextButNotTheDefault)
{
    // The downcast is valid because the control is created with UITypeNote.
    auto* note = static_cast<QnNoteControl*>(
        model->CreateControl(L"FPJobInfo", UITypeNote, L"", KeyValue(L"*Notes1", L"Notes"), false));
    note->SetCharLimit(5);
    EXPECT_EQ(model->GetTextControlMaxLength(L"*Notes1"), 5);
    // A text over the limit is cut and not refused: the call succeeds and eight characters become
    // five.
    EXPECT_EQ(model->SetControlCurrentSetting(L"*Notes1", L"12345678"), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Notes1"), L"12345");
    model->SetControlDefaultSetting(L"*Notes1", L"12345678");
    CStdStr<wchar_t> defaultText;
    model->GetControlDefaultSetting(L"*Notes1", defaultText);
    EXPECT_EQ(defaultText, L"12345678");

    CreateSelectedJobs(1);
    // With a job selected, the same text goes to the job as well, and the limit of five applies
    // only to the control's current setting.
    EXPECT_EQ(model->SetControlSetting(L"*Notes1", L"abcdefgh"), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*Notes1"), L"abcdefgh"); // jobs keep the whole text
    note->Reset();
    // After a reset the note holds the unknown marker, which differs from an empty text.
    EXPECT_TRUE(IsUnknownSetting(CurrentSetting(*model, L"*Notes1")));
}

// An icon is looked up in three steps: the record of the option itself, then the "*" record, then
// the first record of the keyword. True and Other have no record of their own and get 4241 from
// "*", not 4240 from the first record. Printed has no "*" to fall back on and gets the first
// record, 4057.
TEST_F(SettingControl, IconOfAnOptionFallsBackToTheFirstRecord)
{
    // "*QnUserRotate180" has (False, 4240) and ("*", 4241); "*QnSlipsheet" (False, 4057) and
    // (Blank, 4056) only.
    AddOptions(L"*QnUserRotate180", {L"False", L"True"});
    AddOptions(L"*QnSlipsheet", {L"False", L"Blank"});
    struct Case
    {
        const wchar_t* keyword;
        const wchar_t* option;
        int32_t iconId;
    };
    const Case cases[] = {
        {L"*QnUserRotate180", L"False", 4240}, {L"*QnUserRotate180", L"True", 4241},
        {L"*QnUserRotate180", L"Other", 4241}, {L"*QnSlipsheet", L"Blank", 4056},
        {L"*QnSlipsheet", L"Printed", 4057},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.option)));
        int32_t iconId = 0;
        EXPECT_EQ(model->GetControlOptionIconId(c.keyword, c.option, iconId), kModelResultOk);
        EXPECT_EQ(iconId, c.iconId);
    }
    AddOptions(L"*NoIcons", {L"A"});
    // The value -5 is no icon of the table, so it shows that a failed lookup leaves the output
    // argument as it was.
    int32_t iconId = -5;
    bool hasIcon = true;
    EXPECT_EQ(model->GetControlOptionIconId(L"*NoIcons", L"A", iconId), kModelResultFailed);
    EXPECT_EQ(iconId, -5);
    // Having no icons is a valid answer for a control that exists, so the call succeeds with
    // false. Only a keyword without a control makes it fail.
    EXPECT_EQ(model->ControlHasIcon(L"*NoIcons", hasIcon), kModelResultOk);
    EXPECT_FALSE(hasIcon);
    EXPECT_EQ(model->ControlHasIcon(L"*Missing", hasIcon), kModelResultFailed);
}

TEST_F(SettingControl, ResetClearsHiddenAndInternalOnlyWhenResettable)
{
    // The control is moved away from its normal state in each property first, so that every check
    // after Reset has something to show.
    QnValueControl* copies = AddRange(L"*Copies", 1, 99);
    copies->SetInitiallyEnabled(false);
    copies->SetHidden(true);
    copies->SetInternal(true);
    copies->SetDefaultLocked(true);
    copies->Reset();
    // Reset brings the enabled field to the initial state chosen above, which is false here, so a
    // reset control is not always an enabled one.
    EXPECT_FALSE(copies->IsEnabledField());
    EXPECT_FALSE(copies->IsHidden());
    EXPECT_FALSE(copies->IsInternal());
    EXPECT_FALSE(copies->IsDefaultLocked());

    // A control that is not resettable keeps its hidden and internal marks through Reset. Both are
    // set again first, because the earlier Reset cleared them.
    copies->SetResettable(false);
    copies->SetHidden(true);
    copies->SetInternal(true);
    copies->Reset();
    EXPECT_TRUE(copies->IsHidden());
    EXPECT_TRUE(copies->IsInternal());
}

} // namespace
