/*
 * Checks the option model from construction through InitControls and ResetControls, mostly on
 * small hand-made devices and once on a loaded description file. Controls enter through
 * CreateControl, AddControl or the fixture's AddOptions and AddRange, and are then read back by
 * keyword through the model. Construction arguments such as scope, page description language,
 * conversion and server decide what a model holds, so tests that vary them build their own
 * QnControlInfo. Jobs and icons depend on order: jobs need InitMultiJobInfo first, and
 * InitControls drops the icon table that new controls would draw on. The localizer is state
 * outside the model and has to be put back after use.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "ModelFixtures.h"
#include "QnMultiJobInfo.h"
#include "QnNoteControl.h"
#include "QnRuntimeServices.h"
#include "QnUnknownSetting.h"

#include <thread>

namespace {

// Gives these tests a suite name of their own while the model, AddOptions and AddRange come from
// ModelFixture. Tests that need other constructor arguments use plain TEST with a local model
// instead.
class ModelLifecycle : public ModelFixture
{
};

TEST(FileType, ComparesTheLastExtensionWithoutCase)
{
    struct Case
    {
        const wchar_t* path;
        int32_t type;
    };
    // The number follows the text after the last dot of the file name. "device.ppd.gz" therefore
    // gives 0 although ".ppd" occurs in it, "a.b.pdd" gives 2, and the dot in the folder "/ppd.d"
    // does not count as an extension.
    const Case cases[] = {
        {L"/ppd/device.ppd", 1}, {L"/ppd/DEVICE.PPD", 1}, {L"a.b.pdd", 2}, {L"presets.Xml", 3},
        {L"/ppd.d/device", 0},   {L"device.ppd.gz", 0},   {L"device.", 0}, {L"noextension", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(QnControlInfo::GetFileType(c.path), c.type);
    }
}

TEST(UnknownSetting, IsUFFAfterTheFirstModel)
{
    // The model is not read afterwards; it is built because the marker is checked in the state
    // that constructing a model leaves.
    QnControlInfo model(false, false, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_EQ(GetUnknownSetting(), std::wstring(1, L'\u00FF'));
    EXPECT_TRUE(IsUnknownSetting(std::wstring(1, L'\u00FF')));
    // The marker is exactly one U+00FF character. A blank, an empty string and the character
    // doubled are all ordinary settings, so callers must not treat "empty" as "unknown".
    EXPECT_FALSE(IsUnknownSetting(L" "));
    EXPECT_FALSE(IsUnknownSetting(L""));
    EXPECT_FALSE(IsUnknownSetting(std::wstring(2, L'\u00FF')));
}

TEST(UnknownSetting, ModelsBuiltOnSeveralThreadsAgreeOnTheMarker)
{
    std::vector<std::thread> loaders;
    for (int i = 0; i < 4; ++i) {
        // Each thread builds and reads a model of its own, so the marker is the state under test
        // here, not concurrent use of one model. A note control that was never given a text must
        // answer with that marker.
        loaders.emplace_back([] {
            QnControlInfo model(true, true, ScopeDriver, PdlPostScript, LanguageDefault);
            auto* note = model.CreateControl(L"FPJobInfo", UITypeNote, L"",
                                             KeyValue(L"*Notes1", L"Notes"), false);
            CStdStr<wchar_t> text;
            // The cast holds because UITypeNote builds a note control. If CreateControl returned
            // null here, the call would crash the test instead of failing an expectation.
            static_cast<QnNoteControl*>(note)->GetCurrentOption(text);
            EXPECT_TRUE(IsUnknownSetting(text));
        });
    }
    // Every thread has to be joined before the vector goes away, since destroying a joinable
    // std::thread terminates the program.
    for (std::thread& loader : loaders)
        loader.join();
}

TEST(ModelConstruction, DefaultFontFollowsThePageDescriptionLanguage)
{
    // The two models differ in the language argument alone, so the difference in fonts can come
    // from nothing else.
    QnControlInfo postScript(false, false, ScopeDriver, PdlPostScript, LanguageDefault);
    QnControlInfo pcl(false, false, ScopeDriver, PdlPcl, LanguageDefault);
    EXPECT_EQ(postScript.GetDefaultFont(), L"Helvetica");
    EXPECT_EQ(pcl.GetDefaultFont(), L"Arial");
    EXPECT_EQ(postScript.GetManufacturer(), L"Quarn");
    // The constraint objects are not made by the constructor: callers that ask a fresh model for
    // them get null.
    EXPECT_EQ(postScript.GetConstraintChange(), nullptr);
    EXPECT_EQ(postScript.GetConstraintCause(), nullptr);
}

TEST(ModelConstruction, PclModelDoesNotTranslateOlderKeywords)
{
    // Conversion is requested for both models, yet only the PostScript one knows the icons of
    // "*QnScreen" and has the group "FPJobInfo". The conversion flag alone is therefore not
    // enough; the language has to be PostScript as well.
    QnControlInfo postScript(true, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnControlInfo pcl(true, true, ScopeJobManagement, PdlPcl, LanguageDefault);
    std::vector<ICON_INFO> icons;
    EXPECT_EQ(postScript.GetControlIconInfo(L"*QnScreen", icons), kModelResultOk);
    EXPECT_EQ(pcl.GetControlIconInfo(L"*QnScreen", icons), kModelResultFailed);
    EXPECT_TRUE(postScript.FindGroup(L"FPJobInfo"));
    EXPECT_FALSE(pcl.FindGroup(L"FPJobInfo"));
}

// Checks which UI types CreateControl can build. For the others it must return null and also leave
// nothing behind under the keyword, which is why the lookup is checked as well as the returned
// pointer.
TEST_F(ModelLifecycle, CreateControlBuildsTheClassOfEachUIType)
{
    struct Case
    {
        CTRL_UITYPE type;
        int32_t settingType; // -1: no control
    };
    // A type missing here goes unnoticed, so a new UI type needs a row. The last two rows are
    // numbers outside the enumeration and must be refused like the types that have no control.
    const Case cases[] = {
        {UITypeNone, -1},
        {UITypePickOne, 1},
        {UITypeBoolean, 1},
        {UITypeIntegerRange, 2},
        {UITypeList, 1},
        {UITypeFloatRange, 2},
        {UITypeNote, 3},
        {UITypeFilePath, -1},
        {UITypeMasterChooser, -1},
        {UITypeMailboxNumber, -1},
        {UITypeDateTime, -1},
        {UITypeScale, -1},
        {UITypePageSize, -1},
        {UITypePaperCatalog, -1},
        {UITypeColorMode, -1},
        {UITypePageRange, -1},
        {UITypeRadio, 1},
        {UITypeUnitValue, -1},
        {UITypeNUp, -1},
        {static_cast<CTRL_UITYPE>(-1), -1},
        {static_cast<CTRL_UITYPE>(1000), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Builds a separate keyword for each row from the number of its type, for example "*Type6"
        // for the value 6. A shared keyword would make the second row fail, because the first
        // control of a keyword stays.
        const std::wstring keyword = L"*Type" + std::to_wstring(static_cast<int>(c.type));
        QnControl* control =
            model->CreateControl(L"FPMedia", c.type, L"", KeyValue(keyword, keyword), false);
        if (c.settingType < 0) {
            EXPECT_EQ(control, nullptr);
            EXPECT_EQ(model->FindQnControlFromKeyword(keyword), nullptr);
            // The checks below dereference the control, so a row that expects none must leave the
            // loop body here.
            continue;
        }
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(model->FindQnControlFromKeyword(keyword), control);
        EXPECT_EQ(control->GetSettingType(), c.settingType);
        EXPECT_EQ(control->GetUIType(), c.type);
        EXPECT_EQ(model->GetControlUIType(keyword), c.type);
    }
    // The keyword spells out the number of a UI type, so renumbering the enumeration changes which
    // control this line looks at.
    EXPECT_EQ(model->GetTextControlMaxLength(L"*Type6"), 1024);
}

TEST_F(ModelLifecycle, CreateControlOptionsNeedsAnOptionControl)
{
    AddOptions(L"*InputSlot", {});
    AddRange(L"*QnCopies", 1, 999);
    // The pair in the middle has an empty key. Options are added in order until it is met: "Tray
    // 1" is already in, "Tray 2" is never reached, and the whole call reports failure.
    const std::vector<KeyValue> trays = {KeyValue(L"Tray1", L"Tray 1"), KeyValue(L"", L"Bad"),
                                         KeyValue(L"Tray2", L"Tray 2")};
    EXPECT_EQ(model->CreateControlOptions(L"*InputSlot", trays, false), kModelResultFailed);
    std::vector<CStdStr<wchar_t>> names;
    model->GetControlOptionNames(L"*InputSlot", names);
    EXPECT_EQ(names, std::vector<CStdStr<wchar_t>>{L"Tray 1"}); // added before the refusal stay
    // The same list is refused by a range control and by a keyword without a control.
    EXPECT_EQ(model->CreateControlOptions(L"*QnCopies", trays, false), kModelResultFailed);
    EXPECT_EQ(model->CreateControlOptions(L"*Missing", trays, false), kModelResultFailed);
    // The refused call must not have created a control for the missing keyword.
    EXPECT_EQ(model->GetControlUIType(L"*Missing"), UITypeNone);
}

TEST_F(ModelLifecycle, FirstControlOfAKeywordStays)
{
    QnControl* first = AddOptions(L"*Duplex", {L"False", L"True"});
    // The second control asks for another group and for the front position, and neither may help
    // it: the keyword alone decides. Callers must expect null for a duplicate.
    QnControl* second = model->CreateControl(L"FPLayout", UITypePickOne, L"",
                                             KeyValue(L"*Duplex", L"Later"), /*atFront=*/true);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*Duplex"), first);
    // The group still lists the keyword once, so the refused control left no trace in the order of
    // the first one.
    std::vector<CStdStr<wchar_t>> media;
    model->GetGroupControls(L"FPMedia", media, false);
    EXPECT_EQ(media, std::vector<CStdStr<wchar_t>>{L"*Duplex"});
}

TEST(ScopeHiding, DriverScopeHidesControlsMarkedForTheDriver)
{
    struct Case
    {
        CTRL_SCOPE scope;
        const wchar_t* flags;
        bool hidden;
    };
    // Either flag hides a control, but only in the driver scope. Flags are compared as whole
    // words: "Spooler | NoCalderDriverUI" matches its second word, while "NoCalderDriverUIX"
    // merely begins like a flag and does not match.
    const Case cases[] = {
        {ScopeDriver, L"DriverUserDisplayHidden", true},
        {ScopeDriver, L"Spooler | NoCalderDriverUI", true},
        {ScopeDriver, L"NoCalderDriverUIX", false},
        {ScopeDriver, L"", false},
        {ScopeJobManagement, L"DriverUserDisplayHidden", false},
        {ScopeJobManagement, L"NoCalderDriverUI", false},
    };
    for (const Case& c : cases) {
        // The scope belongs in the trace because the same flags appear in both scopes with
        // different results.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.flags)) + " in scope " +
                     std::to_string(c.scope));
        QnControlInfo model(false, false, c.scope, PdlPostScript, LanguageDefault);
        model.CreateControl(L"FPJobInfo", UITypePickOne, c.flags, KeyValue(L"*Hold", L"Hold"),
                            false);
        EXPECT_EQ(model.IsControlHidden(L"*Hold"), c.hidden);
    }
}

TEST_F(ModelLifecycle, RemovesOnlyTheFirstFontEqualWithoutCase)
{
    // "helvetica" matches the second and the third entry without case. The second goes and
    // "HELVETICA" stays, so one call removes at most one font; a name that is not in the list
    // changes nothing.
    model->Fonts() = {L"Courier", L"Helvetica", L"HELVETICA", L"Times"};
    model->RemoveUnnecessaryFont(L"helvetica");
    EXPECT_EQ(model->Fonts(), (std::vector<CStdStr<wchar_t>>{L"Courier", L"HELVETICA", L"Times"}));
    model->RemoveUnnecessaryFont(L"Symbol");
    EXPECT_EQ(model->Fonts().size(), 3u);
}

TEST(ScopedAttributes, AnswerWithTheScopeKeyOfTheModel)
{
    struct Case
    {
        CTRL_SCOPE scope;
        const wchar_t* value;
        const wchar_t* answer;
    };
    // The answer is the key of the scope in its own spelling, not the text that was stored: "krd"
    // comes back as "KRD" and "DRIVER" as "driver". A value of another scope gives an empty
    // string, and scope 3 has no key, so it answers empty to both values.
    const Case cases[] = {
        {ScopeJobManagement, L"krd", L"KRD"},   {ScopeJobManagement, L"KRD", L"KRD"},
        {ScopeJobManagement, L"driver", L""},   {ScopeDriver, L"DRIVER", L"driver"},
        {static_cast<CTRL_SCOPE>(3), L"", L""}, {static_cast<CTRL_SCOPE>(3), L"krd", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        QnControlInfo model(false, false, c.scope, PdlPostScript, LanguageDefault);
        // The same attribute is first given a value that matches no scope. The lookup must go on
        // to the second pair instead of stopping at the first one with the right key.
        model.AddQuarnKeyValue(L"QnPaperCatalog", L"other");
        model.AddQuarnKeyValue(L"QnPaperCatalog", c.value);
        EXPECT_EQ(model.GetAttrValueString(L"QnPaperCatalog"), c.answer);
        // An attribute that was never added also answers with an empty string, so a caller cannot
        // tell it from a value of another scope.
        EXPECT_EQ(model.GetAttrValueString(L"QnMixedMedia"), L"");
    }
}

TEST(QuarnKeyValues, MixedMediaInsertionIsRenamedOnlyWithConversion)
{
    // The models differ in the first argument alone, the conversion flag, so the renaming can be
    // traced to it.
    QnControlInfo converting(true, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    QnControlInfo plain(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    for (QnControlInfo* model : {&converting, &plain})
        model->AddQuarnKeyValue(L"QnMixedMediaInsertion", L"KRD");
    EXPECT_EQ(converting.GetQuarnKeyValues().front().key, L"QnEnableMixedMediaInsertion");
    EXPECT_EQ(plain.GetQuarnKeyValues().front().key, L"QnMixedMediaInsertion");
}

TEST_F(ModelLifecycle, PrinterModelTestsReadTheFirstSpecialOption)
{
    EXPECT_FALSE(model->IsCorvane());
    EXPECT_FALSE(model->IsBookletPBVer3_1());
    model->SetQnSpecialOption(L"*Corvane", L"True");
    // A repeated keyword does not replace the earlier value: "True" was set first and still
    // counts.
    model->SetQnSpecialOption(L"*Corvane", L"False");
    // "3.10" must not pass as version 3.1, which a comparison of the first characters alone would
    // allow.
    model->SetQnSpecialOption(L"*QnBookPBVer", L"3.10");
    EXPECT_TRUE(model->IsCorvane());
    EXPECT_FALSE(model->IsBookletPBVer3_1());
}

TEST_F(ModelLifecycle, PrinterIndexIsTheCurrentOptionOfThePreferredPrinter)
{
    // Starts at a value that no call returns, so the check for -1 below shows that a failing call
    // has written the index.
    int32_t index = -7;
    EXPECT_EQ(model->GetPrinterIndex(index), kModelResultFailed);
    AddRange(L"*QnVVPreference", 0, 9);
    EXPECT_EQ(model->GetPrinterIndex(index), kModelResultFailed); // not an option control
    // The range control must go first. The first control of a keyword stays, so the options added
    // next would otherwise be refused.
    model->RemoveControl(L"*QnVVPreference");
    AddOptions(L"*QnVVPreference", {L"None", L"P1", L"P2"});
    EXPECT_EQ(model->GetPrinterIndex(index), kModelResultFailed); // no current option yet
    EXPECT_EQ(index, -1);
    model->SetControlCurrentSetting(L"*QnVVPreference", L"P2");
    EXPECT_EQ(model->GetPrinterIndex(index), kModelResultOk);
    // The index is the position of the option, counted from zero: "None" is 0, "P1" is 1 and "P2"
    // is 2.
    EXPECT_EQ(index, 2);
}

TEST_F(ModelLifecycle, InstallableOptionsStayHiddenAndInternalAfterReset)
{
    model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L"Installable Options"), false);
    AddOptions(L"*QnFinisher", {L"None", L"Stapler"}, L"QnPPInstallableOptions");
    AddOptions(L"*Duplex", {L"False", L"True"});
    // "*Duplex" is hidden by hand as the counterpart: the reset must undo this, but not what
    // InitInstallableOptions did to the finisher.
    model->SetControlHidden(L"*Duplex", true);
    model->InitInstallableOptions();

    model->ResetControls();
    EXPECT_TRUE(model->IsControlHidden(L"*QnFinisher"));
    EXPECT_TRUE(model->IsControlInternal(L"*QnFinisher"));
    // Starts as true so that the false expected below has to come from the call.
    bool enabled = true;
    EXPECT_EQ(model->GetControlEnabled(L"*QnFinisher", enabled), kModelResultOk);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(model->IsControlHidden(L"*Duplex"));
    EXPECT_TRUE(model->IsInstallableInfoControl(L"*QnFinisher"));
    EXPECT_FALSE(model->IsInstallableInfoControl(L"*Duplex"));
    EXPECT_FALSE(model->IsInstallableInfoControl(L"*Missing"));
}

TEST_F(ModelLifecycle, SettingControlsLeaveOutInstallableOptionsWithAServer)
{
    model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L"Installable Options"), false);
    AddOptions(L"*QnFinisher", {L"None"}, L"QnPPInstallableOptions");
    AddOptions(L"*Duplex", {L"False"});
    AddRange(L"*Copies", 1, 9);
    // CreateControl builds nothing for UITypeNone, so this control is made directly and handed
    // over as a unique_ptr. It has no setting and must be missing from the list below.
    model->AddControl(std::make_unique<QnControl>(model.get(), L"FPMedia",
                                                  KeyValue(L"*Label", L"Label"), UITypeNone, L""),
                      false);
    std::vector<CStdStr<wchar_t>> keywords;
    model->GetSettingControls(keywords);
    // "*Duplex" was added first but "*Copies" is listed first, so the result does not follow the
    // order of creation.
    EXPECT_EQ(keywords, (std::vector<CStdStr<wchar_t>>{L"*Copies", L"*Duplex"}));

    // Without a server the installable option is a setting like any other and is listed.
    QnControlInfo standalone(false, false, ScopeDriver, PdlPostScript, LanguageDefault);
    standalone.CreateGroup(KeyValue(L"QnPPInstallableOptions", L""), false);
    standalone.CreateControl(L"QnPPInstallableOptions", UITypePickOne, L"",
                             KeyValue(L"*QnFinisher", L""), false);
    keywords.clear();
    standalone.GetSettingControls(keywords);
    EXPECT_EQ(keywords, std::vector<CStdStr<wchar_t>>{L"*QnFinisher"});
}

TEST_F(ModelLifecycle, InitControlsDropsTheIconTableButControlsKeepTheirIcons)
{
    AddOptions(L"*QnDuplex", {L"False", L"Right"});
    EXPECT_TRUE(model->HasIconInfo());
    EXPECT_EQ(model->InitControls(ScopeJobManagement), kModelResultOk);
    EXPECT_FALSE(model->HasIconInfo());
    std::vector<ICON_INFO> icons;
    // This call reads the table that InitControls has dropped. The next one still succeeds because
    // the control took its icon numbers when it was made.
    EXPECT_EQ(model->GetControlIconInfo(L"*QnDuplex", icons), kModelResultFailed);
    int32_t iconId = 0;
    EXPECT_EQ(model->GetControlOptionIconId(L"*QnDuplex", L"Right", iconId), kModelResultOk);
    EXPECT_EQ(iconId, 4007);

    AddOptions(L"*QnFold", {L"False"}); // made after the table is gone
    // Starts as true, so the call has to write false; it reports success because the control
    // exists, even without an icon.
    bool hasIcon = true;
    EXPECT_EQ(model->ControlHasIcon(L"*QnFold", hasIcon), kModelResultOk);
    EXPECT_FALSE(hasIcon);
}

// What each step of InitControls leaves on a loaded device that asks for it.
TEST(InitControls, RunsEveryStepOnALoadedModel)
{
    // The file asks for each feature checked below. The steps are told apart by the messages, so a
    // failing line names the step that did not run.
    const auto model = LoadModelFixture("jobs/init-controls.ppd");
    ASSERT_EQ(model->InitControls(ScopeJobManagement), kModelResultOk);

    EXPECT_TRUE(model->IsControlHidden(L"*QnFinisher") && model->IsControlInternal(L"*QnFinisher"))
        << "installable option";
    EXPECT_NE(model->GetCustomPageSizeInfo(), nullptr);
    std::vector<CStdStr<wchar_t>> media;
    model->GetGroupControls(L"FPMedia", media, /*withoutSubGrouped=*/false);
    EXPECT_EQ(media.front(), L"*QnPCMID") << "paper catalog";
    EXPECT_TRUE(model->IsControlHidden(L"*QnOutPrintRange")) << "variable-data ranges";
    KeyValue range;
    int32_t step = 0;
    int32_t precision = 0;
    model->GetControlRange(L"*QnImageFrontX", range, step, &precision);
    EXPECT_EQ(precision, 2) << "image shift";
    EXPECT_EQ(model->GetColorModeKey(), L"*QnColorMode") << "expert colour";
    EXPECT_FALSE(model->IsWatermarkPositionSupported()) << "no watermarks outside the driver";
    EXPECT_EQ(model->GetControlUIType(L"*QnColorMode"), UITypeColorMode) << "special UI types";
    EXPECT_EQ(model->GetMixedMediaKey(), L"*QnMMInUse");
    EXPECT_TRUE(model->IsMixedMediaTabEnabled());
    EXPECT_NE(model->GetTemplateInfo(), nullptr);
    std::vector<KeyValue> updates;
    model->GetControlUpdateKeyValues(L"*QnSplitToRec", updates);
    // The middle pair is empty but keeps its place between the other two, so the position of each
    // pair carries meaning.
    EXPECT_EQ(updates, (std::vector<KeyValue>{
                           {L"*QnRecordCount", L"1"}, {L"", L""}, {L"*QnUseMaster", L"None"}}))
        << "split to record; the device has no page range";
    EXPECT_EQ(model->GetBookletVersion(), 30);
    EXPECT_EQ(OptionKeys(*model, L"*QnBookAutoSpine"),
              (std::vector<std::wstring>{L"True", L"False"}));
    EXPECT_TRUE(model->IsControlHidden(L"*QnBookCoverEnabled"));
    EXPECT_TRUE(model->IsControlHidden(L"*QnCoverSizePCMID"));
    int32_t iconId = 0;
    EXPECT_EQ(model->GetGroupIconId(L"FPMedia", iconId), kModelResultOk) << "groups";
    // CreateJob fails on a model without the job bookkeeping, so its success shows that
    // InitControls made it.
    EXPECT_EQ(model->CreateJob(), kModelResultOk) << "job bookkeeping";
    EXPECT_FALSE(model->HasIconInfo());
    // An empty text means that all constraints point at controls and options the model holds;
    // otherwise the text describes the broken link.
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST_F(ModelLifecycle, ResetControlsForgetsJobsSelectionAndSettings)
{
    AddOptions(L"*Duplex", {L"False", L"True"});
    CreateSelectedJobs(2);
    ASSERT_EQ(model->SetControlSetting(L"*Duplex", L"True"), kModelResultOk);
    model->SetControlLocked(L"*Duplex", true);

    EXPECT_EQ(model->ResetControls(), kModelResultOk);
    EXPECT_TRUE(model->SelectedJobs().empty());
    // Filled beforehand, so an empty result shows that GetJobSelected replaces what the caller
    // passed in.
    std::vector<int32_t> selection = {9};
    model->GetJobSelected(selection);
    EXPECT_TRUE(selection.empty());
    // The bookkeeping object itself survives the reset with no jobs in it; new jobs can be made
    // without InitMultiJobInfo.
    EXPECT_EQ(model->GetMultiJobInfo()->GetJobCount(), 0);
    // Job 0 no longer exists, which the JobSetting helper shows as "<failed>". That is different
    // from an existing job with an unknown setting.
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), L"<failed>");
    EXPECT_TRUE(IsUnknownSetting(CurrentSetting(*model, L"*Duplex")));
    bool locked = true;
    model->GetControlLocked(L"*Duplex", locked);
    EXPECT_FALSE(locked);
}

TEST_F(ModelLifecycle, ResetWithoutFeatureObjectsOnlyResetsControls)
{
    AddOptions(L"*Duplex", {L"False", L"True"});
    // The selection names job 0 although no job was ever made; the reset must clear it even
    // without a bookkeeping object.
    model->SetSelectedJobs({0});
    model->SetControlCurrentSetting(L"*Duplex", L"True");
    EXPECT_EQ(model->ResetControls(), kModelResultOk);
    EXPECT_EQ(model->GetMultiJobInfo(), nullptr);
    EXPECT_TRUE(model->SelectedJobs().empty());
    EXPECT_TRUE(IsUnknownSetting(CurrentSetting(*model, L"*Duplex")));
}

TEST_F(ModelLifecycle, JobsNeedTheJobBookkeeping)
{
    AddOptions(L"*Duplex", {L"False", L"True"});
    EXPECT_EQ(model->CreateJob(), kModelResultFailed);
    model->SetJobSelected({0});
    // Without the bookkeeping, GetJobSelected leaves the caller's vector as it was instead of
    // emptying it. A caller that reuses a vector would keep its old contents.
    std::vector<int32_t> untouched = {5};
    model->GetJobSelected(untouched);
    EXPECT_EQ(untouched, std::vector<int32_t>{5});
    model->InitMultiJobInfo();
    QnMultiJobInfo* jobs = model->GetMultiJobInfo();
    model->InitMultiJobInfo();
    EXPECT_EQ(model->GetMultiJobInfo(), jobs); // an existing one stays
    EXPECT_EQ(model->CreateJob(), kModelResultOk);
    // The control is older than the job, and the new job still has an entry for it, which starts
    // out unknown.
    EXPECT_EQ(JobSetting(*model, 0, L"*Duplex"), GetUnknownSetting());
}

TEST(ControllerScope, MapsTheServerDataScopeText)
{
    // The match is exact in case: "Driver" is the driver scope while "driver" falls to ScopeOther,
    // as does any other text tried here.
    EXPECT_EQ(GetControllerScopeFromSDMScope(L"KRD"), ScopeJobManagement);
    EXPECT_EQ(GetControllerScopeFromSDMScope(L"Driver"), ScopeDriver);
    EXPECT_EQ(GetControllerScopeFromSDMScope(L"driver"), ScopeOther);
    EXPECT_EQ(GetControllerScopeFromSDMScope(L""), ScopeOther);
}

TEST(Localize, IsIdentityUntilTheRuntimeInstallsATranslator)
{
    EXPECT_EQ(QnLocalize(L"Simplex"), L"Simplex");
    SetQnLocalizer(
        [](const CStdStr<wchar_t>& english) { return CStdStr<wchar_t>(L"[" + english + L"]"); });
    EXPECT_EQ(QnLocalize(L"Simplex"), L"[Simplex]");
    // The translator is shared by the whole process. Left installed, it would put brackets around
    // texts in tests that run later.
    SetQnLocalizer(nullptr);
    EXPECT_EQ(QnLocalize(L"Simplex"), L"Simplex");
}

} // namespace
