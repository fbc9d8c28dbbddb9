/*
 * Checks the optional features of the model: paper catalog, expert colour settings, job templates,
 * watermarks and, in their absence, mixed media. A feature is missing until its Init call
 * succeeds, and that call may depend on a server, the scope, a declared attribute or controls
 * already in the model, so the tests prepare these first. The opening test calls the features on a
 * model that has none of them and expects fixed answers with outputs left alone. The later tests
 * switch on one feature each and follow its data from set-up through changes to removal or reset.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "PaperCatalogRow.h"
#include "QnWatermark.h"

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;
using Pairs = std::vector<KeyValue>;

// Builds a catalog row whose id carries its display name as the value, so Row(L"9", ...) is named
// "name of 9", the text a later test reads back from the model.
PaperCatalogRow Row(const wchar_t* id, std::vector<KeyValue> ppdValues)
{
    PaperCatalogRow row;
    row.id = KeyValue(id, std::wstring(L"name of ") + id);
    // Uses the name stored in the id, so the id has to be filled first.
    row.columns = {{L"DescriptiveName", row.id.value}};
    row.ppdValues = std::move(ppdValues);
    return row;
}

// Answers of a model without a paper catalog, expert colour settings or watermarks, one per
// operation as the table of feature operations gives them.
TEST(AbsentFeatures, GiveFixedAnswers)
{
    QnControlInfo model(false, /*hasServer=*/false, ScopeDriver, PdlPostScript, LanguageDefault);
    // The attribute fits the driver scope of this model, which leaves the missing server as the
    // reason for the failure below.
    model.AddQuarnKeyValue(L"QnPaperCatalog", L"driver");
    EXPECT_EQ(model.InitPaperCatalogInfo(), kModelResultFailed) << "no server, no catalog";
    EXPECT_EQ(model.FindQnControlFromKeyword(L"*QnPCMID"), nullptr);
    EXPECT_EQ(model.InitTintwellExpertInfo(), kModelResultFailed);

    // The outputs start with recognizable content, because the calls below must fail without
    // changing them.
    Pairs pairs = {{L"kept", L"kept"}};
    Keywords keys = {L"kept"};
    CStdStr<wchar_t> text = L"kept";
    KeyValue pair(L"kept", L"kept");
    std::vector<std::vector<CStdStr<wchar_t>>> rows;
    const int64_t failed = kModelResultFailed;
    struct Case
    {
        const char* operation;
        int64_t answer;
        int64_t expected;
    };
    // Every call runs while this array is being initialized, from top to bottom, and the loop
    // afterwards merely compares. The calls share their outputs, so the checks further down cover
    // what the whole series left behind.
    const Case cases[] = {
        {"SetPCData", model.SetPCData({}, {Row(L"7", {})}, true), failed},
        {"GetNumberPaperCatalogItems", model.GetNumberPaperCatalogItems(), 0},
        {"GetPaperCatalogItemIndex", model.GetPaperCatalogItemIndex(L"7"), -1},
        {"IsPaperCatalogItemInTray", model.IsPaperCatalogItemInTray(L"7"), false},
        {"IsPaperCatalogSorted", model.IsPaperCatalogSorted(), false},
        {"GetPaperCatalogDataRows", model.GetPaperCatalogDataRows(rows), failed},
        {"GetPaperCatalogItemPPDvalues", model.GetPaperCatalogItemPPDvalues(L"7", pairs), failed},
        {"GetPaperCatalogItemPageSize", model.GetPaperCatalogItemPageSize(L"7", text), failed},
        {"SetPaperCatalogValues", model.SetPaperCatalogValues(L"7", pair), failed},
        {"GetMediaKeysRelatedToPC", model.GetMediaKeysRelatedToPC(pairs), failed},
        {"GetPaperCatalogItemKey", model.GetPaperCatalogItemKey(0).empty(), true},
        {"ResetPaperCatalogControl", model.ResetPaperCatalogControl(), failed},
        {"IsTintwellExpertColorMode", model.IsTintwellExpertColorMode(L"CMYK"), false},
        {"SetTintwellServerDefaults", model.SetTintwellServerDefaults(pairs), failed},
        {"GetMediaDefinedOutputProfile", model.GetMediaDefinedOutputProfile(pair).empty(), true},
        {"IsWatermarkColorSupported", model.IsWatermarkColorSupported(), false},
        {"IsWatermarkPositionSupported", model.IsWatermarkPositionSupported(), false},
        {"GetNewWatermark", model.GetNewWatermark() == nullptr, true},
        {"GetWatermark", model.GetWatermark(1) == nullptr, true},
        {"GetWatermark text", model.GetWatermark(1, text), failed},
        {"GetMixedMediaKey", model.GetMixedMediaKey().empty(), true},
        {"IsMixedMediaTabEnabled", model.IsMixedMediaTabEnabled(), false},
        {"IsMixedMediaPropertyKey", model.IsMixedMediaPropertyKey(L"RangeNum0"), false},
        {"GetMixedMediaSettingIndexFromPageIndex", model.GetMixedMediaSettingIndexFromPageIndex(1),
         -1},
        {"GetJobMixedMediaSettings", model.GetJobMixedMediaSettings(-1, pairs), failed},
        {"ResetMixedMedia", model.ResetMixedMedia(0), failed},
        {"RestoreJobDefaultMixedMediaSettings", model.RestoreJobDefaultMixedMediaSettings(0),
         failed},
        {"SetMixedMediaTabDisabled", model.SetMixedMediaTabDisabled(true), failed},
        {"IsJobTemplate", model.IsJobTemplate(L"T"), false},
        {"CreateJobTemplate", model.CreateJobTemplate(L"T", L"1", {}, TemplatePreset), failed},
        {"ApplyJobTemplate", model.ApplyJobTemplate(L"T", false, TemplatePreset), failed},
        {"GetJobTemplates", model.GetJobTemplates(keys, TemplatePreset), failed},
        {"SaveJobTemplates", model.SaveJobTemplates(L"/nonexistent/presets.xml"), failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.operation;

    // These calls are run for their side effects alone: without the features they must do nothing,
    // and the keys must still hold their one entry.
    model.UpdatePaperCatalogSortItems({0});
    model.GetTintwellExpertKeys(keys, false);
    model.AddWatermarks({L"0,0,120,120,120,0,0,0,0,400,0,72,Helvetica,DRAFT"});
    model.DeleteWatermark(1);
    EXPECT_EQ(keys, Keywords{L"kept"});
    EXPECT_EQ(pairs, (Pairs{{L"kept", L"kept"}}));
    EXPECT_EQ(pair, KeyValue(L"kept", L"kept"));
    EXPECT_EQ(text, L"kept");
    // Unlike the outputs above, this list is emptied even though the call fails, so a caller must
    // not expect old headers to survive.
    pairs = {{L"stale", L""}};
    EXPECT_EQ(model.GetPaperCatalogHeaders(pairs), kModelResultFailed);
    EXPECT_TRUE(pairs.empty()) << "emptied also without a catalog";
}

class PaperCatalogFeature : public ModelFixture
{
protected:
    PaperCatalogFeature()
    {
        // The catalog's own control *QnPCMID is deliberately not added here, since
        // InitPaperCatalogInfo is expected to create it.
        AddOptions(L"*MediaType", {L"Plain", L"Film"});
        AddOptions(L"*QnPCInUse", {L"False", L"True"});
        AddOptions(L"*Other", {L"A"});
        model->AddQuarnKeyValue(L"QnPaperCatalog", L"krd");
    }
};

TEST_F(PaperCatalogFeature, CreatesTheCatalogControlFirstInItsGroupWithoutOptions)
{
    ASSERT_EQ(model->InitPaperCatalogInfo(), kModelResultOk);
    Keywords media;
    model->GetGroupControls(L"FPMedia", media, false);
    // The fixture's controls were added earlier, so finding the new one at the front shows that it
    // was inserted there and not appended.
    EXPECT_EQ(media.front(), L"*QnPCMID");
    CStdStr<wchar_t> ppdDefault;
    model->GetControlPPDDefault(L"*QnPCMID", ppdDefault);
    EXPECT_EQ(ppdDefault, L"-1");
    EXPECT_TRUE(model->ControlHasFlag(L"*QnPCMID", L"Impose"));
    // Starts at -1 so that the 0 below is known to have been written by the call.
    int32_t options = -1;
    model->GetControlOptionCount(L"*QnPCMID", options);
    EXPECT_EQ(options, 0);

    QnControl* inUse = model->FindQnControlFromKeyword(L"*QnPCInUse");
    model->GetControlPPDDefault(L"*QnPCInUse", ppdDefault);
    EXPECT_EQ(ppdDefault, L"False");
    // The flags must still be set after a reset, which shows that they do not depend on a state
    // that Reset clears.
    inUse->Reset();
    EXPECT_TRUE(inUse->IsHidden() && inUse->IsInternal()) << "for good";
    EXPECT_FALSE(inUse->IsEnabledField());
}

TEST_F(PaperCatalogFeature, RebuildsTheEntriesOnlyWhenAsked)
{
    model->InitPaperCatalogInfo();
    const Pairs headers = {{L"DescriptiveName", L"Name"}};
    const std::vector<PaperCatalogRow> rows = {Row(L"7", {{L"*MediaType", L"Plain"}}),
                                               Row(L"9", {{L"*MediaType", L"Film"}})};
    // Without a rebuild the rows are stored and counted, but the catalog control gets no options
    // yet, so the user would not see them.
    EXPECT_EQ(model->SetPCData(headers, rows, /*rebuild=*/false), kModelResultOk);
    EXPECT_EQ(model->GetNumberPaperCatalogItems(), 2);
    Keywords keys;
    model->GetControlOptionKeys(L"*QnPCMID", keys);
    EXPECT_TRUE(keys.empty());

    EXPECT_EQ(model->SetPCData(headers, rows, /*rebuild=*/true), kModelResultOk);
    model->GetControlOptionKeys(L"*QnPCMID", keys);
    // The rebuilt options begin with -1, the control's PPD default, followed by the ids in row
    // order.
    EXPECT_EQ(keys, (Keywords{L"-1", L"7", L"9"}));
    Pairs read;
    EXPECT_EQ(model->GetPaperCatalogHeaders(read), kModelResultOk);
    EXPECT_EQ(read, headers);
    // Catalog indexes count rows and not options: id 9 is row 1, although it stands third in the
    // option list because of the leading -1.
    EXPECT_EQ(model->GetPaperCatalogItemIndex(L"9"), 1);
    EXPECT_EQ(model->GetPaperCatalogItemKey(0), L"7");
    KeyValue name;
    // The pair is an output here: it receives the keyword of the name control and the name of the
    // row.
    EXPECT_EQ(model->SetPaperCatalogValues(L"9", name), kModelResultOk);
    EXPECT_EQ(name, KeyValue(L"*QnPCName", L"name of 9"));
}

TEST_F(PaperCatalogFeature, ResetsTheEntryOfTheCurrentSettingAndTheSelectedJobs)
{
    model->InitPaperCatalogInfo();
    // The rebuild turns id 7 into an option, so that the settings below refer to an existing
    // entry.
    model->SetPCData({}, {Row(L"7", {})}, true);
    CreateSelectedJobs(2);
    // This replaces the selection of both jobs, so job 1 alone follows the current setting from
    // here on.
    model->SetJobSelected({1});
    model->SetControlSetting(L"*QnPCMID", L"7");
    // Job 0 is not selected, so it has to be given the entry directly. The reset must then pass it
    // by.
    model->SetJobControlSetting(0, KeyValue(L"*QnPCMID", L"7"));
    EXPECT_EQ(model->ResetPaperCatalogControl(), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*QnPCMID"), L"-1");
    EXPECT_EQ(JobSetting(*model, 1, L"*QnPCMID"), L"-1");
    EXPECT_EQ(JobSetting(*model, 0, L"*QnPCMID"), L"7") << "not selected";
}

TEST(PaperCatalogAttribute, IsNeededBesidesTheServer)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    // A server is present this time, so the scope named by the attribute is what prevents the
    // catalog.
    model.AddQuarnKeyValue(L"QnPaperCatalog", L"driver"); // declared for the other scope
    EXPECT_EQ(model.InitPaperCatalogInfo(), kModelResultFailed);
}

class ExpertColor : public ModelFixture
{
protected:
    // The group has to exist before the tests put their colour controls into it.
    ExpertColor() { model->CreateGroup(KeyValue(L"FPColor", L"Colour"), false); }
};

TEST_F(ExpertColor, ADeviceWithOnlyAnOutputProfileGainsAnInternalColourMode)
{
    AddOptions(L"*QnOutProfile", {L"DEFAULT_MEDIA", L"Profile1"}, L"FPColor");
    // There is no colour mode control yet, so the initialization creates one that offers CMYK.
    // That is the mode in which the expert settings apply.
    ASSERT_EQ(model->InitTintwellExpertInfo(), kModelResultOk);
    QnControl* colorMode = model->FindQnControlFromKeyword(L"*QnColorMode");
    ASSERT_NE(colorMode, nullptr);
    EXPECT_EQ(colorMode->GetDisplayName(), L"Tintwell");
    EXPECT_EQ(colorMode->GetGroupKeyword(), L"FPColor");
    CStdStr<wchar_t> name;
    model->GetControlOptionName(L"*QnColorMode", L"CMYK", name);
    EXPECT_EQ(name, L"Print Mode");
    colorMode->Reset();
    EXPECT_TRUE(colorMode->IsInternal()) << "for good";

    EXPECT_TRUE(model->IsTintwellExpertColorMode(L"CMYK"));
    EXPECT_FALSE(model->IsTintwellExpertColorMode(L"RGB"));
    KeyValue profile;
    // The result is the keyword of the profile control, while the pair receives the option that
    // leaves the choice to the media, as key and as name.
    EXPECT_EQ(model->GetMediaDefinedOutputProfile(profile), L"*QnOutProfile");
    EXPECT_EQ(profile, KeyValue(L"DEFAULT_MEDIA", L"DEFAULT_MEDIA"));
    Keywords keys;
    model->GetTintwellExpertKeys(keys, false);
    EXPECT_EQ(keys, Keywords{L"*QnOutProfile"});
}

TEST_F(ExpertColor, WithAServerTheExpertModeBecomesTheDefaultUnlessCorvane)
{
    struct Case
    {
        bool hasServer;
        bool corvane;
        const wchar_t* ppdDefault;
        bool printerDefaultEnabled;
    };
    // The default moves to CMYK just when there is a server and the device is not marked as
    // Corvane, and the printer default option is then disabled. In the two other cases the RGB
    // default stays.
    const Case cases[] = {
        {true, false, L"CMYK", false},
        {true, true, L"RGB", true},
        {false, false, L"RGB", true},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh model, since the server flag is fixed at construction and the
        // controls of the previous case would still be there. The colour group goes with the old
        // model and has to be created again.
        model = std::make_unique<QnControlInfo>(false, c.hasServer, ScopeJobManagement,
                                                PdlPostScript, LanguageDefault);
        model->CreateGroup(KeyValue(L"FPColor", L"Colour"), false);
        if (c.corvane)
            model->SetQnSpecialOption(L"*Corvane", L"True");
        AddOptions(L"*QnColorMode", {L"QnColorModeDEF", L"RGB", L"CMYK"}, L"FPColor");
        // Starting from RGB makes a change to CMYK visible.
        model->FindSettingControl(L"*QnColorMode")->SetPPDDefault(L"RGB", L"RGB");
        ASSERT_EQ(model->InitTintwellExpertInfo(), kModelResultOk);
        CStdStr<wchar_t> ppdDefault;
        model->GetControlPPDDefault(L"*QnColorMode", ppdDefault);
        EXPECT_EQ(ppdDefault, c.ppdDefault) << c.hasServer << c.corvane;
        // Starts with the opposite of the expected value, so the check fails if the call does not
        // write its output.
        bool enabled = !c.printerDefaultEnabled;
        model->GetControlOptionEnabled(L"*QnColorMode", L"QnColorModeDEF", enabled);
        EXPECT_EQ(enabled, c.printerDefaultEnabled) << c.hasServer << c.corvane;
    }
}

TEST_F(ExpertColor, AColourModeWithoutCMYKHasNoExpertSettings)
{
    AddOptions(L"*QnColorMode", {L"RGB", L"Gray"}, L"FPColor");
    AddOptions(L"*QnOutProfile", {L"Profile1"}, L"FPColor");
    // The initialization creates a missing colour mode but does not add CMYK to an existing one,
    // so it fails here despite the output profile.
    EXPECT_EQ(model->InitTintwellExpertInfo(), kModelResultFailed);
    EXPECT_FALSE(model->IsTintwellExpertColorMode(L"CMYK"));
}

class JobTemplates : public ModelFixture
{
protected:
    JobTemplates()
    {
        AddOptions(L"*Duplex", {L"False", L"True"});
        AddOptions(L"*QnUserAuthPwd", {L"secret"});
        // This control stands for a password; its setting must not turn up in any template.
        model->FindQnControlFromKeyword(L"*QnUserAuthPwd")->AddFlags(L"Password");
        model->InitTemplateInfo();
    }

    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    Pairs Settings(const wchar_t* name) const
    {
        Pairs settings;
        EXPECT_EQ(model->GetJobTemplateSettings(name, settings, TemplatePreset), kModelResultOk);
        return settings;
    }
};

TEST_F(JobTemplates, TakeTheGivenOrTheCurrentSettingsAndTheirTimeStampButNoPassword)
{
    model->SetControlCurrentSetting(L"*Duplex", L"True");
    model->SetControlCurrentSetting(L"*QnUserAuthPwd", L"secret");
    // An empty list of settings means that the current ones are taken. The password was given a
    // current setting just before, yet the template holds the duplex setting alone.
    ASSERT_EQ(model->CreateJobTemplate(L"Current", L"17", {}, TemplatePreset), kModelResultOk);
    EXPECT_EQ(Settings(L"Current"), (Pairs{{L"*Duplex", L"True"}}));
    CStdStr<wchar_t> timeStamp;
    EXPECT_EQ(model->GetJobTemplateTimeStamp(L"Current", timeStamp), kModelResultOk);
    EXPECT_EQ(timeStamp, L"17");

    ASSERT_EQ(model->CreateJobTemplate(L"Given", L"18", {{L"*Duplex", L"False"}}, TemplatePreset),
              kModelResultOk);
    EXPECT_EQ(Settings(L"Given"), (Pairs{{L"*Duplex", L"False"}}));
    // This template is created without any mixed media settings and serves as the reference for
    // the comparison below.
    model->CreateJobTemplateFromSettings(L"None", {}, {}, TemplatePreset);
    Pairs mixedMedia;
    Pairs none;
    (void)model->GetJobTemplateMixedMediaSettings(L"Given", mixedMedia);
    (void)model->GetJobTemplateMixedMediaSettings(L"None", none);
    EXPECT_EQ(mixedMedia, none) << "no mixed media with given settings";
    EXPECT_EQ(model->GetJobTemplateTimeStamp(L"Given", timeStamp), kModelResultOk);
    EXPECT_EQ(timeStamp, L"18");
}

TEST_F(JobTemplates, AreFoundByNameAndKind)
{
    model->CreateJobTemplateFromSettings(L"Tab", {}, {}, TemplateNone);
    model->CreateJobTemplateFromSettings(L"Preset", {}, {}, TemplatePreset);
    // IsJobTemplate looks at presets alone, so a template of another kind is not found although it
    // exists.
    EXPECT_FALSE(model->IsJobTemplate(L"Tab")) << "only presets";
    EXPECT_TRUE(model->IsJobTemplate(L"Preset"));
    EXPECT_EQ(model->RenameJobTemplate(L"New", L"Missing", TemplatePreset), kModelResultFailed);
    // The new name comes first and the old one second; swapped arguments would search for a
    // template that does not exist.
    EXPECT_EQ(model->RenameJobTemplate(L"Renamed", L"Preset", TemplatePreset), kModelResultOk);
    Keywords names;
    EXPECT_EQ(model->GetJobTemplates(names, TemplatePreset), kModelResultOk);
    EXPECT_EQ(names, Keywords{L"Renamed"});
    // Name and kind both have to match: the same name is not found as a preset but can be deleted
    // under its own kind.
    EXPECT_EQ(model->DeleteJobTemplate(L"Tab", TemplatePreset), kModelResultFailed);
    EXPECT_EQ(model->DeleteJobTemplate(L"Tab", TemplateNone), kModelResultOk);
    EXPECT_EQ(model->ApplyJobTemplate(L"Tab", false, TemplateNone), kModelResultFailed);
}

TEST_F(JobTemplates, ASecondStorePutAsideReplacesTheFirstUntilRestored)
{
    model->CreateJobTemplateFromSettings(L"First", {}, {}, TemplatePreset);
    // The store holding "First" is put aside and an empty one takes its place. There is room for
    // one store aside, so the next call puts "Second" aside in its stead.
    model->InitTemplateInfo();
    model->CreateJobTemplateFromSettings(L"Second", {}, {}, TemplatePreset);
    model->InitTemplateInfo(); // the store holding "First" is deleted
    EXPECT_FALSE(model->IsJobTemplate(L"Second"));
    // Brings back the store that was put aside last and drops the empty one created after it.
    EXPECT_EQ(model->RestoreTemplateInfo(), kModelResultOk);
    EXPECT_TRUE(model->IsJobTemplate(L"Second"));
    EXPECT_FALSE(model->IsJobTemplate(L"First"));
    // With nothing put aside the call still succeeds and must leave the present store as it is,
    // not empty it.
    EXPECT_EQ(model->RestoreTemplateInfo(), kModelResultOk) << "nothing put aside";
    EXPECT_TRUE(model->IsJobTemplate(L"Second"));
}

TEST(Watermarks, SupportColourOnColourDevicesAndPositionsOnPostScriptDevices)
{
    struct Case
    {
        bool colorDevice;
        Qn_PDL pdl;
    };
    // Colour support follows the device flag and position support follows the page description
    // language.
    for (const Case& c : {Case{true, PdlPostScript}, Case{false, PdlPcl}}) {
        QnControlInfo model(false, true, ScopeDriver, c.pdl, LanguageDefault);
        // The colour flag is set before the watermarks are initialized, so that it is already
        // known at that point.
        model.SetColorDevice(c.colorDevice);
        model.InitWatermarkInfo();
        EXPECT_EQ(model.IsWatermarkColorSupported(), c.colorDevice);
        EXPECT_EQ(model.IsWatermarkPositionSupported(), c.pdl == PdlPostScript);

        // The new watermark belongs to the caller and is not yet in the list; moving it into
        // AddWatermark hands it over to the model.
        std::unique_ptr<QnWatermark> added = model.GetNewWatermark();
        ASSERT_NE(added, nullptr);
        added->SetText(L"DRAFT");
        model.AddWatermark(std::move(added));
        // The last field of the settings string is the text, so this watermark reads COPY. It is
        // appended and becomes number 2.
        model.AddWatermarks({L"0,0,120,120,120,0,0,0,0,400,0,72,Helvetica,COPY"});
        CStdStr<wchar_t> settings;
        EXPECT_EQ(model.GetWatermark(2, settings), kModelResultOk);
        EXPECT_EQ(model.GetWatermark(1)->GetText(), L"DRAFT");
        // Watermarks are numbered from 1 without gaps, so deleting the first moves COPY from 2 to
        // 1 and leaves no number 2. A number kept from before a deletion may therefore name
        // another watermark.
        model.DeleteWatermark(1);
        EXPECT_EQ(model.GetWatermark(1)->GetText(), L"COPY");
        EXPECT_EQ(model.GetWatermark(2), nullptr);
        EXPECT_EQ(model.CheckConstraintLinks(), "");
    }
}

} // namespace
