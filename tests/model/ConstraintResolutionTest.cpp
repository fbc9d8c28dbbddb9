// What the conflict dialog is told when a setting is refused: the conflicting settings, the
// proposed changes and whether they may be applied without asking. The search is kept as it was
// designed, odd corners included; the tests below name those corners.

#include "ModelFixture.h"

#include "MixedMediaFeatureFixture.h"
#include "QnConstraint.h"

namespace {

struct Resolution
{
    Pairs conflicts;
    Pairs changes;
    bool autoSolve = false;
};

// Refuses the value and asks for the resolution.
Resolution Resolve(QnControlInfo& model, const std::wstring& keyword, const std::wstring& value)
{
    EXPECT_EQ(model.SetControlSetting(keyword, value), kModelResultConstrained);
    Resolution resolution;
    resolution.autoSolve = model.GetConstraintInfo(resolution.conflicts, resolution.changes);
    return resolution;
}

// Four pick-one controls A to D and one selected job that has a1, b1, c1 and d1.
class ConstraintResolution : public ModelFixture
{
protected:
    ConstraintResolution()
    {
        AddOptions(L"*A", {L"a1", L"a2"});
        AddOptions(L"*B", {L"b1", L"b2", L"b3"});
        AddOptions(L"*C", {L"c1", L"c2", L"c3"});
        AddOptions(L"*D", {L"d1", L"d2"});
        CreateSelectedJobs(1);
        for (const wchar_t* keyword : {L"*A", L"*B", L"*C", L"*D"}) {
            CStdStr<wchar_t> first;
            model->GetControlOptionByIndex(keyword, 0, first);
            Set(keyword, first);
        }
    }

    void Set(const std::wstring& keyword, const std::wstring& value)
    {
        ASSERT_EQ(model->SetControlSetting(keyword, value), kModelResultOk);
    }

    Resolution Resolve(const std::wstring& keyword, const std::wstring& value)
    {
        return ::Resolve(*model, keyword, value);
    }
};

TEST_F(ConstraintResolution, OneSettingInTheWayMovesToItsFirstFreeOption)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}}));
    EXPECT_TRUE(r.autoSolve);                        // the cause allows it
    EXPECT_EQ(CurrentSetting(*model, L"*B"), L"b1"); // only proposed
}

TEST_F(ConstraintResolution, AutoSolveNeedsEveryConstraintMetToAllowIt)
{
    Line({L"*C", L"c1"}, {L"*A", L"a2"}); // the cause: it allows
    QnOptionControl* a = model->FindOptionControl(L"*A");
    QnOptionControl* b = model->FindOptionControl(L"*B");
    auto* strict = new QnConstraint(b, b->GetOptionByOptionKeyword(L"b1"), /*enabled=*/true,
                                    /*autoSolveAllowed=*/false, /*ownedByRecord=*/false);
    ASSERT_TRUE(strict->AddConstraintTo(a, a->GetOptionByOptionKeyword(L"a2")));
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*C", L"c1"}, {L"*B", L"b1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*C", L"c1"}, {L"*C", L"c2"}, {L"*B", L"b1"}, {L"*B", L"b2"}}));
    EXPECT_FALSE(r.autoSolve);
}

TEST_F(ConstraintResolution, AConflictWithinOneControlProposesNothing)
{
    Line({L"*A", L"a1"}, {L"*A", L"a2"});
    model->SetControlConstraintEnabled(L"*B", false);
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}}));
    EXPECT_TRUE(r.changes.empty());
    EXPECT_FALSE(r.autoSolve);
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*A"));
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*B"));
}

TEST_F(ConstraintResolution, ARecordWithoutConstraintNamesItsCauseAlone)
{
    model->SetConstraintInfo(KeyValue(L"*B", L"b1"), KeyValue(L"*A", L"a2"));
    Resolution r;
    r.autoSolve = model->GetConstraintInfo(r.conflicts, r.changes);
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}}));
    EXPECT_TRUE(r.autoSolve);

    model->DeleteConstraints();
    EXPECT_FALSE(model->GetConstraintInfo(r.conflicts, r.changes));
}

TEST_F(ConstraintResolution, CandidatesAreFreeThenForbiddenThenInstallable)
{
    // B's options, after b1 in force: b2 held back by an installed accessory, b3 forbidden by
    // D's setting, and the free "free", last in the control.
    model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L""), false);
    AddOptions(L"*Unit", {L"False", L"True"}, L"QnPPInstallableOptions");
    model->FindOptionControl(L"*B")->AddOption(KeyValue(L"free", L"free"), false);
    model->SetControlCurrentSetting(L"*Unit", L"False"); // stands for the job's setting
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*Unit", L"False"}, {L"*B", L"b2"});
    Line({L"*D", L"d1"}, {L"*B", L"b3"});
    struct Case
    {
        const char* what;
        Pairs forbiddenByTheChange; // B's options that A = a2 forbids
        Pairs changes;
    };
    const Case cases[] = {
        {"free first", {}, {{L"*B", L"b1"}, {L"*B", L"free"}}},
        {"then forbidden; its cause joins",
         {{L"*B", L"free"}},
         {{L"*B", L"b1"}, {L"*B", L"b3"}, {L"*D", L"d1"}, {L"*D", L"d2"}}},
        {"installable last",
         {{L"*B", L"free"}, {L"*B", L"b3"}},
         {{L"*B", L"b1"}, {L"*B", L"b2"}, {L"*Unit", L"False"}, {L"*Unit", L"True"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const KeyValue& forbidden : c.forbiddenByTheChange)
            model->AddConstraint(KeyValue(L"*A", L"a2"), forbidden, false, false);
        const Resolution r = Resolve(L"*A", L"a2");
        EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}})); // the initial list
        EXPECT_EQ(r.changes, c.changes);
    }
}

TEST_F(ConstraintResolution, ANotEnabledOptionIsProposedInTheSecondPass)
{
    // B and C both stand in the way; c2 forbids b3, so the first pass, which skips the
    // disabled b2, finds no pair of B and C options.
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*C", L"c1"}, {L"*A", L"a2"});
    Line({L"*C", L"c2"}, {L"*B", L"b3"});
    Line({L"*C", L"c3"}, {L"*B", L"b3"});
    model->SetControlOptionEnabled(L"*B", L"b2", false);
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}, {L"*C", L"c1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}, {L"*C", L"c1"}, {L"*C", L"c2"}}));
}

TEST_F(ConstraintResolution, NoCandidateAtAllIsASuccessWithoutChanges)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*A", L"a2"}, {L"*B", L"b2"});
    Line({L"*A", L"a2"}, {L"*B", L"b3"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}}));
    EXPECT_TRUE(r.changes.empty());
    EXPECT_TRUE(r.autoSolve);
}

// A disabled control offers nothing in the first pass, which then has no level that could fail:
// the second pass that would offer its options never runs.
TEST_F(ConstraintResolution, ADisabledControlInTheWayIsNotProposed)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    model->SetControlEnabled(L"*B", false);
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}}));
    EXPECT_TRUE(r.changes.empty());
    EXPECT_TRUE(r.autoSolve);
}

TEST_F(ConstraintResolution, ACandidateThatForbidsAnEarlierProposalIsSkipped)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*C", L"c1"}, {L"*A", L"a2"});
    Line({L"*C", L"c2"}, {L"*B", L"b2"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}, {L"*C", L"c1"}, {L"*C", L"c3"}}));
}

// C in any option forbids b2, so once B proposes b2 no option of C may be proposed.
TEST_F(ConstraintResolution, ACandidateWhoseControlForbidsAnEarlierProposalIsSkipped)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*C", L"c1"}, {L"*A", L"a2"});
    Line({L"*C", L""}, {L"*B", L"b2"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}, {L"*C", L"c1"}}));
    EXPECT_TRUE(r.changes.empty());
}

TEST_F(ConstraintResolution, ALevelThatRanOutStaysExhaustedSoASolutionCanBeMissed)
{
    // B = b3 with C = c2 or c3 would do, but the search tries b2 first, finds every C option
    // forbidding it, steps back and never tries C again: both passes fail, the change list is
    // empty and the auto-solve flag stays as it was. So it goes for every run that steps back:
    // the exhausted level sends it back again until the first level runs out, so the proposal a
    // step back empties never reaches the dialog.
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*C", L"c1"}, {L"*A", L"a2"});
    Line({L"*C", L"c2"}, {L"*B", L"b2"});
    Line({L"*C", L"c3"}, {L"*B", L"b2"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}, {L"*C", L"c1"}}));
    EXPECT_TRUE(r.changes.empty());
    EXPECT_TRUE(r.autoSolve);
}

TEST_F(ConstraintResolution, AThirdControlInTheWayJoinsAndEverySwitchIsPutBack)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*D", L"d1"}, {L"*B", L"b2"});
    Line({L"*D", L"d1"}, {L"*B", L"b3"});
    model->SetControlConstraintEnabled(L"*C", false);
    EXPECT_EQ(model->SetControlSetting(L"*A", L"a2"), kModelResultConstrained);
    model->SetControlConstraintEnabled(L"*A", false); // imposes nothing here; stays off
    Resolution r;
    r.autoSolve = model->GetConstraintInfo(r.conflicts, r.changes);
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}, {L"*D", L"d1"}, {L"*D", L"d2"}}));
    for (const wchar_t* keyword : {L"*B", L"*D"})
        EXPECT_TRUE(model->GetControlConstraintEnabled(keyword));
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*A"));
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*C"));
}

// a1, in force, forbids a2 too, after b1: the attempted control itself stands in the way, so its
// switch is turned off twice, and it must come back on all the same.
TEST_F(ConstraintResolution, TheAttemptedControlInTheWayGetsItsSwitchBack)
{
    Line({L"*B", L"b1"}, {L"*A", L"a2"});
    Line({L"*A", L"a1"}, {L"*A", L"a2"});
    const Resolution r = Resolve(L"*A", L"a2");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*A", L"a2"}, {L"*B", L"b1"}, {L"*A", L"a1"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*B", L"b1"}, {L"*B", L"b2"}, {L"*A", L"a1"}, {L"*A", L"a2"}}));
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*A"));
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*B"));
}

// Twelve controls K0 to K11 of options x0 to x2, all at x0. K1 to K4 at x0 each forbid K0 = x1,
// the attempted change; K(i+1) = x0 forbids every other option of Ki, so each proposal draws the
// next control in; K(i+1) = xj forbids Ki = xj. The search runs the whole chain, and the lists
// keep the order the constraints and the joining controls came in.
class LongChainResolution : public ModelFixture
{
protected:
    static constexpr int Controls = 12;

    LongChainResolution()
    {
        for (int control = 0; control < Controls; ++control)
            AddOptions(Keyword(control), {L"x0", L"x1", L"x2"});
        for (int control = 1; control <= 4; ++control)
            Line({Keyword(control), L"x0"}, {Keyword(0), L"x1"});
        for (int control = 1; control + 1 < Controls; ++control) {
            for (const wchar_t* key : {L"x1", L"x2"}) {
                Line({Keyword(control + 1), L"x0"}, {Keyword(control), key});
                Line({Keyword(control + 1), key}, {Keyword(control), key});
            }
        }
        CreateSelectedJobs(2);
        for (int control = 0; control < Controls; ++control)
            EXPECT_EQ(model->SetControlSetting(Keyword(control), L"x0"), kModelResultOk);
    }

    static std::wstring Keyword(int control) { return L"*K" + std::to_wstring(control); }
};

TEST_F(LongChainResolution, ListsEveryControlInTheOrderItJoined)
{
    const Resolution r = Resolve(*model, Keyword(0), L"x1");
    EXPECT_EQ(
        r.conflicts,
        (Pairs{
            {L"*K0", L"x1"}, {L"*K1", L"x0"}, {L"*K2", L"x0"}, {L"*K3", L"x0"}, {L"*K4", L"x0"}}));
    // Each control's first option its successor's proposal leaves free, K1 to K11 in turn.
    EXPECT_EQ(r.changes,
              (Pairs{{L"*K1", L"x0"},  {L"*K1", L"x1"}, {L"*K2", L"x0"},  {L"*K2", L"x2"},
                     {L"*K3", L"x0"},  {L"*K3", L"x1"}, {L"*K4", L"x0"},  {L"*K4", L"x2"},
                     {L"*K5", L"x0"},  {L"*K5", L"x1"}, {L"*K6", L"x0"},  {L"*K6", L"x2"},
                     {L"*K7", L"x0"},  {L"*K7", L"x1"}, {L"*K8", L"x0"},  {L"*K8", L"x2"},
                     {L"*K9", L"x0"},  {L"*K9", L"x1"}, {L"*K10", L"x0"}, {L"*K10", L"x2"},
                     {L"*K11", L"x0"}, {L"*K11", L"x1"}}));
    EXPECT_TRUE(r.autoSolve);
    for (int control = 0; control < Controls; ++control)
        EXPECT_TRUE(model->GetControlConstraintEnabled(Keyword(control)));
}

class MixedMediaResolution : public MixedMediaFeatureFixture
{
};

// Tray 2 forbids glossy paper; the selected job's mixed media print page 2 from tray 2.
TEST_F(MixedMediaResolution, MixedMediaAloneInTheWayProposesSwitchingItOff)
{
    QnMixedMediaInfo& feature = MakeFeature();
    CreateSelectedJobs(1);
    feature.GetSettings().CreateJob();
    Line({L"*InputSlot", L"Tray2"}, {L"*MediaType", L"Glossy"});
    ASSERT_EQ(feature.GetSettings().AddSettingToData(MMSettingPageRange,
                                                     {{L"*InputSlot", L"Tray2"}}, L"2", false, 0),
              kModelResultOk);
    ASSERT_EQ(model->SetControlSetting(L"*QnMMInUse", L"True"), kModelResultOk);
    const Resolution r = Resolve(*model, L"*MediaType", L"Glossy");
    EXPECT_EQ(r.conflicts, (Pairs{{L"*MediaType", L"Glossy"}, {L"*QnMMInUse", L"True"}}));
    EXPECT_EQ(r.changes, (Pairs{{L"*QnMMInUse", L"True"}, {L"*QnMMInUse", L"False"}}));
    EXPECT_TRUE(r.autoSolve);
}

} // namespace
