// Enforcement switches, constraint lists of single options and the questions the user interface
// asks about one option.

#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnConstraint.h"

namespace {

// A small device: media types, duplex, stapling and a preferred printer among three, with one
// job selected. Film forbids duplex True; duplex True forbids plain paper; stapling forbids
// Tumble.
class ConstraintSwitches : public ModelFixture
{
protected:
    // The controls come before the job, because a control added after a job has no setting in it
    // and its current option counts instead. The pointers kept here serve the tests that work on a
    // control directly.
    ConstraintSwitches()
    {
        media = AddOptions(L"*MediaType", {L"None", L"Plain", L"Film"});
        duplex = AddOptions(L"*Duplex", {L"False", L"None", L"True", L"Tumble"});
        staple = AddOptions(L"*Staple", {L"None", L"Left", L"Right"});
        printer = AddOptions(L"*QnVVPreference", {L"None", L"P1", L"P2", L"P3"});
        AddRange(L"*Copies", 1, 9);
        // The first pair of a line imposes and the second is forbidden, so this constraint hangs
        // in the list of duplex True and names Film.
        Line({L"*MediaType", L"Film"}, {L"*Duplex", L"True"});
        Line({L"*Duplex", L"True"}, {L"*MediaType", L"Plain"});
        // An empty option on the imposing side stands for any real option: Left or Right forbids
        // Tumble, while None does not.
        Line({L"*Staple", L""}, {L"*Duplex", L"Tumble"});
        CreateSelectedJobs(1);
    }

    // Asks the model about the settings in force now. A look-up that fails is reported as a test
    // failure here, and the caller then sees false, so use it only for option controls that exist.
    bool Forbidden(const std::wstring& keyword, const std::wstring& key)
    {
        bool constrained = false;
        EXPECT_EQ(model->IsControlOptionConstrained(KeyValue(keyword, key), constrained),
                  kModelResultOk);
        return constrained;
    }

    // Sets the value for job 0, the only job of the fixture. ASSERT leaves just this helper when
    // it fails; the calling test runs on with the old setting.
    void SetJob(const std::wstring& keyword, const std::wstring& value)
    {
        ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(keyword, value)), kModelResultOk);
    }

    // Copies the pointers out of the option's list, so the result is a snapshot that does not
    // follow later changes. The constraints themselves are not copied and the caller must not
    // delete them. The option must exist, since the look-up result is used unchecked.
    std::vector<const QnConstraint*> ConstraintsOf(QnOptionControl* control,
                                                   const std::wstring& key)
    {
        const auto& list = control->GetOptionByOptionKeyword(key)->GetConstraintList();
        return {list.begin(), list.end()};
    }

    // Borrowed from the model, which the fixture base holds; the tests never delete them.
    QnOptionControl* media;
    QnOptionControl* duplex;
    QnOptionControl* staple;
    QnOptionControl* printer;
};

// Media takes part in two constraints, once as the side that imposes and once as the side that is
// forbidden. Its switch may affect the first only, because a constraint asks the control that
// imposes it whether it is switched on.
TEST_F(ConstraintSwitches, ASwitchFreesWhatItsControlImposesOnly)
{
    // Neither value is forbidden at the moment it is set, yet afterwards both constraints are in
    // force together: Film forbids duplex True and duplex True forbids Plain.
    SetJob(L"*Duplex", L"True");
    SetJob(L"*MediaType", L"Film");
    ASSERT_TRUE(Forbidden(L"*Duplex", L"True"));
    ASSERT_TRUE(Forbidden(L"*MediaType", L"Plain"));

    // The call returns the state before the change, so true here means that the switch was on from
    // the start.
    EXPECT_TRUE(model->SetControlConstraintEnabled(L"*MediaType", false));
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*MediaType"));
    EXPECT_FALSE(Forbidden(L"*Duplex", L"True"));    // imposed by media: free now
    EXPECT_TRUE(Forbidden(L"*MediaType", L"Plain")); // imposed on media: still forbidden
    EXPECT_FALSE(model->SetControlConstraintEnabled(L"*MediaType", true)); // gives the old value
    EXPECT_TRUE(Forbidden(L"*Duplex", L"True"));
}

// Constraint checks remember the settings in force per control; every change of the selection,
// of a job's setting or of the option standing in for a job must show at once.
TEST(SettingsInForce, FollowSelectionJobSettingsAndTheCurrentOption)
{
    // Built without the fixture, because the test needs two jobs and changes the selection itself.
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    model.CreateGroup(KeyValue(L"FPMedia", L""), false);
    for (const wchar_t* keyword : {L"*MediaType", L"*Duplex"})
        model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
    model.CreateControlOptions(L"*MediaType", {{L"Plain", L""}, {L"Film", L""}}, false);
    model.CreateControlOptions(L"*Duplex", {{L"False", L""}, {L"True", L""}}, false);
    model.HandleConstraints({{L"*MediaType", L"Film"}, {L"*Duplex", L"True"}});
    model.InitMultiJobInfo();
    model.CreateJob();
    model.CreateJob();
    model.SetJobControlSetting(0, KeyValue(L"*MediaType", L"Plain"));
    model.SetJobControlSetting(1, KeyValue(L"*MediaType", L"Film"));
    // Asks again on every call and keeps nothing between calls, so a stale answer can only come
    // from the model.
    auto forbidden = [&model] {
        bool constrained = false;
        model.IsControlOptionConstrained(KeyValue(L"*Duplex", L"True"), constrained);
        return constrained;
    };
    auto* media = model.FindOptionControl(L"*MediaType");

    // Job 0 has Plain and job 1 has Film, so the answer has to change with the selection alone,
    // without any setting being touched.
    model.SetSelectedJobs({0});
    EXPECT_FALSE(forbidden());
    model.SetSelectedJobs({1});
    EXPECT_TRUE(forbidden());
    model.SetJobControlSetting(1, KeyValue(L"*MediaType", L"Plain"));
    EXPECT_FALSE(forbidden());
    // Job 0 is not selected, so its change to Film must not count; only the setting of selected
    // job 1 does, and that is Plain.
    model.SetJobControlSetting(0, KeyValue(L"*MediaType", L"Film"));
    EXPECT_FALSE(forbidden());
    media->DeleteJob(1); // selected job 1 has no media setting now: the current option counts
    EXPECT_FALSE(forbidden());
    media->SetCurrentOption(L"Film");
    EXPECT_TRUE(forbidden());
    media->Reset(); // the current option goes back to no setting
    EXPECT_FALSE(forbidden());
    // After two new entries index 1 surely exists in the control again. Film is then written
    // through the control and not through the model, and must show all the same.
    media->CreateJob();
    media->CreateJob();
    media->SetJobSetting(1, L"Film");
    EXPECT_TRUE(forbidden());
    // With no job selected the Film of job 1 no longer counts, and the current option was reset
    // above, so nothing is in force.
    model.SetSelectedJobs({});
    EXPECT_FALSE(forbidden());
}

// For a value control or an unknown keyword both calls answer false, the same as for a switch that
// is off. A caller cannot tell the two apart by the result.
TEST_F(ConstraintSwitches, OnlyOptionControlsHaveASwitch)
{
    struct Case
    {
        const wchar_t* keyword;
        bool previous;
        bool reported;
    };
    const Case cases[] = {
        {L"*Duplex", true, true},
        {L"*Copies", false, false}, // a value control imposes nothing
        {L"*Missing", false, false},
        {L"Duplex", false, false},
    };
    // Each row asks for true. The three keywords without a switch still report false afterwards,
    // so the request was dropped and not remembered.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)));
        EXPECT_EQ(model->SetControlConstraintEnabled(c.keyword, true), c.previous);
        EXPECT_EQ(model->GetControlConstraintEnabled(c.keyword), c.reported);
    }
}

// Saving adds one entry per key, false for a key without a control as well. That keeps saved[i] in
// step with keys[i] when the states are restored.
TEST_F(ConstraintSwitches, SavedSwitchesAreAppendedAndRestoredFromTheFront)
{
    const std::vector<CStdStr<wchar_t>> keys = {L"*MediaType", L"*Missing", L"*Duplex"};
    std::vector<bool> saved;
    // The last argument is the new state for all the keys; the old states go into the list.
    model->SetControlsConstraintEnabled(keys, saved, false);
    EXPECT_EQ(saved, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*Duplex"));
    model->RestoreControlsConstraintEnabled(keys, saved);
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*MediaType"));
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*Duplex"));

    // A list that is not empty grows at its end, but restoring reads from its start.
    saved = {false};
    model->SetControlsConstraintEnabled(keys, saved, false);
    // The false at the front was there before the call; true, false, true are the states of media,
    // the missing control and duplex. Restoring reads the first three, so duplex gets saved[2],
    // which belongs to the missing key. Callers have to pass an empty list.
    EXPECT_EQ(saved, (std::vector<bool>{false, true, false, true}));
    model->RestoreControlsConstraintEnabled(keys, saved);
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*MediaType")); // saved[0]
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*Duplex"));    // saved[2]

    // A key listed twice gets back what it had before the first switch.
    const std::vector<CStdStr<wchar_t>> twice = {L"*Staple", L"*Staple"};
    saved.clear();
    model->SetControlsConstraintEnabled(twice, saved, false);
    // The first visit records true and switches stapling off, so the second visit records false.
    // Applying both in list order would end with the switch off; the first entry has to win.
    EXPECT_EQ(saved, (std::vector<bool>{true, false}));
    model->RestoreControlsConstraintEnabled(twice, saved);
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*Staple"));
}

// The call works on both directions between two controls, whichever is named first. It sets the
// flag of each constraint outright and remembers no earlier state, so disabling and enabling again
// is no neutral round trip.
TEST_F(ConstraintSwitches, DisablingTwiceReenablesEveryConstraintBetweenTheTwo)
{
    // Collects both directions between media and duplex: the entry of duplex True imposed by Film,
    // and the entry of Plain imposed by duplex True.
    const auto between = [this] {
        std::vector<const QnConstraint*> list = ConstraintsOf(duplex, L"True");
        list.push_back(ConstraintsOf(media, L"Plain").front());
        return list;
    };
    // Hangs on duplex too but is imposed by stapling, so it serves as the control value: calls for
    // media and duplex must leave its flag alone.
    const QnConstraint* stapling = ConstraintsOf(duplex, L"Tumble").front();
    // Disables one of the constraints by itself beforehand, to see whether the later call for the
    // two controls would keep that.
    duplex->GetOptionByOptionKeyword(L"True")->DisableConstraints(L"*MediaType", true);

    EXPECT_EQ(model->DisableConstraints(L"*MediaType", L"*Duplex", true), kModelResultOk);
    for (const QnConstraint* constraint : between())
        EXPECT_FALSE(constraint->GetEnabledFlag());
    EXPECT_EQ(model->DisableConstraints(L"*Duplex", L"*MediaType", false), kModelResultOk);
    for (const QnConstraint* constraint : between())
        EXPECT_TRUE(constraint->GetEnabledFlag()); // also the one disabled before
    EXPECT_TRUE(stapling->GetEnabledFlag());

    // A second key without an option control fails after the first side was changed.
    EXPECT_EQ(model->DisableConstraints(L"*Duplex", L"*Staple", true), kModelResultOk);
    EXPECT_FALSE(stapling->GetEnabledFlag());
    // The failing call asks to enable, but only between duplex and the copies control. The
    // stapling constraint is not between those two, so it stays disabled through both failures.
    EXPECT_EQ(model->DisableConstraints(L"*Duplex", L"*Copies", false), kModelResultFailed);
    EXPECT_EQ(model->DisableConstraints(L"*Copies", L"*Staple", false), kModelResultFailed);
    EXPECT_FALSE(stapling->GetEnabledFlag());
}

// This question is answered from the constraint lists alone: does the first option carry a
// constraint that the second one matches? Settings in force and disabled flags do not enter into
// it.
TEST_F(ConstraintSwitches, ConstrainedByOptionIgnoresActivityAndEnabledFlags)
{
    // Clears the flag of the Tumble constraint, so that the row with Left can show that a disabled
    // constraint is still found.
    model->DisableConstraints(L"*Duplex", L"*Staple", true);
    struct Case
    {
        KeyValue constrained;
        KeyValue constraining;
        int32_t status;
        bool result;
    };
    const Case cases[] = {
        {{L"*Duplex", L"True"}, {L"*MediaType", L"Film"}, kModelResultOk, true},
        {{L"*Duplex", L"True"}, {L"*MediaType", L"Plain"}, kModelResultOk, false},
        {{L"*Duplex", L"Tumble"}, {L"*Staple", L"Left"}, kModelResultOk, true}, // disabled
        {{L"*Duplex", L"Tumble"}, {L"*Staple", L"None"}, kModelResultOk, false},
        {{L"*MediaType", L"Film"}, {L"*Duplex", L"True"}, kModelResultOk, false}, // one way
        {{L"*Duplex", L"Sideways"}, {L"*MediaType", L"Film"}, kModelResultFailed, false},
        {{L"*Duplex", L"True"}, {L"*MediaType", L"Paper"}, kModelResultFailed, false},
        {{L"*Copies", L"2"}, {L"*MediaType", L"Film"}, kModelResultFailed, false},
        {{L"*Duplex", L"True"}, {L"*Copies", L"2"}, kModelResultFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.constrained.value)) + " by " +
                     testing::PrintToString(std::wstring(c.constraining.value)));
        // Starts as true, so the rows that expect false also prove that the call clears the
        // result, even when it fails.
        bool result = true;
        EXPECT_EQ(model->IsControlOptionConstrainedByOption(c.constrained, c.constraining, result),
                  c.status);
        EXPECT_EQ(result, c.result);
    }
    // The same option is constrained by Film in the first row, but no job has Film set, so the
    // question about the present state says no.
    EXPECT_FALSE(Forbidden(L"*Duplex", L"True")); // no setting in force
}

TEST_F(ConstraintSwitches, PreferredPrinterOptionConstrainsWhatItsPrinterLacks)
{
    // 0x5 is binary 101, and bit 0 stands for P1, bit 1 for P2 and bit 2 for P3. Bit 1 is clear,
    // so P2 is the one that lacks Right. No constraint line names Right; the answer comes from
    // these bits.
    model->SetControlOptionAvailableBits(KeyValue(L"*Staple", L"Right"), 0x5); // printers 1 and 3
    struct Case
    {
        const wchar_t* printerOption;
        bool constrained;
    };
    const Case cases[] = {{L"None", false}, {L"P1", false}, {L"P2", true}, {L"P3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.printerOption)));
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the row.
        bool result = !c.constrained;
        EXPECT_EQ(model->IsControlOptionConstrainedByOption(
                      KeyValue(L"*Staple", L"Right"), KeyValue(L"*QnVVPreference", c.printerOption),
                      result),
                  kModelResultOk);
        EXPECT_EQ(result, c.constrained);
    }
}

// One constraint object may hang in the lists of several options, and its use count tells how
// many. Borrowing raises the count and giving back lowers it.
TEST_F(ConstraintSwitches, OptionListsBorrowAndGiveBackConstraints)
{
    const QnConstraint* film = ConstraintsOf(duplex, L"True").front();
    // Has to come before the list is extended; what is saved here is the list that the later
    // restore brings back.
    EXPECT_EQ(model->SaveControlOptoinConstraints(L"*Duplex", L"Tumble"), kModelResultOk);
    EXPECT_EQ(model->AddControlOptionConstraints(KeyValue(L"*Duplex", L"Tumble"),
                                                 KeyValue(L"*Duplex", L"True")),
              kModelResultOk);
    // Tumble already holds the Film constraint by now, so Left receives it as well. The three
    // lists are those of True, Tumble and Left, hence the count of 3 below.
    QnOption* left = staple->GetOptionByOptionKeyword(L"Left");
    EXPECT_EQ(model->SetOptionExtendedConstraints(left, KeyValue(L"*Duplex", L"Tumble")),
              kModelResultOk);
    EXPECT_EQ(film->GetUseCount(), 3);
    EXPECT_EQ(ConstraintsOf(duplex, L"Tumble").size(), 2u);

    // Tumble returns to its own stapling constraint. Left keeps what it was given, so the count
    // falls from 3 to 2 and not to 1.
    EXPECT_EQ(model->RestoreControlOptoinConstraints(L"*Duplex", L"Tumble"), kModelResultOk);
    EXPECT_EQ(ConstraintsOf(duplex, L"Tumble").size(), 1u);
    EXPECT_EQ(film->GetUseCount(), 2);
    EXPECT_EQ(model->CheckConstraintLinks(), "");

    struct Case
    {
        const char* what;
        int32_t status;
    };
    // The calls run while the table is being filled, one after the other; the loop below only
    // compares the results they left.
    const Case refused[] = {
        {"save, no option", model->SaveControlOptoinConstraints(L"*Duplex", L"Sideways")},
        {"restore, value control", model->RestoreControlOptoinConstraints(L"*Copies", L"1")},
        {"add, missing source", model->AddControlOptionConstraints(KeyValue(L"*Duplex", L"True"),
                                                                   KeyValue(L"*Fold", L"A"))},
        {"add, missing target option",
         model->AddControlOptionConstraints(KeyValue(L"*Duplex", L"X"),
                                            KeyValue(L"*Duplex", L"True"))},
        {"extend, null target",
         model->SetOptionExtendedConstraints(nullptr, KeyValue(L"*Duplex", L"True"))},
        {"extend, missing source", model->SetOptionExtendedConstraints(left, KeyValue(L"*X", L""))},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.status, kModelResultFailed);
    }
    // Two of the refused calls name duplex True, which carries this constraint, as their source.
    // An unchanged count shows that they attached nothing before failing.
    EXPECT_EQ(film->GetUseCount(), 2);
}

// The answer is a plain bool without a status: false covers a constraint that is not auto-solved,
// no matching constraint, and an option or control that cannot be found.
TEST_F(ConstraintSwitches, AutoSolvedFlagComesFromTheFirstMatchingConstraint)
{
    model->AddConstraint(KeyValue(L"*Staple", L"Left"), KeyValue(L"*MediaType", L"Film"), false,
                         /*autoSolved=*/true);
    struct Case
    {
        KeyValue constrained;
        KeyValue constraining;
        bool autoSolved;
    };
    const Case cases[] = {
        {{L"*MediaType", L"Film"}, {L"*Staple", L"Left"}, true},
        {{L"*MediaType", L"Film"}, {L"*Staple", L"Right"}, false},
        {{L"*Duplex", L"True"}, {L"*MediaType", L"Film"}, false}, // a description-file line
        {{L"*Duplex", L"Tumble"}, {L"*Staple", L"Right"}, false}, // whole control, not solved
        {{L"*Duplex", L"Sideways"}, {L"*MediaType", L"Film"}, false},
        {{L"*Copies", L"1"}, {L"*Staple", L"Left"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.constrained.value)));
        EXPECT_EQ(model->IsAutoSolvedConstraint(c.constrained, c.constraining), c.autoSolved);
    }
}

// These questions need a control with options. A value control or an unknown keyword gives a
// failure status, not an empty answer.
TEST_F(ConstraintSwitches, ConstrainingControlsAndInstallableQueriesNeedAnOptionControl)
{
    std::vector<KeyValue> pairs;
    EXPECT_EQ(model->GetControlOptionConstrainingControls(KeyValue(L"*Duplex", L"Tumble"), pairs),
              kModelResultOk);
    // Tumble carries one constraint that names the whole stapling control. It is spread out into
    // the real options Left and Right, without None, although no stapling is set.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].value, L"Left");
    EXPECT_EQ(pairs[1].value, L"Right");
    EXPECT_EQ(model->GetControlOptionConstrainingControls(KeyValue(L"*Copies", L""), pairs),
              kModelResultFailed);
    bool constrained = true;
    EXPECT_EQ(model->IsControlOptionConstrainedByInstallableOptions(KeyValue(L"*Duplex", L"True"),
                                                                    constrained),
              kModelResultOk);
    EXPECT_FALSE(constrained);
    EXPECT_EQ(model->IsControlOptionConstrainedByInstallableOptions(KeyValue(L"*X", L"True"),
                                                                    constrained),
              kModelResultFailed);
    EXPECT_EQ(model->IsControlOptionConstrained(KeyValue(L"*Copies", L"1"), constrained),
              kModelResultFailed);
    EXPECT_FALSE(constrained); // cleared before the look-up
}

TEST_F(ConstraintSwitches, ConstrainingInfoOfAFreeValueLeavesEverythingAsItWas)
{
    SetJob(L"*MediaType", L"Film");
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    const QnConstraint* change = model->GetConstraintChange();
    // The entry is a marker: if the call cleared the list or added to it, the size below would no
    // longer be 1.
    std::vector<KeyValue> changes{{L"kept", L"kept"}};
    bool constrained = false;
    EXPECT_EQ(model->GetControlOptionConstrainingInfo(KeyValue(L"*Duplex", L"False"), changes,
                                                      constrained),
              kModelResultOk);
    EXPECT_FALSE(constrained);
    EXPECT_EQ(changes.size(), 1u);
    // The refused attempt above left this record. Asking about a value that is free must keep the
    // very same object.
    EXPECT_EQ(model->GetConstraintChange(), change);
    EXPECT_EQ(
        model->GetControlOptionConstrainingInfo(KeyValue(L"*Missing", L"X"), changes, constrained),
        kModelResultFailed);
}

TEST_F(ConstraintSwitches, ConstrainingInfoOfARefusedValueRecordsAndProposes)
{
    ASSERT_EQ(model->SetControlSetting(L"*MediaType", L"Film"), kModelResultOk);
    std::vector<KeyValue> changes;
    bool constrained = false;
    EXPECT_EQ(model->GetControlOptionConstrainingInfo(KeyValue(L"*Duplex", L"True"), changes,
                                                      constrained),
              kModelResultOk);
    EXPECT_TRUE(constrained);
    ASSERT_NE(model->GetConstraintChange(), nullptr);
    // The record names the value that was asked about, though nothing tried to set it: for a
    // refused value this query changes the model's record.
    EXPECT_EQ(model->GetConstraintChange()->GetOptionKeyword(), L"True");
    // Media leaves Film for the first option that forbids nothing: None.
    const std::vector<KeyValue> expected = {{L"*MediaType", L"Film"}, {L"*MediaType", L"None"}};
    // The first pair is the setting to give up and the second the one to take. Plain would not do,
    // since duplex True forbids it.
    EXPECT_EQ(changes, expected);
}

// Replacing the options takes their constraints away and hands them to the caller, who attaches
// them again once the new options stand.
TEST_F(ConstraintSwitches, SavedEntriesOfReplacedOptionsAttachBothWays)
{
    std::vector<QnOptionConstraints> saved;
    ASSERT_EQ(
        model->SetControlDynamicOptions(L"*Duplex", {{L"True", L"On"}, {L"False", L"Off"}}, saved),
        kModelResultOk);
    ASSERT_EQ(saved.size(), 2u); // True (by Film) and Tumble (by Left and Right)
    // Plain was forbidden by the old True. The new option has the same keyword, but the constraint
    // does not come back by itself.
    EXPECT_TRUE(ConstraintsOf(media, L"Plain").empty());
    EXPECT_EQ(model->SetControlConstraint(L"*Duplex", saved[0], L""), kModelResultOk);
    // This entry belongs to Tumble, which the new options do not have; the call still reports
    // success.
    EXPECT_EQ(model->SetControlConstraint(L"*Duplex", saved[1], L""), kModelResultOk);
    EXPECT_EQ(model->SetControlConstraint(L"*Copies", saved[0], L""), kModelResultFailed);
    ASSERT_EQ(ConstraintsOf(duplex, L"True").size(), 1u);
    EXPECT_EQ(ConstraintsOf(duplex, L"True").front()->GetOptionKeyword(), L"Film");
    ASSERT_EQ(ConstraintsOf(media, L"Film").size(), 1u); // and the reverse
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

} // namespace
