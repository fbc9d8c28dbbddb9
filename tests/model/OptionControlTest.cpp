/*
 * Checks how a model's option controls look up, order, block and constrain their options, using
 * small controls built in each test. Most tests start from AddOptions, which gives a control and
 * its option keys, then link options through AddConstraint and put settings on selected jobs or on
 * the control's current option. A setting is then tried through the model, and the result code,
 * the recorded change and cause, or the constraint lists show what happened. Option pointers are
 * fetched by key, and where keys repeat, list order decides which option is meant. Steps within a
 * test build on each other, so their order matters.
 */
#include "ModelFixture.h"

#include "QnConstraint.h"
#include "QnUnknownSetting.h"

#include <functional>

namespace {

// Adds nothing to ModelFixture and exists to give these tests their own suite name. The last test
// sits outside the unnamed namespace but can still use this class, because both are in the same
// translation unit.
class OptionControl : public ModelFixture
{
};

// Needs no model, since a QnOption can be built on its own. Words such as On, Yes, No, True and
// Off match in whatever letter case they are typed, while other names must match exactly. The
// whole display name has to be such a word: "Yes please" gets no leniency for beginning with one.
// A leading space is not trimmed, and On does not stand for Enabled.
TEST(OptionName, SixWordsMatchWithoutLetterCase)
{
    struct Case
    {
        const wchar_t* displayName;
        const wchar_t* typed;
        bool matches;
    };
    const Case cases[] = {
        {L"On", L"on", true},          {L"On", L"ON", true},
        {L"YES", L"yes", true},        {L"no", L"No", true},
        {L"True", L"tRUE", true},      {L"Off", L"off", true},
        {L"Letter", L"letter", false}, {L"Letter", L"Letter", true},
        {L"On", L" on", false},        {L"Yes please", L"yes please", false},
        {L"Enabled", L"On", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.displayName)) + " / " +
                     testing::PrintToString(std::wstring(c.typed)));
        QnOption option(L"key", c.displayName);
        EXPECT_EQ(option.HasName(c.typed), c.matches);
    }
}

// The lookup by display name follows the same lenient rule as HasName, so "on" finds the option
// named On and gives its key, True.
TEST_F(OptionControl, OptionKeyAndNameLookupsEmptyTheirOutputWhenNothingMatches)
{
    QnOptionControl* duplex = AddOptions(L"*Duplex", {});
    duplex->CreateOptions({KeyValue(L"False", L"Off"), KeyValue(L"True", L"On")});
    // Seeded with text so that the checks can tell an output the call wrote or emptied from one it
    // left alone.
    CStdStr<wchar_t> out = L"stale";
    EXPECT_EQ(duplex->GetOptionKey(L"on", out), kModelResultOk);
    EXPECT_EQ(out, L"True");
    EXPECT_EQ(duplex->GetOptionKey(L"Sideways", out), kModelResultFailed);
    EXPECT_EQ(out, L"");
    // Seeded again because the failed lookup above has just emptied it.
    out = L"stale";
    EXPECT_EQ(duplex->GetOptionName(L"Tumble", out), kModelResultFailed);
    EXPECT_EQ(out, L"");
}

// Keys may repeat within a control, and a key lookup answers with the first option in list order.
// Swapping positions 0 and 1 puts Lower in front, so the same key then gives Lower.
TEST_F(OptionControl, FirstOfTwoEqualKeysAnswersUntilSwapped)
{
    QnOptionControl* tray = AddOptions(L"*InputSlot", {});
    tray->CreateOptions({KeyValue(L"Tray", L"Upper"), KeyValue(L"Tray", L"Lower")});
    CStdStr<wchar_t> name;
    tray->GetOptionName(L"Tray", name);
    EXPECT_EQ(name, L"Upper");
    EXPECT_EQ(tray->SwapOptoins(0, 1), kModelResultOk);
    tray->GetOptionName(L"Tray", name);
    EXPECT_EQ(name, L"Lower");
    EXPECT_EQ(tray->IsValidValue(L"Tray"), kModelResultOk);
    // Keys are compared with letter case, unlike the display names On and Off above.
    EXPECT_EQ(tray->IsValidValue(L"tray"), kModelResultFailed);
    // Positions count from 0, so with two options 2 is already out of range and the swap is
    // refused.
    EXPECT_EQ(tray->SwapOptoins(0, 2), kModelResultFailed);
    EXPECT_EQ(tray->AddOption(KeyValue(L"", L"Nameless"), false), kModelResultFailed);
}

// Key lookups go through an index of the first option of each key, which every change of the
// list must keep in step.
TEST_F(OptionControl, FirstOfEqualKeysFollowsEveryChangeOfTheList)
{
    QnOptionControl* tray = AddOptions(L"*InputSlot", {});
    tray->CreateOptions({KeyValue(L"Tray", L"Upper"), KeyValue(L"Tray", L"Lower")});
    // Looks the key up afresh on each call and copies the name into a string, so no pointer to an
    // option is kept across a change that may delete it.
    auto found = [tray] {
        const QnOption* option = tray->GetOptionByOptionKeyword(L"Tray");
        return option != nullptr ? std::wstring(option->GetDisplayName()) : L"(none)";
    };
    struct Step
    {
        const char* what;
        // Held as a function so that the change runs inside the loop, on the list the earlier
        // steps left behind.
        std::function<void()> change;
        const wchar_t* first;
    };
    // The steps form one sequence and can't be reordered. The list goes from Upper, Lower to
    // Upper, Lower, Back, then Front, Upper, Lower, Back, then Upper, Lower, Back again. Position
    // 1 is Lower at that point, so reordering gives Lower, Upper, Back. Deleting all leaves
    // nothing to find, and the last step shows that the index works again from an empty list.
    const Step steps[] = {
        {"appended after it", [&] { tray->AddOption(KeyValue(L"Tray", L"Back"), false); }, L"Upper"},
        {"added in front", [&] { tray->AddOption(KeyValue(L"Tray", L"Front"), true); }, L"Front"},
        {"the first deleted", [&] { tray->DeleteOption(0, true); }, L"Upper"},
        {"reordered",
         [&] { tray->SetOptionOrder({tray->GetOptionByOptionIndex(1)}); }, L"Lower"},
        {"all deleted", [&] { tray->DeleteAllOptions(true); }, L"(none)"},
        {"added again", [&] { tray->AddOption(KeyValue(L"Tray", L"Again"), false); }, L"Again"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(found(), step.first);
        // Repeated after each change so that an index rebuilt without regard to letter case would
        // show up too.
        EXPECT_EQ(tray->GetOptionByOptionKeyword(L"tray"), nullptr);
    }
}

TEST_F(OptionControl, KeywordHeadFindsTextAnywhereInTheKey)
{
    QnOptionControl* media = AddOptions(L"*MediaType", {L"Plain", L"HeavyGloss", L"Gloss"});
    EXPECT_EQ(media->GetOptionByOptionKeywordHead(L"vyGl")->GetKey(), L"HeavyGloss");
    // List order beats an exact match: HeavyGloss contains the text and comes first, so it is
    // returned although a later option has exactly the key Gloss.
    EXPECT_EQ(media->GetOptionByOptionKeywordHead(L"Gloss")->GetKey(), L"HeavyGloss");
    EXPECT_EQ(media->GetOptionByOptionKeywordHead(L"Matte"), nullptr);
}

TEST_F(OptionControl, OptionsAreBlockedOnlyOnAPreferredPrinterTheyLack)
{
    QnOptionControl* printer = AddOptions(L"*QnVVPreference", {});
    std::vector<KeyValue> printers = {KeyValue(L"None", L"None")};
    // Adds the printers after None, so that printer Pn sits at option index n, the number the
    // availability bits refer to.
    for (int i = 1; i <= 33; ++i)
        printers.emplace_back(L"P" + std::to_wstring(i), L"Printer " + std::to_wstring(i));
    printer->CreateOptions(printers);
    QnOptionControl* tray = AddOptions(L"*InputSlot", {L"Low", L"High"});
    // Bit n-1 stands for printer n. 0x3 makes Low available on printers 1 and 2, and 0x4 makes
    // High available on printer 3. On P3 Low is therefore blocked and High is not, while P32 needs
    // bit 31, which neither option has.
    tray->SetOptionAvailableBits(L"Low", 0x3);
    tray->SetOptionAvailableBits(L"High", 0x4);
    struct Case
    {
        const wchar_t* printer;
        bool lowBlocked;
        bool highBlocked;
    };
    const Case cases[] = {
        {L"None", false, false}, // printer index 0
        {L"P1", false, true},    {L"P3", true, false},
        {L"P32", true, true},    {L"P33", false, false}, // bits restrict printers 1 to 32 only
        {L"Gone", false, false},                         // a current option that names no printer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.printer)));
        model->SetControlCurrentSetting(L"*QnVVPreference", c.printer);
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails
        // the check.
        bool blocked = !c.lowBlocked;
        EXPECT_EQ(tray->IsOptionBlocked(L"Low", blocked), kModelResultOk);
        EXPECT_EQ(blocked, c.lowBlocked);
        tray->IsOptionBlocked(L"High", blocked);
        EXPECT_EQ(blocked, c.highBlocked);
    }
    bool blocked = false;
    EXPECT_EQ(tray->IsOptionBlocked(L"Middle", blocked), kModelResultFailed);
    std::vector<QnOption*> unavailable;
    // Takes the printer number from the argument and not from the current setting, which the last
    // case left at Gone. Printer 3 needs bit 2, which Low lacks and High has.
    tray->GetBlockedOptions(unavailable, 3);
    ASSERT_EQ(unavailable.size(), 1u);
    EXPECT_EQ(unavailable[0]->GetKey(), L"Low");
}

TEST_F(OptionControl, NothingIsRefusedWhileNoJobIsSelected)
{
    AddOptions(L"*Duplex", {L"False", L"True"});
    AddOptions(L"*MediaType", {L"Plain", L"Transparency"});
    // Asserted, because without this constraint the settings below would be accepted for the wrong
    // reason.
    ASSERT_EQ(model->AddConstraint(KeyValue(L"*MediaType", L"Transparency"),
                                   KeyValue(L"*Duplex", L"True"), false, false),
              kModelResultOk);
    CreateSelectedJobs(1);
    model->SetJobControlSetting(0, KeyValue(L"*MediaType", L"Transparency"));
    // The job still holds Transparency, but once it is no longer selected its settings can't
    // conflict with a new one.
    model->SetSelectedJobs({});
    EXPECT_EQ(model->SetControlCurrentSetting(L"*Duplex", L"True"), kModelResultOk);
    // The current setting also takes a key that none of the control's options has, and reads back
    // as given.
    EXPECT_EQ(model->SetControlCurrentSetting(L"*Duplex", L"Sideways"), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"Sideways");
    EXPECT_EQ(model->GetConstraintChange(), nullptr);
}

// One conflicting job among those selected is enough to refuse the setting for all of them: only
// job 1 holds Transparency, yet job 0 doesn't get Duplex True either.
TEST_F(OptionControl, RefusedSettingKeepsTheCurrentOptionAndRecordsTheConflict)
{
    QnOptionControl* duplex = AddOptions(L"*Duplex", {L"False", L"True"});
    QnOptionControl* media = AddOptions(L"*MediaType", {L"Plain", L"Transparency"});
    model->AddConstraint(KeyValue(L"*MediaType", L"Transparency"), KeyValue(L"*Duplex", L"True"),
                         false, false);
    CreateSelectedJobs(2);
    model->SetJobControlSetting(1, KeyValue(L"*MediaType", L"Transparency"));
    model->SetControlCurrentSetting(L"*Duplex", L"False");

    EXPECT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultConstrained);
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"False");
    EXPECT_NE(JobSetting(*model, 0, L"*Duplex"), L"True");
    // The change describes the setting that was refused, and the cause is the constraint that
    // refused it. They differ in ownership: the change belongs to the record, while the cause does
    // not.
    const QnConstraint* change = model->GetConstraintChange();
    const QnConstraint* cause = model->GetConstraintCause();
    // Asserted before the pointers are used, so a missing record ends the test instead of crashing
    // it.
    ASSERT_NE(change, nullptr);
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(change->GetControl(), duplex);
    EXPECT_EQ(change->GetOptionKeyword(), L"True");
    EXPECT_TRUE(change->IsOwnedByRecord());
    EXPECT_EQ(cause->GetControl(), media);
    EXPECT_EQ(cause->GetActiveOptionKeyword(), L"Transparency");
    EXPECT_FALSE(cause->IsOwnedByRecord());

    // A key that names no option is accepted.
    EXPECT_EQ(model->SetControlSetting(L"*Duplex", L"Tumble"), kModelResultOk);
}

TEST_F(OptionControl, BlockedWinsOverConstrained)
{
    // The order of the keys sets the printer numbers: None is 0, P1 is 1 and P2 is 2.
    AddOptions(L"*QnVVPreference", {L"None", L"P1", L"P2"});
    QnOptionControl* tray = AddOptions(L"*InputSlot", {L"Low", L"High"});
    AddOptions(L"*MediaType", {L"Plain", L"Heavy"});
    model->AddConstraint(KeyValue(L"*MediaType", L"Heavy"), KeyValue(L"*InputSlot", L"High"), false,
                         false);
    tray->SetOptionAvailableBits(L"High", 0x1); // printer 1 only
    tray->SetOptionAvailableBits(L"Low", 0x1);
    CreateSelectedJobs(1);
    model->SetJobControlSetting(0, KeyValue(L"*MediaType", L"Heavy"));
    model->SetControlCurrentSetting(L"*QnVVPreference", L"P2");

    // High fails on both counts, since Heavy forbids it and P2 needs bit 1 while High has only bit
    // 0. The result reports the block.
    EXPECT_EQ(model->SetControlSetting(L"*InputSlot", L"High"), kModelResultBlocked);
    EXPECT_NE(model->GetConstraintCause(), nullptr); // the constraint is still the recorded cause
    // Low is blocked but has no constraint against it, so the cause recorded by the previous call
    // must be gone.
    EXPECT_EQ(model->SetControlSetting(L"*InputSlot", L"Low"), kModelResultBlocked);
    EXPECT_EQ(model->GetConstraintCause(), nullptr); // blocked only: no cause
    // On P1 the block is lifted for both options, which leaves the constraint to decide: Low
    // passes and High is now reported as constrained.
    model->SetControlCurrentSetting(L"*QnVVPreference", L"P1");
    EXPECT_EQ(model->SetControlSetting(L"*InputSlot", L"Low"), kModelResultOk);
    EXPECT_EQ(model->SetControlSetting(L"*InputSlot", L"High"), kModelResultConstrained);
}

TEST_F(OptionControl, ActivityOfAWholeControlIgnoresNoneAndFalse)
{
    QnOptionControl* staple = AddOptions(L"*Staple", {L"None", L"False", L"Corner"});
    CreateSelectedJobs(2);
    model->SetJobControlSetting(0, KeyValue(L"*Staple", L"None"));
    model->SetJobControlSetting(1, KeyValue(L"*Staple", L"False"));
    CStdStr<wchar_t> key = L"unchanged";
    // A null option asks about the control as a whole. None and False don't count as activity
    // there, and the key is written only when something active is found.
    EXPECT_FALSE(staple->IsOptionActive(nullptr, key));
    EXPECT_EQ(key, L"unchanged");
    // Asking for one particular option has no such exception, so None counts as active because job
    // 0 holds it.
    EXPECT_TRUE(staple->IsOptionActive(staple->GetOptionByOptionKeyword(L"None"), key));
    EXPECT_EQ(key, L"None");
    model->SetJobControlSetting(1, KeyValue(L"*Staple", L"Corner"));
    EXPECT_TRUE(staple->IsOptionActive(nullptr, key));
    EXPECT_EQ(key, L"Corner");
}

// With no job settings to read, the control's current option is taken as the job's setting. Corner
// therefore matches, None does not, and a null option never matches here.
TEST_F(OptionControl, CurrentOptionStandsInForAJobWithoutSettings)
{
    QnOptionControl* staple = AddOptions(L"*Staple", {L"None", L"Corner"});
    model->SetSelectedJobs({4}); // no such job
    model->SetControlCurrentSetting(L"*Staple", L"Corner");
    EXPECT_TRUE(staple->IsOptionJobSetting(staple->GetOptionByOptionKeyword(L"Corner")));
    EXPECT_FALSE(staple->IsOptionJobSetting(staple->GetOptionByOptionKeyword(L"None")));
    EXPECT_FALSE(staple->IsOptionJobSetting(nullptr));
}

// An option can borrow the constraints of others for a while. Saving comes first, since restoring
// returns the list to its saved state and must also give back the use count taken by each loan.
TEST_F(OptionControl, RestoringLentConstraintsGivesBackEveryCount)
{
    AddOptions(L"*MediaType", {L"Plain", L"Heavy", L"Film"});
    QnOptionControl* inUse = AddOptions(L"*QnMMInUse", {L"False", L"True"});
    AddOptions(L"*Duplex", {L"False", L"True"});
    model->AddConstraint(KeyValue(L"*Duplex", L"True"), KeyValue(L"*MediaType", L""), false, false);
    model->AddConstraint(KeyValue(L"*Duplex", L"False"), KeyValue(L"*MediaType", L"Film"), false,
                         false);
    QnOption* inUseTrue = inUse->GetOptionByOptionKeyword(L"True");
    // This constraint is followed throughout because both Heavy and Film lend it.
    const QnConstraint* shared = model->FindOptionControl(L"*MediaType")
                                     ->GetOptionByOptionKeyword(L"Heavy")
                                     ->GetConstraintList()[0];
    const int32_t sharedCount = shared->GetUseCount();

    EXPECT_EQ(inUse->SaveOptionConstraint(L"True"), kModelResultOk);
    auto* media = model->FindOptionControl(L"*MediaType");
    EXPECT_EQ(media->SetOptionExtendedConstraints(L"Heavy", inUseTrue), kModelResultOk);
    EXPECT_EQ(media->SetOptionExtendedConstraints(L"Film", inUseTrue), kModelResultOk);
    // Heavy lends one constraint and Film two, which makes three entries. One object is lent by
    // both, so its count rises by 2 even though the option borrowing it is the same.
    EXPECT_EQ(inUseTrue->GetConstraintList().size(), 3u);
    EXPECT_EQ(shared->GetUseCount(), sharedCount + 2);
    EXPECT_EQ(inUse->RestoreOptionConstraint(L"True"), kModelResultOk);
    EXPECT_TRUE(inUseTrue->GetConstraintList().empty());
    EXPECT_EQ(shared->GetUseCount(), sharedCount);
    EXPECT_EQ(media->SetOptionExtendedConstraints(L"Heavy", nullptr), kModelResultFailed);
    EXPECT_EQ(inUse->SaveOptionConstraint(L"Maybe"), kModelResultFailed);
}

TEST_F(OptionControl, UpdateConstraintsDerivesFromTheLastConstraintNamingTheOption)
{
    QnOptionControl* range = AddOptions(L"*QnPageRange", {L"All", L"Even"});
    QnOptionControl* duplex = AddOptions(L"*Duplex", {L"False", L"True", L"Tumble"});
    // The two constraints differ only in their last flag, so Duplex True has two entries naming
    // Even, with the second one last.
    model->AddConstraint(KeyValue(L"*QnPageRange", L"Even"), KeyValue(L"*Duplex", L"True"), false,
                         false);
    model->AddConstraint(KeyValue(L"*QnPageRange", L"Even"), KeyValue(L"*Duplex", L"True"), false,
                         true);
    range->AddOption(KeyValue(L"1-3", L"1-3"), false);
    QnOption* typed = range->GetOptionByOptionKeyword(L"1-3");
    QnOption* duplexTrue = duplex->GetOptionByOptionKeyword(L"True");
    // Gives the newly typed range a constraint modelled on the one for Even. It is appended, so
    // the list grows from 2 to 3 and its last entry names the typed option.
    EXPECT_EQ(duplexTrue->UpdateConstraints(typed, range->GetOptionByOptionKeyword(L"Even")),
              kModelResultOk);
    EXPECT_EQ(duplexTrue->GetConstraintList().size(), 3u);
    EXPECT_EQ(duplexTrue->GetConstraintList().back()->GetOption(), typed);
    // Tumble has no constraint to derive from, so the update fails.
    EXPECT_EQ(duplex->GetOptionByOptionKeyword(L"Tumble")->UpdateConstraints(typed, typed),
              kModelResultFailed);
}

// Replacing a control's options drops their constraints but hands them back keyed by option, so
// the caller can reapply them to the new options with the same keys.
TEST_F(OptionControl, DynamicOptionsKeepTheConstraintsOfTheirKeys)
{
    AddOptions(L"*QnSimSpeed", {L"Fast", L"BETR"});
    QnOptionControl* profile = AddOptions(L"*QnProfile", {L"Old1", L"Old2"});
    model->AddConstraint(KeyValue(L"*QnSimSpeed", L"BETR"), KeyValue(L"*QnProfile", L"Old2"), false,
                         false);
    std::vector<QnOptionConstraints> saved;
    EXPECT_EQ(model->SetControlDynamicOptions(
                  L"*QnProfile", {KeyValue(L"Old2", L"Kept"), KeyValue(L"New", L"New")}, saved),
              kModelResultOk);
    // Old1 had no constraints and so gets no entry.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].optionKey, L"Old2");
    ASSERT_EQ(saved[0].constrainingPairs.size(), 1u);
    EXPECT_EQ(saved[0].constrainingPairs.front().key, L"*QnSimSpeed");
    EXPECT_EQ(saved[0].constrainingPairs.front().value, L"BETR");
    // The new Old2 shares only its key with the former one, and starts without constraints until
    // they are set again below.
    EXPECT_TRUE(profile->GetOptionByOptionKeyword(L"Old2")->GetConstraintList().empty());

    EXPECT_EQ(profile->SetOptionConstraints(saved[0], L""), kModelResultOk);
    EXPECT_EQ(profile->GetOptionByOptionKeyword(L"Old2")->GetConstraintList().size(), 1u);
    // Both ways: the speed option is now forbidden by the profile option too.
    EXPECT_EQ(model->FindOptionControl(L"*QnSimSpeed")
                  ->GetOptionByOptionKeyword(L"BETR")
                  ->GetConstraintList()
                  .size(),
              1u);

    EXPECT_EQ(model->SetControlDynamicOptions(L"*QnProfile", {}, saved), kModelResultOk);
    EXPECT_TRUE(profile->GetOptions().empty());
}

TEST_F(OptionControl, SavedConstraintsFollowTheServerPrefixOfDynamicKeys)
{
    AddOptions(L"*QnSimSpeed", {L"Fast", L"BETR"});
    QnOptionControl* profile = AddOptions(L"*QnProfile", {L"Srv_Gloss", L"Srv_Matte"});
    const QnOptionConstraints entry{L"Gloss", {KeyValue(L"*QnSimSpeed", L"BETR")}};
    // An entry whose key matches no option is not an error: the call succeeds and changes nothing.
    EXPECT_EQ(profile->SetOptionConstraints(entry, L""), kModelResultOk);
    EXPECT_TRUE(profile->GetOptionByOptionKeyword(L"Srv_Gloss")->GetConstraintList().empty());
    // The prefix is put before the saved key, so Gloss becomes Srv_Gloss and finds that option.
    // Srv_Matte is left alone.
    EXPECT_EQ(profile->SetOptionConstraints(entry, L"Srv_"), kModelResultOk);
    EXPECT_EQ(profile->GetOptionByOptionKeyword(L"Srv_Gloss")->GetConstraintList().size(), 1u);
    EXPECT_TRUE(profile->GetOptionByOptionKeyword(L"Srv_Matte")->GetConstraintList().empty());
}

TEST_F(OptionControl, AllRealOptionsForbiddenByAnotherOption)
{
    QnOptionControl* staple = AddOptions(L"*Staple", {L"None", L"False", L"Corner", L"Dual"});
    QnOptionControl* media = AddOptions(L"*MediaType", {L"Plain", L"Film"});
    QnOption* film = media->GetOptionByOptionKeyword(L"Film");
    // Makes Film forbid the control's options except None and False, so stapling can still be
    // turned off with Film loaded.
    staple->AddAllOptionConstraints(media, film);
    for (const auto& option : staple->GetOptions()) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(option->GetKey())));
        const bool real = !option->IsNoneOrFalse();
        EXPECT_EQ(option->IsOptionConstrainedByOption(film), real);
    }
}

TEST_F(OptionControl, SetOptionOrderNeverLosesAnOption)
{
    QnOptionControl* media = AddOptions(L"*MediaType", {L"A", L"B", L"C", L"D"});
    const QnOption* c = media->GetOptionByOptionKeyword(L"C");
    const QnOption* a = media->GetOptionByOptionKeyword(L"A");
    // Never added to the control, so ordering must skip it and not take it into the list.
    QnOption stranger(L"X", L"X");
    // Options named here come first, in the given order, and a repeat counts once. Those left out
    // follow in their former order, so B and D come after C and A.
    media->SetOptionOrder({c, &stranger, a, c});
    std::vector<CStdStr<wchar_t>> keys;
    media->GetOptionKeys(keys);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"C", L"A", L"B", L"D"}));
}

} // namespace

// The option in hand stands for the one its key finds: the first with that key, also after
// options with the same key came or went once the key index was built.
TEST_F(OptionControl, KeyedOptionIsTheOneItsKeyFinds)
{
    QnOptionControl* tray = AddOptions(L"*InputSlot", {});
    tray->CreateOptions({KeyValue(L"Upper", L"Upper"), KeyValue(L"Lower", L"Lower")});
    // Goes over the whole list and compares pointers, so an option with a repeated key must give
    // the first option with that key, not itself.
    const auto expectKeyLookups = [tray](const char* what) {
        SCOPED_TRACE(what);
        for (const auto& option : tray->GetOptions()) {
            SCOPED_TRACE(testing::PrintToString(option->GetKey()));
            EXPECT_EQ(tray->GetKeyedOption(option.get()),
                      tray->GetOptionByOptionKeyword(option->GetKey()));
        }
    };
    // Looking up the keys before the first change matters, because the changes that follow then
    // have to update an index already in use.
    expectKeyLookups("keys of their own");
    tray->AddOption(KeyValue(L"Upper", L"Second upper"), /*atFront=*/false);
    expectKeyLookups("a repeated key added last");
    // The list is now Front lower, Upper, Lower, Second upper, so the key Lower has to move to the
    // new front option.
    tray->AddOption(KeyValue(L"Lower", L"Front lower"), /*atFront=*/true);
    expectKeyLookups("a repeated key added in front");
    tray->DeleteOption(0, /*removeConstraints=*/true);
    expectKeyLookups("the front one deleted");
    // After the front option went, position 2 is Second upper. Deleting it must leave the key
    // Upper pointing at the first option.
    tray->DeleteOption(2, /*removeConstraints=*/true);
    expectKeyLookups("the repeated key deleted");
    EXPECT_EQ(tray->GetKeyedOption(nullptr), nullptr);
}
