// The model's built-in constraint rules and the small queries that go with them.

#include "ModelFixture.h"

#include "MixedMediaFeatureFixture.h"
#include "QnConstraint.h"
#include "QnUnknownSetting.h"

namespace {

// Checks the constraint rules of a printer model. Each test builds controls and options by hand,
// adds hand-written constraints where a rule has to find some, calls a rule builder, and then
// reads constraint lists, pair queries or setting results back from the model. The controls have
// to exist before the builder runs, because it works on what the model holds at that moment. The
// helpers here and the derived fixtures share the one model of the base fixture; loops that need a
// fresh start replace it, or use a local one, so that no rule from one case reaches the next.
class ConstraintRules : public ModelFixture
{
protected:
    // Whether the constrained option holds a constraint naming the constraining option (or its
    // whole control).
    bool Ties(const KeyValue& constrained, const KeyValue& constraining)
    {
        // Starts as false, so a query that fails without writing a result reads as "not tied"
        // besides recording a test failure.
        bool result = false;
        EXPECT_EQ(model->IsControlOptionConstrainedByOption(constrained, constraining, result),
                  kModelResultOk);
        return result;
    }

    // Gives a reference to a constraint list rather than a snapshot, so fetch it again after a
    // call that may rebuild constraints or replace options. The lookups are chained without null
    // checks: both the control and the option must exist.
    const std::vector<QnConstraint*>& ConstraintsOf(const std::wstring& keyword,
                                                    const std::wstring& key)
    {
        return model->FindOptionControl(keyword)
            ->GetOptionByOptionKeyword(key)
            ->GetConstraintList();
    }

    // Names the constraining side of the option's constraints as keyword and option pairs. Callers
    // compare the whole list, so the order in which constraints were added counts as well as their
    // content.
    Pairs ConstrainingPairs(const std::wstring& keyword, const std::wstring& key)
    {
        Pairs pairs;
        EXPECT_EQ(model->GetControlOptionConstrainingControls(KeyValue(keyword, key), pairs),
                  kModelResultOk);
        return pairs;
    }
};

TEST_F(ConstraintRules, APrinterLackingAnOptionInForceCannotBePreferred)
{
    // The options after "None" stand for printers 1 to 3. "None" prefers no printer, so it must
    // end up without constraints.
    AddOptions(L"*QnVVPreference", {L"None", L"P1", L"P2", L"P3"});
    AddOptions(L"*Staple", {L"None", L"Left", L"Right"}, L"FPJobInfo");
    AddOptions(L"*Fold", {L"None", L"Half"}, L"FPLayout");
    AddOptions(L"*QnPCInUse", {L"False", L"True"});
    // Bit 0 is printer 1, bit 1 printer 2 and bit 2 printer 3. 0x5 is binary 101, so only printer
    // 2 lacks "Right"; 0x4 is 100, so printers 1 and 2 lack "Half". P1 is therefore tied to "Half"
    // alone, P2 to both options, and P3 to neither.
    model->SetControlOptionAvailableBits(KeyValue(L"*Staple", L"Right"), 0x5); // printers 1, 3
    model->SetControlOptionAvailableBits(KeyValue(L"*Fold", L"Half"), 0x4);    // printer 3
    // With no bit set, no printer has this option. It would turn up under P1, P2 and P3 if its
    // control were not left out, so the exact lists below also prove that exclusion.
    model->SetControlOptionAvailableBits(KeyValue(L"*QnPCInUse", L"True"), 0);
    EXPECT_EQ(model->HandleRelayConstraints(), kModelResultOk);

    EXPECT_TRUE(ConstraintsOf(L"*QnVVPreference", L"None").empty());
    EXPECT_EQ(ConstrainingPairs(L"*QnVVPreference", L"P1"), (Pairs{{L"*Fold", L"Half"}}));
    // Controls are visited from the last (FPLayout) to the first (FPJobInfo); "*QnPCInUse" never.
    EXPECT_EQ(ConstrainingPairs(L"*QnVVPreference", L"P2"),
              (Pairs{{L"*Fold", L"Half"}, {L"*Staple", L"Right"}}));
    EXPECT_TRUE(ConstraintsOf(L"*QnVVPreference", L"P3").empty());
    // Not auto-solved means that the conflict is reported instead of being settled by changing the
    // other control; the last expectation of this test relies on it.
    EXPECT_FALSE(ConstraintsOf(L"*QnVVPreference", L"P2").front()->IsAutoSolved());

    CreateSelectedJobs(1);
    // The reverse needs no constraint: with printer 2 preferred, its missing option is blocked.
    ASSERT_EQ(model->SetControlSetting(L"*QnVVPreference", L"P2"), kModelResultOk);
    EXPECT_EQ(model->SetControlSetting(L"*Staple", L"Right"), kModelResultBlocked);
    // Printer 3 has every option set up here, so "Right" is accepted under it. Going back to P2
    // while "Right" is in force then meets the relay constraint, and the result is "constrained",
    // not the "blocked" given for an option the preferred printer lacks.
    ASSERT_EQ(model->SetControlSetting(L"*QnVVPreference", L"P3"), kModelResultOk);
    ASSERT_EQ(model->SetControlSetting(L"*Staple", L"Right"), kModelResultOk);
    EXPECT_EQ(model->SetControlSetting(L"*QnVVPreference", L"P2"), kModelResultConstrained);
}

// "Left" is available on no printer, so it is a candidate for a relay constraint; with no
// "*QnVVPreference" to tie it to, the call reports failure and leaves the option's list empty.
TEST_F(ConstraintRules, RelayConstraintsNeedAPreferredPrinterControl)
{
    AddOptions(L"*Staple", {L"None", L"Left"});
    model->SetControlOptionAvailableBits(KeyValue(L"*Staple", L"Left"), 0);
    EXPECT_EQ(model->HandleRelayConstraints(), kModelResultFailed);
    EXPECT_TRUE(ConstraintsOf(L"*Staple", L"Left").empty());
}

TEST_F(ConstraintRules, HalftoneScreensAreDisabledWhileTheCustomScreenIsOff)
{
    struct Case
    {
        const char* what;
        std::vector<const wchar_t*> screens; // value controls the device has
        Pairs updates;                       // of "*QnHTScreenCustom"
    };
    // The switch's update list pairs each screen present with the unknown setting. A screen the
    // device lacks must not be listed, which is what the "frequency only" case checks.
    const std::wstring unknown = GetUnknownSetting();
    const Case cases[] = {
        {"both",
         {L"*QnHTScreenAngle", L"*QnHTScreenFreq"},
         {{L"*QnHTScreenAngle", unknown}, {L"*QnHTScreenFreq", unknown}}},
        {"frequency only", {L"*QnHTScreenFreq"}, {{L"*QnHTScreenFreq", unknown}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The replacement model does not carry over the fixture's groups, so the group is created
        // before any control is added to it.
        model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                LanguageDefault);
        model->CreateGroup(KeyValue(L"FPLayout", L""), false);
        AddOptions(L"*QnHTScreenCustom", {L"False", L"True"}, L"FPLayout");
        for (const wchar_t* screen : c.screens)
            AddRange(screen, 0, 360);
        // Has to follow the creation of both the switch and the screens, since it links the
        // controls it finds.
        model->InitRangeConstraints();
        EXPECT_EQ(model->FindSettingControl(L"*QnHTScreenCustom")->GetUpdateKeyValues(), c.updates);
        for (const wchar_t* value : {L"False", L"True"}) {
            // No job exists in this test: the current setting of the switch alone decides whether
            // the screen is enabled. The last screen of the case is the one asked about, which is
            // the frequency in both cases.
            model->SetControlCurrentSetting(L"*QnHTScreenCustom", value);
            bool enabled = false;
            model->GetControlEnabled(c.screens.back(), enabled);
            EXPECT_EQ(enabled, value[0] == L'T');
        }
    }
}

// Screens are decimal ranges; one with step 0 keeps it, and nothing on the way of a setting
// through the constraint checks divides or loops by it.
TEST_F(ConstraintRules, ADecimalScreenWithStepZeroIsSetThroughTheChecks)
{
    AddOptions(L"*QnHTScreenCustom", {L"False", L"True"});
    // The cast is unchecked. It holds because a float range is created as a value control; another
    // UI type here could make the calls below undefined.
    auto* angle = static_cast<QnValueControl*>(model->CreateControl(
        L"FPLayout", UITypeFloatRange, L"", KeyValue(L"*QnHTScreenAngle", L"Angle"), false));
    // With precision 2 the integers count hundredths: the maximum 36000 is 360.00, and the setting
    // "1250" used below is 12.50.
    angle->SetPrecision(2);
    angle->SetMinimum(0);
    angle->SetMaximum(36000);
    // Step 0 is the point of the test: a division or remainder by the step, or a loop advancing by
    // it, would crash or hang in SetControlSetting.
    angle->SetStep(0);
    model->InitRangeConstraints();
    CreateSelectedJobs(2);
    EXPECT_EQ(model->SetControlSetting(L"*QnHTScreenAngle", L"1250"), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 1, L"*QnHTScreenAngle"), L"1250");
    EXPECT_EQ(angle->GetStep(), 0);
}

TEST_F(ConstraintRules, HalftoneScreensWithoutTheirSwitchStayEnabled)
{
    AddRange(L"*QnHTScreenAngle", 0, 360);
    model->InitRangeConstraints();
    // Disabling conditions refer to the switch. Without "*QnHTScreenCustom" there is nothing to
    // refer to, so the screen must get none, or it could stay disabled with no control to turn it
    // on.
    EXPECT_TRUE(model->FindSettingControl(L"*QnHTScreenAngle")->GetDisablingConditions().empty());
}

TEST_F(ConstraintRules, BookletMaker31HasASimplexBoxForbiddenWhereDuplexOffIs)
{
    AddOptions(L"*QnDuplex", {L"False", L"True"});
    AddOptions(L"*Staple", {L"None", L"Saddle"});
    model->CreateGroup(KeyValue(L"FPBookletMaker", L"Booklet"), false);
    // The first pair of a Line is the constraining option and the second the constrained one. Here
    // the saddle staple forbids duplex off, and that is the constraint the simplex box has to pick
    // up.
    Line({L"*Staple", L"Saddle"}, {L"*QnDuplex", L"False"});
    // The version and the duplex constraint must be in place before InitControls, which creates
    // the box and gives it its constraints.
    model->SetQnSpecialOption(L"*QnBookPBVer", L"3.1");
    model->InitControls(ScopeJobManagement);

    std::vector<CStdStr<wchar_t>> keys;
    EXPECT_EQ(model->GetControlOptionKeys(L"*DummySimplexKey", keys), kModelResultOk);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{L"OFF", L"ON"}));
    EXPECT_EQ(model->GetControlUIType(L"*DummySimplexKey"), UITypeBoolean);
    EXPECT_EQ(model->GetAddedControls(), (Pairs{{L"*DummySimplexKey", L"Simplex"}}));
    // The lists hold pointers, so equality means the very same constraint objects in the same
    // order, not merely similar ones. "ON" of the simplex box corresponds to duplex "False", hence
    // it is forbidden wherever that is; "OFF" carries no restriction.
    EXPECT_EQ(ConstraintsOf(L"*DummySimplexKey", L"ON"), ConstraintsOf(L"*QnDuplex", L"False"));
    EXPECT_TRUE(ConstraintsOf(L"*DummySimplexKey", L"OFF").empty());
}

TEST_F(ConstraintRules, OtherBookletMakersHaveNoSimplexBox)
{
    AddOptions(L"*QnDuplex", {L"False", L"True"});
    // Version 3.0 differs from the 3.1 of the test before; neither the control nor an entry in the
    // list of added controls may appear.
    model->SetQnSpecialOption(L"*QnBookPBVer", L"3.0");
    model->InitControls(ScopeJobManagement);
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*DummySimplexKey"), nullptr);
    EXPECT_TRUE(model->GetAddedControls().empty());
}

TEST_F(ConstraintRules, NUpAndScaleToFitOffForbidEachOther)
{
    struct Case
    {
        const char* what;
        std::vector<const wchar_t*> scaleControls; // the first is the one used
        std::vector<const wchar_t*> scaleOptions;
        const wchar_t* constraining; // scale option expected to forbid 2UP
    };
    // The first case offers both scale controls and expects the first to win. The last has no
    // "False" option, so the rule falls back to a constraint on the whole control, and "On" counts
    // as tied although no constraint names it in particular.
    const Case cases[] = {
        {"auto scaling before fit to print",
         {L"*QnAutoScaling", L"*QnFitToPrint"},
         {L"False", L"True"},
         L"False"},
        {"fit to print", {L"*QnFitToPrint"}, {L"False", L"True"}, L"False"},
        {"no False: the whole control", {L"*QnAutoScaling"}, {L"Off", L"On"}, L"On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                LanguageDefault);
        model->CreateGroup(KeyValue(L"FPMedia", L""), false);
        AddOptions(L"*QnNUpOption", {L"1UP", L"2UP", L"4UP"});
        for (const wchar_t* keyword : c.scaleControls) {
            AddOptions(keyword, {});
            for (const wchar_t* option : c.scaleOptions)
                model->FindOptionControl(keyword)->AddOption(KeyValue(option, option), false);
        }
        // Chooses the scale control as well as adding the constraints, so GetScaleToFitKey is read
        // only afterwards.
        model->CreateNupScaleFitConstraints();
        const std::wstring scale = c.scaleControls.front();
        EXPECT_EQ(model->GetScaleToFitKey(), scale);
        EXPECT_TRUE(Ties(KeyValue(L"*QnNUpOption", L"2UP"), KeyValue(scale, c.constraining)));
        EXPECT_TRUE(Ties(KeyValue(L"*QnNUpOption", L"4UP"), KeyValue(scale, c.constraining)));
        // The reverse direction is checked separately because a constraint is stored with the
        // option it constrains; one direction does not imply the other.
        EXPECT_TRUE(Ties(KeyValue(scale, c.constraining), KeyValue(L"*QnNUpOption", L"2UP")));
        // One page per sheet needs no scaling, so "1UP" must stay free whatever the scale control
        // says.
        EXPECT_TRUE(ConstraintsOf(L"*QnNUpOption", L"1UP").empty());
        EXPECT_TRUE(model->IsAutoSolvedConstraint(KeyValue(L"*QnNUpOption", L"2UP"),
                                                  KeyValue(scale, c.constraining)));
        if (c.scaleControls.size() > 1) {
            // The scale control that was passed over must stay untouched; otherwise two controls
            // would compete to resolve the same n-up conflict.
            EXPECT_TRUE(ConstraintsOf(c.scaleControls[1], L"False").empty());
        }
    }
}

TEST_F(ConstraintRules, BookletDuplexConstraintsBecomeAutoSolved)
{
    AddOptions(L"*QnDuplex", {L"False", L"True"});
    AddOptions(L"*Staple", {L"None", L"Corner"});
    AddOptions(L"*QnRIPBooklet", {L"None", L"Saddle"});
    Line({L"*QnDuplex", L"False"}, {L"*QnRIPBooklet", L"Saddle"});
    // An empty option key names the whole control, so a corner staple forbids every booklet
    // option. It serves as the counterexample: it constrains the same control as the duplex line
    // but must not become auto-solved.
    Line({L"*Staple", L"Corner"}, {L"*QnRIPBooklet", L""});
    model->SetBMDuplexConstraintAutoSolve();
    // The constrained option comes first and the constraining one second, the opposite of the
    // order in Line.
    EXPECT_TRUE(model->IsAutoSolvedConstraint(KeyValue(L"*QnRIPBooklet", L"Saddle"),
                                              KeyValue(L"*QnDuplex", L"False")));
    EXPECT_FALSE(model->IsAutoSolvedConstraint(KeyValue(L"*QnRIPBooklet", L"Saddle"),
                                               KeyValue(L"*Staple", L"Corner")));
}

// Input trays, output bins, the cover tray and an installed accessory: Tray1 needs the
// high-capacity unit, Outbin12 the perfect binder; Tray1 is also forbidden by Letter paper.
class BookletCoverTrays : public ConstraintRules
{
protected:
    // Runs after the base fixture has made the model, so it only adds to it. The accessories go
    // into the installable options group, which is what sets their constraints apart from the one
    // by paper size when the rule copies.
    BookletCoverTrays()
    {
        model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L""), false);
        AddOptions(L"*HCUnit", {L"False", L"True"}, L"QnPPInstallableOptions");
        AddOptions(L"*Binder", {L"False", L"True"}, L"QnPPInstallableOptions");
        AddOptions(L"*PageSize", {L"Letter", L"A4"});
        AddOptions(L"*InputSlot", {L"Tray1", L"Tray2"});
        AddOptions(L"*QnOutputBin", {L"Outbin1", L"Outbin12"});
        // "Tray1" has a namesake among the input trays, and "PBTray" takes its constraints from
        // "Outbin12" of the output bin. "Tray3" matches neither and keeps just the constraint
        // given to it below.
        AddOptions(L"*QnBookCoverTray", {L"Tray1", L"PBTray", L"Tray3"});
        Line({L"*HCUnit", L"False"}, {L"*InputSlot", L"Tray1"});
        Line({L"*PageSize", L"Letter"}, {L"*InputSlot", L"Tray1"});
        Line({L"*Binder", L"False"}, {L"*QnOutputBin", L"Outbin12"});
        // This line and the next tie the cover tray and the page size once in each direction, so
        // that the test can see both being switched off.
        Line({L"*PageSize", L"A4"}, {L"*QnBookCoverTray", L"Tray3"});
        Line({L"*QnBookCoverTray", L"Tray3"}, {L"*PageSize", L"Letter"});
    }
};

TEST_F(BookletCoverTrays, ACoverTrayInheritsTheAccessoryConstraintsOfItsNamesake)
{
    model->CreateBookletCoverTrayConstraints();
    // The input tray has two constraints, but only the accessory's is inherited: the one from
    // "Letter" is absent from this exact list.
    EXPECT_EQ(ConstrainingPairs(L"*QnBookCoverTray", L"Tray1"), (Pairs{{L"*HCUnit", L"False"}}));
    EXPECT_EQ(ConstrainingPairs(L"*QnBookCoverTray", L"PBTray"), (Pairs{{L"*Binder", L"False"}}));
    const QnConstraint* copy = ConstraintsOf(L"*QnBookCoverTray", L"Tray1").front();
    EXPECT_NE(copy, ConstraintsOf(L"*InputSlot", L"Tray1").front()); // a copy, not shared
    // A use count of 1 means that the cover tray option is the copy's only holder, so changing or
    // releasing it cannot affect the input tray.
    EXPECT_EQ(copy->GetUseCount(), 1);
    // Cover tray and page size no longer constrain each other, in either direction.
    EXPECT_FALSE(ConstraintsOf(L"*QnBookCoverTray", L"Tray3").back()->GetEnabledFlag());
    EXPECT_FALSE(ConstraintsOf(L"*PageSize", L"Letter").front()->GetEnabledFlag());
    // This is also a page size constraint, but on the input tray. It has to stay enabled, since
    // the rule turns off only those between page size and cover tray.
    EXPECT_TRUE(ConstraintsOf(L"*InputSlot", L"Tray1").back()->GetEnabledFlag());
}

TEST_F(BookletCoverTrays, WithoutTheOutputBinOnlyTheInputTraysAreCopied)
{
    // The bin is removed before the rule runs. The rule must cope with its absence and still do
    // the input tray half, leaving "PBTray" without a source and so without constraints.
    model->RemoveControl(L"*QnOutputBin");
    model->CreateBookletCoverTrayConstraints();
    EXPECT_EQ(ConstrainingPairs(L"*QnBookCoverTray", L"Tray1"), (Pairs{{L"*HCUnit", L"False"}}));
    EXPECT_TRUE(ConstraintsOf(L"*QnBookCoverTray", L"PBTray").empty());
}

TEST_F(ConstraintRules, CoverInputTypesAreTiedToTraysCoversAndTwoUpBooklets)
{
    AddOptions(L"*QnBookCoverInType", {L"PrePrinted", L"MultiPageNoSpine", L"Printed", L"Blank"});
    AddOptions(L"*QnBookCoverTray",
               {L"Tray1", L"PostFuserTray1", L"XPostFuserTray", L"PBTray", L"Interposer"});
    AddOptions(L"*QnBookFrCover", {L"None", L"Side1"});
    AddOptions(L"*QnBookBkCover", {L"None", L"Side2"});
    AddOptions(L"*QnRIPBooklet", {L"None", L"SaddleTwoUp", L"Perfect"});
    // Disabled before the rule runs, so the rule passes it over; the "Blank" row below would
    // otherwise be tied to "PBTray" just as "Printed" is.
    model->SetControlOptionEnabled(L"*QnBookCoverInType", L"Blank", false);
    // Already tied one way: the rule adds nothing for this pair.
    model->AddConstraint(KeyValue(L"*QnBookCoverTray", L"Interposer"),
                         KeyValue(L"*QnBookCoverInType", L"Printed"), false, false);
    model->CreateBookletCoverInTypeConstraints();

    struct Case
    {
        const wchar_t* inputType;
        KeyValue other;
        bool tied;
    };
    // Rows that expect no tie set the limits of the rule: a two-up booklet is tied to "Printed"
    // but not to the other two input types, a perfect-bound one is not tied to "Printed", and
    // neither is a front cover of "None".
    const Case cases[] = {
        {L"PrePrinted", {L"*QnBookCoverTray", L"PostFuserTray1"}, false},
        {L"MultiPageNoSpine", {L"*QnBookCoverTray", L"PostFuserTray1"}, true},
        {L"Printed", {L"*QnBookCoverTray", L"PBTray"}, true},
        {L"Printed", {L"*QnBookCoverTray", L"XPostFuserTray"}, false}, // an ordinary tray
        {L"Printed", {L"*QnBookCoverTray", L"Tray1"}, false},
        {L"Blank", {L"*QnBookCoverTray", L"PBTray"}, false}, // not enabled
        {L"PrePrinted", {L"*QnBookFrCover", L"Side1"}, true},
        {L"Printed", {L"*QnBookBkCover", L"Side2"}, true},
        {L"MultiPageNoSpine", {L"*QnBookFrCover", L"Side1"}, false},
        {L"Printed", {L"*QnBookFrCover", L"None"}, false},
        {L"Printed", {L"*QnRIPBooklet", L"SaddleTwoUp"}, true},
        {L"PrePrinted", {L"*QnRIPBooklet", L"SaddleTwoUp"}, false},
        {L"MultiPageNoSpine", {L"*QnRIPBooklet", L"SaddleTwoUp"}, false},
        {L"Printed", {L"*QnRIPBooklet", L"Perfect"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.inputType)) + " / " +
                     testing::PrintToString(std::wstring(c.other.value)));
        const KeyValue inputType(L"*QnBookCoverInType", c.inputType);
        // Both directions must agree for each row, since the rule adds its constraints in pairs.
        EXPECT_EQ(Ties(inputType, c.other), c.tied);
        EXPECT_EQ(Ties(c.other, inputType), c.tied);
    }
    EXPECT_TRUE(Ties(KeyValue(L"*QnBookCoverInType", L"Printed"),
                     KeyValue(L"*QnBookCoverTray", L"Interposer")));
    // The pair was tied by hand in one direction only. Had the rule handled it, the reverse would
    // exist too, so its absence proves that an existing tie makes the rule skip the pair.
    EXPECT_FALSE(Ties(KeyValue(L"*QnBookCoverTray", L"Interposer"),
                      KeyValue(L"*QnBookCoverInType", L"Printed")));
}

// Page sizes and print sizes: Film forbids A4, any staple forbids A4, and an envelope forbids a
// custom print size.
class SameAsPageSize : public ConstraintRules
{
protected:
    // "A4" has one constraint from a single option and one from a whole control, "Letter" has
    // none, and the custom print size has its own. The tests tell by these which option's
    // constraints "SameAsPageSize" has taken over.
    SameAsPageSize()
    {
        AddOptions(L"*PageSize", {L"Letter", L"A4", L"CUSTOMPAGESIZE0"});
        AddOptions(L"*QnPrintSize", {L"SameAsPageSize", L"Letter", L"CustomPrintSize"});
        AddOptions(L"*MediaType", {L"Plain", L"Film", L"Envelope"});
        AddOptions(L"*Staple", {L"None", L"Left", L"Right"});
        Line({L"*MediaType", L"Film"}, {L"*PageSize", L"A4"});
        Line({L"*Staple", L""}, {L"*PageSize", L"A4"});
        Line({L"*MediaType", L"Envelope"}, {L"*QnPrintSize", L"CustomPrintSize"});
    }

    Pairs SamePairs() { return ConstrainingPairs(L"*QnPrintSize", L"SameAsPageSize"); }
    // The option under test, used as the constrained side in the queries for the reverse direction
    // as the constraining one.
    const KeyValue same{L"*QnPrintSize", L"SameAsPageSize"};
};

TEST_F(SameAsPageSize, SameAsPageSizeTakesOverThePageSizesConstraintsBothWays)
{
    model->CreateSameAsPageSizeConstraints(L"A4");
    // The whole-control staple constraint is reported option by option, as "Left" and "Right".
    // "None" is missing because it means no staple and so conflicts with nothing.
    EXPECT_EQ(SamePairs(),
              (Pairs{{L"*MediaType", L"Film"}, {L"*Staple", L"Left"}, {L"*Staple", L"Right"}}));
    EXPECT_TRUE(Ties(KeyValue(L"*MediaType", L"Film"), same));
    EXPECT_TRUE(Ties(KeyValue(L"*Staple", L"Right"), same));
    EXPECT_TRUE(ConstraintsOf(L"*Staple", L"None").empty());
    EXPECT_FALSE(Ties(KeyValue(L"*MediaType", L"Plain"), same));
}

TEST_F(SameAsPageSize, EachCallTakesBackWhatTheCallBeforeAdded)
{
    // Repeats the call with the same page size. Without taking back the earlier additions, three
    // rounds would leave nine pairs instead of three, and three constraints on "Film" instead of
    // one.
    for (int session = 0; session < 3; ++session)
        model->CreateSameAsPageSizeConstraints(L"A4");
    EXPECT_EQ(SamePairs().size(), 3u);
    EXPECT_EQ(ConstraintsOf(L"*MediaType", L"Film").size(), 1u);
    // An empty text means that the check found no inconsistent link between constraints and
    // options.
    EXPECT_EQ(model->CheckConstraintLinks(), "");

    model->CreateSameAsPageSizeConstraints(L"Letter"); // Letter forbids nothing
    EXPECT_TRUE(SamePairs().empty());
    // The reverse constraints have to go as well: one left on "Film" would still forbid
    // "SameAsPageSize" after the page size has become "Letter".
    EXPECT_TRUE(ConstraintsOf(L"*MediaType", L"Film").empty());
    model->CreateSameAsPageSizeConstraints(L"A4");
    // An unknown page size still clears what the "A4" call added; it does not leave the last valid
    // state in place.
    model->CreateSameAsPageSizeConstraints(L"Tabloid"); // names no page size
    EXPECT_TRUE(SamePairs().empty());
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST_F(SameAsPageSize, ACustomPageSizeInAnyLetterCaseTakesTheCustomPrintSize)
{
    model->CreateSameAsPageSizeConstraints(L"CUSTOMPAGESIZE0");
    // For a custom page size the source is the "CustomPrintSize" option of the print size control,
    // not the page size option. That is why the envelope shows up here although no line ties it to
    // a page size.
    EXPECT_EQ(SamePairs(), (Pairs{{L"*MediaType", L"Envelope"}}));
}

TEST_F(SameAsPageSize, LentConstraintsSurviveTheirOptionsBeingReplaced)
{
    model->CreateSameAsPageSizeConstraints(L"A4");
    std::vector<QnOptionConstraints> saved;
    // Replaces the staple options while "SameAsPageSize" still uses constraints that name them.
    // "Right" is not among the new ones, so the list shrinks from three pairs to two.
    model->SetControlDynamicOptions(L"*Staple", {{L"None", L"None"}, {L"Left", L"Left"}}, saved);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    // Whole-control constraints stay and name the new options.
    EXPECT_EQ(SamePairs(), (Pairs{{L"*MediaType", L"Film"}, {L"*Staple", L"Left"}}));
    // Removes a control whose option constrains, and is constrained by, "SameAsPageSize". The next
    // rule call then takes back its earlier additions and must not stumble over those that went
    // with the control.
    model->RemoveControl(L"*MediaType");
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    model->CreateSameAsPageSizeConstraints(L"A4");
    EXPECT_EQ(SamePairs(), (Pairs{{L"*Staple", L"Left"}}));
    // One constraint, not two: the reverse tie is renewed on the replaced option rather than added
    // on top of the old.
    EXPECT_EQ(ConstraintsOf(L"*Staple", L"Left").size(), 1u);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

// Tray 2 forbids glossy paper and tray 1 A4; job 0's mixed media use glossy paper, job 1's A4,
// job 2 has none; catalog entry 3 forbids mixed media itself.
class MixedMediaRules : public MixedMediaFeatureFixture
{
protected:
    // Call it once per test, after any check that needs the feature to be absent. The assertions
    // inside return from this helper only, so a failure here is recorded but does not stop the
    // calling test.
    void MakeJobs()
    {
        QnMixedMediaInfo& feature = MakeFeature();
        CreateSelectedJobs(3);
        QnMixedMediaSettings& settings = feature.GetSettings();
        // The mixed media settings keep their own list of jobs, which is filled in step with the
        // three print jobs so that one index means the same job in both.
        for (int job = 0; job < 3; ++job)
            settings.CreateJob();
        Line({L"*InputSlot", L"Tray2"}, {L"*MediaType", L"Glossy"});
        Line({L"*InputSlot", L"Tray1"}, {L"*PageSize", L"A4"});
        Line({L"*QnPCMID", L"3"}, {L"*QnMMInUse", L"True"});
        // The last argument is the job index: glossy paper goes to job 0 and A4 to job 1. Job 2
        // gets no exception pages and so has nothing that could lend a constraint.
        ASSERT_EQ(settings.AddSettingToData(MMSettingPageRange, {{L"*MediaType", L"Glossy"}}, L"2",
                                            false, 0),
                  kModelResultOk);
        ASSERT_EQ(
            settings.AddSettingToData(MMSettingPageRange, {{L"*PageSize", L"A4"}}, L"2", false, 1),
            kModelResultOk);
    }

    Pairs InUsePairs()
    {
        Pairs pairs;
        EXPECT_EQ(
            model->GetControlOptionConstrainingControls(KeyValue(L"*QnMMInUse", L"True"), pairs),
            kModelResultOk);
        return pairs;
    }

    // The in-use option's own constraint, which must survive every lending and restoring.
    const Pairs own{{L"*QnPCMID", L"3"}};
};

TEST_F(MixedMediaRules, MixedMediaGivesBackWhatItLentBeforeLendingAgain)
{
    model->CreateMixedMediaConstraints(0, false); // no feature yet: nothing happens
    MakeJobs();
    model->CreateMixedMediaConstraints(0, false);
    // The option's own constraint comes first and the borrowed one after it. Job 0 uses glossy
    // paper, which tray 2 forbids, so that tray now forbids mixed media as a whole.
    EXPECT_EQ(InUsePairs(), (Pairs{{L"*QnPCMID", L"3"}, {L"*InputSlot", L"Tray2"}}));
    // Moving to job 1 must drop tray 2 again before tray 1 is borrowed from A4; without that the
    // list would grow with each change of job.
    model->CreateMixedMediaConstraints(1, false);
    EXPECT_EQ(InUsePairs(), (Pairs{{L"*QnPCMID", L"3"}, {L"*InputSlot", L"Tray1"}}));
    model->CreateMixedMediaConstraints(2, false);
    EXPECT_EQ(InUsePairs(), own);
    model->CreateMixedMediaConstraints(0, false);
    model->RestoreMixedMediaConstraints();
    EXPECT_EQ(InUsePairs(), own);
    const QnOption* glossy =
        model->FindOptionControl(L"*MediaType")->GetOptionByOptionKeyword(L"Glossy");
    // Back at 1, the constraint is held by "Glossy" alone, so each loan has been released. A
    // higher count would mean that a hold was left behind.
    EXPECT_EQ(glossy->GetConstraintList().front()->GetUseCount(), 1);
}

TEST_F(MixedMediaRules, TheInUseOptionKeepsItsOwnConstraints)
{
    MakeJobs();
    // With nothing lent there is nothing to take back; restoring must not mistake the option's own
    // constraint for a borrowed one.
    model->RestoreMixedMediaConstraints(); // nothing lent yet
    EXPECT_EQ(InUsePairs(), own);
    // A call that lends nothing must also leave the bookkeeping right, which the lending call
    // after it confirms by adding exactly one pair.
    model->CreateMixedMediaConstraints(2, false); // lends nothing
    EXPECT_EQ(InUsePairs(), own);
    model->CreateMixedMediaConstraints(0, false);
    EXPECT_EQ(InUsePairs(), (Pairs{{L"*QnPCMID", L"3"}, {L"*InputSlot", L"Tray2"}}));
}

TEST_F(ConstraintRules, PaperCatalogEntriesAreConstrainedWithoutACatalog)
{
    EXPECT_TRUE(model->IsPaperCatalogItemConstrained(1));
}

TEST_F(ConstraintRules, ConstraintTextColourReadsRedGreenBlue)
{
    struct Case
    {
        const wchar_t* value; // null: no special option
        bool found;
        int32_t colour;
    };
    // Red is the lowest byte, then green, then blue: red + 256 * green + 65536 * blue.
    // "RGB(10,20)" gives 10 + 20 * 256 = 5130 with the missing blue as 0. Of 300 only the low byte
    // is kept, 300 - 256 = 44. Text without usable numbers still counts as found and gives 0,
    // whereas an empty value counts as no option at all.
    const Case cases[] = {
        {L"RGB(255,0,0)", true, 255},
        {L"RGB(0,0,255)", true, 16711680},
        {L"RGB(10,20)", true, 5130},
        {L"RGB(300,1,2)", true, 44 + 256 + 2 * 65536},
        {L"RGB", true, 0},
        {L"(1,2,3)", true, 0}, // the text up to '(' is the numbers themselves
        {L"", false, -1},
        {nullptr, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? testing::PrintToString(std::wstring(c.value)) : "none");
        QnControlInfo device(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
        if (c.value != nullptr)
            device.SetQnSpecialOption(L"*QnConstraintTextRGB", c.value);
        // A value that none of the parsed colours produces, so the cases that find nothing also
        // prove that the output is left unwritten.
        int32_t colour = -1;
        EXPECT_EQ(device.GetConstraintTextColor(colour), c.found);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST_F(ConstraintRules, ValidDuplexKeyIsTheSecondEnabledOption)
{
    struct Case
    {
        std::vector<const wchar_t*> disabled;
        bool found;
        const wchar_t* key;
    };
    // "False" is the first enabled option throughout, so the second is "Long", or "Short" once
    // "Long" is disabled. With both disabled only "False" remains, there is no second, and the key
    // keeps its old text.
    const Case cases[] = {
        {{}, true, L"Long"},
        {{L"Long"}, true, L"Short"},
        {{L"Long", L"Short"}, false, L"unchanged"},
    };
    for (const Case& c : cases) {
        model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                LanguageDefault);
        CStdStr<wchar_t> key = L"unchanged";
        // Asked before the duplex control is added. The key must be left alone here too, because
        // the last case still expects the initial text at the end.
        EXPECT_FALSE(model->GetValidDuplexOptionKey(key)); // no duplex control
        model->CreateGroup(KeyValue(L"FPMedia", L""), false);
        AddOptions(L"*QnDuplex", {L"False", L"Long", L"Short"});
        for (const wchar_t* option : c.disabled)
            model->SetControlOptionEnabled(L"*QnDuplex", option, false);
        EXPECT_EQ(model->GetValidDuplexOptionKey(key), c.found);
        EXPECT_EQ(key, c.key);
    }
}

TEST_F(ConstraintRules, BookletCoverKeysAreFrontThenBack)
{
    // Starts with one entry to show that the cover keys are appended, not put in place of what the
    // caller already has.
    std::vector<CStdStr<wchar_t>> keys{L"first"};
    model->GetBookletCoverKeys(keys);
    EXPECT_EQ(keys,
              (std::vector<CStdStr<wchar_t>>{L"first", L"*QnBookFrCover", L"*QnBookBkCover"}));
}

} // namespace
