/*
 * Checks how the expert colour options of a device get their defaults, settings and constraints.
 * Each test shapes the model's controls first, then creates the object under test through
 * Expert(), which works on that same model. Server defaults are handed over with
 * SetServerDefaults, which edits the given list and remembers the values; GetServerDefault and
 * ConvertSettings later draw on what was remembered. Option names such as QnSimulationDEF stand
 * for the printer's own default and are replaced where a server default applies.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnTintwellExpertInfo.h"

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;
using Settings = std::vector<KeyValue>;

// A colour device of a print server with every expert option but spot colours and paper
// simulation; each control's first option is its printer default ("<keyword>DEF").
class ExpertColor : public ModelFixture
{
protected:
    // The default argument lets the test framework create the fixture without arguments, while the
    // derived fixture below passes false for a model without a server.
    explicit ExpertColor(bool hasServer = true)
        : ModelFixture(ScopeJobManagement, /*convertPPD=*/false, hasServer)
    {
        AddOptions(L"*QnColorMode", {L"QnColorModeDEF", L"CMYK", L"RGB"});
        AddOptions(L"*QnSimulation", {L"QnSimulationDEF", L"NONE", L"DIC", L"MATCHCOPY"});
        AddOptions(L"*QnSimSpeed", {L"QnSimSpeedDEF", L"FAST", L"BETR"});
        AddOptions(L"*QnOutProfile", {L"QnOutProfileDEF", L"Coated"});
        AddOptions(L"*QnRGBSep", {L"QnRGBSepDEF"});
        for (const wchar_t* keyword :
             {L"*QnRGBOverride", L"*QnPureBlack", L"*QnBlkOverprint", L"*QnBlkOvpCtrl",
              L"*QnBlkOvpStyle", L"*QnColorRendDict", L"*QnProofProfile", L"*QnKOnlyGrayCMYK",
              L"*QnKOnlyGrayRGB", L"*QnUsePDFXOutputIntent"}) {
            // Drops the leading asterisk, so "*QnPureBlack" gives "QnPureBlackDEF". The string
            // must outlive the AddOptions call, which receives a pointer into it.
            const std::wstring printerDefault = std::wstring(keyword).substr(1) + L"DEF";
            AddOptions(keyword, {printerDefault.c_str(), L"On"});
        }
    }

    // Made on first use, so a test can shape the model before.
    QnTintwellExpertInfo& Expert()
    {
        if (expert == nullptr)
            expert = std::make_unique<QnTintwellExpertInfo>(model.get());
        return *expert;
    }

    // Works on the model through a plain pointer. As a member of the derived class it is destroyed
    // before the base fixture's model, so that pointer stays valid for its whole life.
    std::unique_ptr<QnTintwellExpertInfo> expert;
};

class ExpertColorWithoutServer : public ExpertColor
{
protected:
    ExpertColorWithoutServer() : ExpertColor(/*hasServer=*/false) {}
};

// GetKeys replaces the list, so "stale" disappears, and returns the keys in a fixed order that
// differs from the order in which the fixture adds the controls. *QnColorMode has a control but is
// not among the keys, and ConfirmPropertyKey refuses it.
TEST_F(ExpertColor, KeysFollowTheTableAndTheirControlsAreFlagged)
{
    Keys keys{L"stale"};
    Expert().GetKeys(keys);
    const Keys expected{L"*QnRGBOverride",   L"*QnSimulation",      L"*QnSimSpeed",
                        L"*QnPureBlack",     L"*QnBlkOverprint",    L"*QnBlkOvpCtrl",
                        L"*QnBlkOvpStyle",   L"*QnColorRendDict",   L"*QnRGBSep",
                        L"*QnOutProfile",    L"*QnProofProfile",    L"*QnKOnlyGrayCMYK",
                        L"*QnKOnlyGrayRGB",  L"*QnUsePDFXOutputIntent"};
    EXPECT_EQ(keys, expected);
    for (const CStdStr<wchar_t>& keyword : keys)
        EXPECT_EQ(Expert().ConfirmPropertyKey(keyword), kModelResultOk);
    EXPECT_EQ(Expert().ConfirmPropertyKey(L"*QnColorMode"), kModelResultFailed);
    EXPECT_EQ(Expert().GetBlackOverprintKeyword(), L"*QnBlkOverprint");

    // The flag is set after Expert() was created and is still found, so GetKeys looks at the
    // control's flags when it is called.
    model->FindQnControlFromKeyword(L"*QnSimSpeed")->AddFlags(L"Dynamic");
    Expert().GetKeys(keys, /*dynamicOnly=*/true);
    EXPECT_EQ(keys, (Keys{L"*QnSimSpeed"}));
}

// The special option must be set before the first Expert() call. With it ConfirmPropertyKey
// refuses a key that it accepts in the test above, and the black overprint keyword changes to
// *QnBlkOvpStyle, although the controls are the same.
TEST_F(ExpertColor, ACorvaneModelFlagsNothing)
{
    model->SetQnSpecialOption(L"*Corvane", L"True");
    EXPECT_EQ(Expert().ConfirmPropertyKey(L"*QnSimulation"), kModelResultFailed);
    EXPECT_EQ(Expert().GetBlackOverprintKeyword(), L"*QnBlkOvpStyle");
    Keys keys;
    Expert().GetKeys(keys);
    EXPECT_EQ(keys.size(), 14u) << "the keys are still the model's";
}

// The value must be the name built from its own keyword: the default name of *QnSimulation does
// not count as the default of *QnPureBlack.
TEST_F(ExpertColor, PrinterDefaultsMatchInAnyLetterCase)
{
    EXPECT_TRUE(Expert().IsPrinterDefault(KeyValue(L"*QnPureBlack", L"qnpureblackdef")));
    EXPECT_TRUE(Expert().IsPrinterDefault(KeyValue(L"*QnPureBlack", L"QnPureBlackDEF")));
    EXPECT_FALSE(Expert().IsPrinterDefault(KeyValue(L"*QnPureBlack", L"On")));
    EXPECT_FALSE(Expert().IsPrinterDefault(KeyValue(L"*QnPureBlack", L"QnSimulationDEF")));
}

// The list is edited in place. For *QnSimulation the options are QnSimulationDEF, NONE, DIC and
// MATCHCOPY, so NONE is taken. A value that is already a real option stays, and so does an entry
// whose keyword has no control; that entry is not remembered as a server default either.
TEST_F(ExpertColor, ServerDefaultsTakeTheFirstOptionThatIsNotThePrinterDefault)
{
    Settings defaults{{L"*QnSimulation", L"QnSimulationDEF"},
                      {L"*QnRGBSep", L"QnRGBSepDEF"},
                      {L"*QnPureBlack", L"On"},
                      {L"*QnSpotColors", L"QnSpotColorsDEF"}};
    EXPECT_EQ(Expert().SetServerDefaults(defaults), kModelResultOk);
    const Settings expected{{L"*QnSimulation", L"NONE"},
                            {L"*QnRGBSep", L"QnRGBSepDEF"}, // no other option to take
                            {L"*QnPureBlack", L"On"},
                            {L"*QnSpotColors", L"QnSpotColorsDEF"}};
    EXPECT_EQ(defaults, expected);
    EXPECT_EQ(Expert().GetServerDefault(L"*QnSimulation"), L"NONE");
    EXPECT_EQ(Expert().GetServerDefault(L"*QnPureBlack"), L"On");
    EXPECT_EQ(Expert().GetServerDefault(L"*QnSpotColors"), L"") << "not one of the model's keys";
}

// Without a server the values are remembered as given: the printer default is not replaced, and
// the colour mode Gray is kept even though it is no option of the control.
TEST_F(ExpertColorWithoutServer, ServerDefaultsKeepPrinterDefaults)
{
    Settings defaults{{L"*QnColorMode", L"Gray"}, {L"*QnSimulation", L"QnSimulationDEF"}};
    Expert().SetServerDefaults(defaults);
    EXPECT_EQ(defaults[1].value, L"QnSimulationDEF");
    EXPECT_EQ(Expert().GetServerDefault(L"*QnColorMode"), L"Gray");
    // The call succeeds and clears the list, unlike the call for an unmapped keyword on a server's
    // model, which fails and leaves the list alone.
    std::vector<KeyValue> mapped{{L"kept", L""}};
    EXPECT_EQ(Expert().GetMappedOptionKeys(L"*QnSimulation", mapped), kModelResultOk);
    EXPECT_TRUE(mapped.empty()) << "only a server's model maps simulation names";
}

// The caller's list and the remembered value part here: the list keeps Gray, while
// GetServerDefault gives CMYK. ConvertSettings compares jobs with the remembered mode, so that one
// has to be a usable option.
TEST_F(ExpertColor, AnUnknownColourModeIsStoredAsTheExpertMode)
{
    Settings defaults{{L"*QnColorMode", L"Gray"}};
    Expert().SetServerDefaults(defaults);
    EXPECT_EQ(defaults[0].value, L"Gray");
    EXPECT_EQ(Expert().GetServerDefault(L"*QnColorMode"), L"CMYK");
}

// With mixed media on, the output profile is replaced by the media defined one. This device has no
// such option, so the value becomes empty. The key works with or without its asterisk, and OFF
// leaves the profile alone.
TEST_F(ExpertColor, MixedMediaUsesTheMediaDefinedOutputProfile)
{
    const struct
    {
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* profile;
    } cases[] = {{L"USEMIXEDMEDIA", L"ON", L""},
                 {L"*USEMIXEDMEDIA", L"ON", L""},
                 {L"USEMIXEDMEDIA", L"OFF", L"Coated"}};
    for (const auto& c : cases) {
        Settings defaults{{c.key, c.value}, {L"*QnOutProfile", L"Coated"}};
        // All rows share one object, so each call must replace the profile remembered from the row
        // before: the last row expects Coated after an empty value.
        Expert().SetServerDefaults(defaults);
        EXPECT_EQ(defaults[1].value, c.profile) << testing::PrintToString(std::wstring(c.key));
        EXPECT_EQ(Expert().GetServerDefault(L"*QnOutProfile"), c.profile);
    }
    EXPECT_EQ(Expert().GetMediaDefinedOutputProfile(), KeyValue());
}

TEST_F(ExpertColor, AnOutputProfileForMediaIsFoundAndUsed)
{
    // Adds the option before Expert() is created. The result pairs the option key with its display
    // name, and only the key is written into the settings.
    model->CreateControlOptions(L"*QnOutProfile", {{L"DEFAULT_MEDIA", L"Media defined"}}, false);
    EXPECT_EQ(Expert().GetMediaDefinedOutputProfile(),
              KeyValue(L"DEFAULT_MEDIA", L"Media defined"));
    Settings defaults{{L"USEMIXEDMEDIA", L"ON"}, {L"*QnOutProfile", L"Coated"}};
    Expert().SetServerDefaults(defaults);
    EXPECT_EQ(defaults[1].value, L"DEFAULT_MEDIA");
}

// Covers both reasons for leaving a printer default in place: the job is in a mode other than the
// server's, or the server has no default for that keyword.
TEST_F(ExpertColor, JobSettingsInTheExpertModeTakeTheServerDefaults)
{
    Settings unchanged{{L"*QnSimulation", L"QnSimulationDEF"}};
    Expert().ConvertSettings(unchanged);
    EXPECT_EQ(unchanged[0].value, L"QnSimulationDEF") << "no mode and no server defaults";

    Settings defaults{{L"*QnColorMode", L"CMYK"}, {L"*QnSimulation", L"DIC"}};
    Expert().SetServerDefaults(defaults);
    const struct
    {
        Settings job;
        Settings converted;
    } cases[] = {
        {{{L"*QnSimulation", L"QnSimulationDEF"}}, {{L"*QnSimulation", L"DIC"}}},
        {{{L"*QnColorMode", L"qncolormodedef"}, {L"*QnSimulation", L"qnsimulationdef"}},
         {{L"*QnColorMode", L"CMYK"}, {L"*QnSimulation", L"DIC"}}},
        {{{L"*QnColorMode", L"RGB"}, {L"*QnSimulation", L"QnSimulationDEF"}},
         {{L"*QnColorMode", L"RGB"}, {L"*QnSimulation", L"QnSimulationDEF"}}},
        {{{L"*QnColorMode", L"CMYK"}, {L"*QnSimSpeed", L"QnSimSpeedDEF"}},
         {{L"*QnColorMode", L"CMYK"}, {L"*QnSimSpeed", L"QnSimSpeedDEF"}}},
    };
    for (const auto& c : cases) {
        // ConvertSettings edits its argument, and the table row is const, so it works on a copy.
        Settings job = c.job;
        EXPECT_EQ(Expert().ConvertSettings(job), kModelResultOk);
        EXPECT_EQ(job, c.converted);
    }
}

TEST_F(ExpertColor, OnlyTheSimulationHasMappedOptionKeys)
{
    std::vector<KeyValue> mapped{{L"kept", L"as is"}};
    EXPECT_NE(Expert().GetMappedOptionKeys(L"*QnSimSpeed", mapped), kModelResultOk);
    EXPECT_EQ(mapped, (std::vector<KeyValue>{{L"kept", L"as is"}}));
    ASSERT_EQ(Expert().GetMappedOptionKeys(L"*QnSimulation", mapped), kModelResultOk);
    ASSERT_EQ(mapped.size(), 7u);
    // Here the display name is the key and the option is the value, the reverse of
    // GetMediaDefinedOutputProfile.
    EXPECT_EQ(mapped.front(), KeyValue(L"DIC (Quarn)", L"DIC"));
    EXPECT_EQ(mapped.back(), KeyValue(L"TOYO Offset Coated", L"TOYOCOATED"));
}

TEST_F(ExpertColor, PrinterDefaultOptionsCanBeSwitchedOffAndOn)
{
    // Affects only the option named after the printer default; NONE stays enabled. For a keyword
    // without a control the single-key call fails.
    Expert().EnablePrintersDefault(false);
    bool enabled = true;
    model->GetControlOptionEnabled(L"*QnSimulation", L"QnSimulationDEF", enabled);
    EXPECT_FALSE(enabled);
    model->GetControlOptionEnabled(L"*QnSimulation", L"NONE", enabled);
    EXPECT_TRUE(enabled);
    Expert().EnablePrintersDefault(true);
    model->GetControlOptionEnabled(L"*QnSimulation", L"QnSimulationDEF", enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(Expert().EnablePrinterDefault(L"*QnSpotColors", false), kModelResultFailed);
}

TEST_F(ExpertColor, NoSimulationAllowsEverySpeed)
{
    // The list is read two entries at a time, each pair being one constraint between a speed and a
    // simulation. InitConstraints removes those on NONE and MATCHCOPY and keeps the one on DIC.
    model->HandleConstraints({{L"*QnSimSpeed", L"FAST"}, {L"*QnSimulation", L"NONE"},
                              {L"*QnSimSpeed", L"FAST"}, {L"*QnSimulation", L"MATCHCOPY"},
                              {L"*QnSimSpeed", L"FAST"}, {L"*QnSimulation", L"DIC"}});
    Expert().InitConstraints(/*withPaperSimulation=*/true);
    auto constraintCount = [this](const wchar_t* key) {
        return model->FindOptionControl(L"*QnSimulation")
            ->GetOptionByOptionKeyword(key)
            ->GetConstraintList()
            .size();
    };
    EXPECT_EQ(constraintCount(L"NONE"), 0u);
    EXPECT_EQ(constraintCount(L"MATCHCOPY"), 0u);
    EXPECT_EQ(constraintCount(L"DIC"), 1u);
}

TEST_F(ExpertColor, TheBestSpeedForbidsPaperSimulation)
{
    // The control has to exist before InitConstraints runs, because the new constraints go on its
    // options.
    AddOptions(L"*QnPaperSim", {L"None", L"Glossy", L"Matte"});
    Expert().InitConstraints(/*withPaperSimulation=*/false);
    EXPECT_TRUE(model->FindOptionControl(L"*QnPaperSim")
                    ->GetOptionByOptionKeyword(L"Glossy")
                    ->GetConstraintList()
                    .empty());

    Expert().InitConstraints(/*withPaperSimulation=*/true);
    // Whether an option is constrained depends on the settings of the jobs, so a selected job must
    // have the speed BETR before the query.
    CreateSelectedJobs(1);
    model->SetJobControlSetting(0, KeyValue(L"*QnSimSpeed", L"BETR"));
    for (const auto& [key, forbidden] :
         {std::pair{L"Glossy", true}, {L"Matte", true}, {L"None", false}}) {
        bool constrained = false;
        model->FindOptionControl(L"*QnPaperSim")->IsOptionConstrained(key, constrained);
        EXPECT_EQ(constrained, forbidden) << testing::PrintToString(std::wstring(key));
    }
}

TEST_F(ExpertColor, AnExistingPaperSimulationConstraintOnTheBestSpeedIsKept)
{
    AddOptions(L"*QnPaperSim", {L"None", L"Glossy"});
    // Must come before InitConstraints, which then finds the pair of Glossy and BETR already
    // covered and adds nothing to the list of Glossy.
    model->HandleConstraints({{L"*QnPaperSim", L"Glossy"}, {L"*QnSimSpeed", L"BETR"}});
    Expert().InitConstraints(/*withPaperSimulation=*/true);
    EXPECT_TRUE(model->FindOptionControl(L"*QnPaperSim")
                    ->GetOptionByOptionKeyword(L"Glossy")
                    ->GetConstraintList()
                    .empty());
}

} // namespace
