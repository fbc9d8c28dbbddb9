/*
 * Checks how lists of key and value pairs are rewritten in place between the host's form and the
 * model's, and how such lists are read from the controls and applied to them. The fixture builds
 * one small device in its constructor, and the scope it passes on decides how a custom size is
 * written: the driver scope and job management follow different rules. Expected values are mostly
 * whole lists, so the order of the pairs, and the place where one is added or dropped, are part of
 * what is checked. A shared helper converts one list several times, with and without controls
 * resolved beforehand, and demands the same result each time.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "PaperCatalogRow.h"
#include "QnGroupControl.h"
#include "QnPageRangeControl.h"
#include "ScopedLocale.h"

namespace {

using Pairs = std::vector<KeyValue>;

// A driver-scope device with page and print sizes, custom sizes up to 612.5 x 792 points, a
// booklet cover size and an installable option.
class SettingsLists : public ModelFixture
{
protected:
    explicit SettingsLists(CTRL_SCOPE scope = ScopeDriver) : ModelFixture(scope)
    {
        // The group comes first because the finisher below is put into it by name. Belonging to
        // this group is what lets the conversion drop the finisher's pair.
        model->CreateGroup(KeyValue(L"QnPPInstallableOptions", L"Installable"), false);
        AddOptions(L"*PageSize", {L"Letter", L"A4"});
        AddOptions(L"*QnPrintSize", {L"SameAsPageSize", L"Letter"});
        AddOptions(L"*QnFinisher", {L"None", L"Stapler"}, L"QnPPInstallableOptions");
        AddOptions(L"*Duplex", {L"False", L"True"});
        // The bounds are hundredths of a point: 61250 stands for 612.5 points and 79200 for 792.
        // Sizes in the converted lists use the same scale.
        AddRange(L"*QnCustomPageSizeWidth", 7200, 61250);
        AddRange(L"*QnCustomPageSizeHeight", 7200, 79200);
        model->InitCustomPageSizeInfo();
    }
};

// The same device in the job-management scope. Here a custom size keeps its own pair and gains
// pairs for units, width and height, where the driver scope folds a custom page size into one
// named option.
class JobManagementSettingsLists : public SettingsLists
{
protected:
    JobManagementSettingsLists() : SettingsLists(ScopeJobManagement) {}
};

TEST_F(SettingsLists, HostKeysGetTheirStarAndInstallableOptionsStayWithTheServer)
{
    // One list for three rules: a key without a star gains one, the pair of an installable option
    // is dropped although its key is well formed, and an empty key becomes a bare star with its
    // value kept.
    Pairs list = {{L"Duplex", L"True"}, {L"*QnFinisher", L"Stapler"}, {L"", L"x"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*Duplex", L"True"}, {L"*", L"x"}}));

    // The same group and finisher, but with hasServer false. The pair now survives and gains its
    // star, so the drop above depends on that flag as well as on the group.
    QnControlInfo withoutServer(false, /*hasServer=*/false, ScopeDriver, PdlPostScript,
                                LanguageDefault);
    withoutServer.CreateGroup(KeyValue(L"QnPPInstallableOptions", L"Installable"), false);
    withoutServer.CreateControl(L"QnPPInstallableOptions", UITypePickOne, L"",
                                KeyValue(L"*QnFinisher", L"Finisher"), false);
    list = {{L"QnFinisher", L"Stapler"}};
    withoutServer.ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*QnFinisher", L"Stapler"}}));
}

// The controls a conversion gives with its list name each pair's control by position, through
// pairs dropped (an installable option, the driver's custom size) and added (the custom size's
// parts), as a lookup of the converted keys finds them; controls known before for the list's
// first keys change nothing, and are passed over once the store has changed.
void ExpectControlsOfTheConvertedList(QnControlInfo& model, const Pairs& given)
{
    // The conversion without a control list is the reference. Asking for controls, or passing
    // known ones, must not change the pairs that come out.
    Pairs plain = given;
    model.ConvertSettingsToUI(plain);

    Pairs list = given;
    QnListControls resolved;
    model.ConvertSettingsToUI(list, &resolved);
    EXPECT_EQ(list, plain);
    // The control list may be shorter than the pairs, so only the positions it covers are
    // compared. It must not be longer, because the loop uses its index on both lists; a failed
    // assertion leaves the helper before that happens.
    ASSERT_LE(resolved.controls.size(), list.size());
    // Traits run parallel to the controls, one entry for each, and must equal what TraitsOf
    // derives from the control at the same position.
    ASSERT_EQ(resolved.traits.size(), resolved.controls.size());
    for (std::size_t index = 0; index < resolved.controls.size(); ++index) {
        EXPECT_EQ(resolved.controls[index], model.FindSettingControl(list[index].key))
            << "position " << index;
        EXPECT_EQ(resolved.traits[index], QnListControls::TraitsOf(resolved.controls[index]))
            << "position " << index;
    }

    // Tries each prefix of the list, from no known key up to all of them, which is why the bound
    // is inclusive. A list of three pairs gets four rounds, and an empty list still gets one.
    for (std::size_t first = 0; first <= given.size(); ++first) {
        SCOPED_TRACE(testing::Message() << first << " keys known");
        QnListControls known;
        // Resolved from the keys as given, before any conversion. The positions in known therefore
        // belong to the unconverted list, and the conversion has to keep them in step while it
        // drops and adds pairs.
        model.ResolveControls(Pairs(given.begin(), given.begin() + first), known);
        Pairs again = given;
        QnListControls withKnown;
        model.ConvertSettingsToUI(again, &withKnown, &known);
        EXPECT_EQ(again, plain);
        EXPECT_EQ(withKnown.controls, resolved.controls);
        EXPECT_EQ(withKnown.traits, resolved.traits);
    }
}

TEST_F(SettingsLists, ConversionNamesTheControlOfEachPairItLeaves)
{
    // The first list drops its second pair, so the later ones move up, and it also holds an
    // unknown key, an empty key and the same control twice. The second folds a custom size into
    // the page size. The third loses its only pair, and the last is empty from the start.
    const std::vector<Pairs> lists = {
        {{L"Duplex", L"True"},
         {L"*QnFinisher", L"Stapler"},
         {L"PageSize", L"A4"},
         {L"NoSuchKey", L"x"},
         {L"", L"x"},
         {L"*Duplex", L"False"},
         {L"QnCustomPageSizeWidth", L"200.5"}},
        {{L"*PageSize", L"Custom"},
         {L"*CustomPageSize", L"595 842"},
         {L"*Duplex", L"True"},
         {L"QnFinisher", L"None"},
         {L"QnPrintSize", L"Letter"}},
        {{L"*QnFinisher", L"Stapler"}},
        {},
    };
    for (const Pairs& list : lists)
        ExpectControlsOfTheConvertedList(*model, list);
}

TEST_F(JobManagementSettingsLists, ConversionNamesTheControlOfEachPairItLeaves)
{
    // In this scope a custom size adds pairs for its units, width and height, so positions are
    // checked while the list grows and not only while it shrinks.
    ExpectControlsOfTheConvertedList(*model, {{L"*PageSize", L"CustomPageSize0"},
                                              {L"*CustomPageSize", L"595 842"},
                                              {L"Duplex", L"True"},
                                              {L"*QnFinisher", L"Stapler"}});
}

TEST_F(SettingsLists, ControlsKnownBeforeTheStoreChangedAreFoundAgain)
{
    const Pairs given = {{L"*Duplex", L"True"}, {L"*PageSize", L"A4"}};
    // Filled before the replacement below, so its first entry names the old duplex control. The
    // conversion has to notice that the store has changed and look the key up again.
    QnListControls known;
    model->ResolveControls(given, known);
    QnOptionControl* old = model->FindOptionControl(L"*Duplex");
    auto replacement = std::make_unique<QnPageRangeControl>(*old);
    // Taken as a bare pointer now because the move below leaves replacement empty. Afterwards this
    // is the test's only way to name the new control.
    QnSettingControl* fresh = replacement.get();
    ASSERT_EQ(model->GetGroupControl().ReplaceControl(old, std::move(replacement)), kModelResultOk);

    Pairs list = given;
    QnListControls resolved;
    model->ConvertSettingsToUI(list, &resolved, &known);
    ASSERT_EQ(resolved.controls.size(), 2u);
    // An entry taken over from known would give the old control here. The page size was not
    // replaced and must still be found in its place.
    EXPECT_EQ(resolved.controls[0], fresh);
    EXPECT_EQ(resolved.controls[1], model->FindSettingControl(L"*PageSize"));
}

TEST_F(SettingsLists, ACustomPageSizeBecomesANamedPageSizeOptionInTheDriverScope)
{
    // The driver scope keeps the size in the option's display name: "Custom" turns into the key
    // CustomPageSize0, the option is named "595 842", and the pair that carried the size is
    // dropped.
    Pairs list = {
        {L"*PageSize", L"Custom"}, {L"*CustomPageSize", L"595 842"}, {L"*Duplex", L"True"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*PageSize", L"CustomPageSize0"}, {L"*Duplex", L"True"}}));
    CStdStr<wchar_t> name;
    EXPECT_EQ(model->GetControlOptionName(L"*PageSize", L"CustomPageSize0", name), kModelResultOk);
    EXPECT_EQ(name, L"595 842");

    list = {{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L"300 400"}};
    model->ConvertSettingsToUI(list);
    model->GetControlOptionName(L"*PageSize", L"CustomPageSize0", name);
    EXPECT_EQ(name, L"300 400") << "the existing option is renamed";

    list = {{L"*PageSize", L"custom"}, {L"*CustomPageSize", L"wide"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*PageSize", L"custom"}, {L"*CustomPageSize", L"wide"}}))
        << "a size text without two numbers stays as it is";
}

TEST_F(SettingsLists, TheDriversCustomPrintSizeTakesTheCustomSizeControls)
{
    // The custom size wins over the "Letter" the host sent for the print size. Points become
    // hundredths, so 500 gives 50000 and 600 gives 60000. Unlike the custom page size in this
    // scope, the pair with the size text stays.
    Pairs list = {{L"*QnPrintSize", L"Letter"}, {L"*CustomPrintSize", L"500 600"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*QnPrintSize", L"CustomPrintSize"},
                           {L"*CustomPrintSize", L"500 600"},
                           {L"*QnCustomPageSizeUnits", L"Point"},
                           {L"*QnCustomPageSizeWidth", L"50000"},
                           {L"*QnCustomPageSizeHeight", L"60000"}}));
}

TEST_F(JobManagementSettingsLists, ACustomSizeSelectsTheCustomPageSizeOption)
{
    Pairs list = {{L"*PageSize", L"custom"}, {L"*CustomPageSize", L"612 792"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*PageSize", L"CustomPageSize0"},
                           {L"*CustomPageSize", L"612 792"},
                           {L"*QnCustomPageSizeUnits", L"Point"},
                           {L"*QnCustomPageSizeWidth", L"61200"},
                           {L"*QnCustomPageSizeHeight", L"79200"}}));

    // 700 points would be 70000, above the fixture's 61250, and 900 would be 90000, above 79200,
    // so both are cut to the bound. The size text itself keeps "700 900", and the page size pair
    // goes to the end of the list.
    list = {{L"*CustomPageSize", L"700 900"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*CustomPageSize", L"700 900"},
                           {L"*QnCustomPageSizeUnits", L"Point"},
                           {L"*QnCustomPageSizeWidth", L"61250"},
                           {L"*QnCustomPageSizeHeight", L"79200"},
                           {L"*PageSize", L"CustomPageSize0"}}))
        << "a missing page size is added; the size is held within the custom ranges";

    // A value that is no size leaves the list alone: A4 stays selected and no units, width or
    // height are added.
    list = {{L"*PageSize", L"A4"}, {L"*CustomPageSize", L"False"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*PageSize", L"A4"}, {L"*CustomPageSize", L"False"}}));
}

TEST_F(SettingsLists, TheBookletCoverSizeShowsTheUsersDecimalSeparator)
{
    struct Case
    {
        const char* locale;
        const wchar_t* ui;
    };
    // The host writes a point in either locale. Only the text shown to the user follows the
    // locale, so the C case comes out unchanged and the German one swaps the point for a comma.
    for (const Case& c : {Case{"C", L"1224.5 792"}, Case{"de_DE.UTF-8", L"1224,5 792"}}) {
        const ScopedLocale numbers(LC_NUMERIC, c.locale);
        // The skip returns from the whole test. With the C locale first in the list, that case has
        // already been checked on a machine that lacks the German one.
        if (!numbers.IsSet())
            GTEST_SKIP() << c.locale << " is not installed";
        Pairs list = {{L"*QnBookCoverSize", L"1224.5 792"}};
        model->ConvertSettingsToUI(list);
        EXPECT_EQ(list.front().value, c.ui) << c.locale;
    }
}

TEST_F(SettingsLists, HostNumbersKeepTheirPointUnderAGermanLocale)
{
    // With a comma as the decimal separator, a parse that follows the locale, such as strtod,
    // would stop at the point and read 1.25 as 1. The round trip below fails if either direction
    // does that.
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    auto* margin = static_cast<QnValueControl*>(model->CreateControl(
        L"FPLayout", UITypeFloatRange, L"", KeyValue(L"*QnMargin", L"Margin"), false));
    margin->SetMaximum(1000);
    margin->SetPrecision(2);
    // The host counts in inches and the model in points with two decimals: 1.25 times 72 is 90,
    // stored as 9000. The way back divides by 100 and by 72 and must give the host's own text
    // again.
    margin->ConvertUnits(L"Inch", L"Point");

    Pairs list = {{L"*QnMargin", L"1.25"}};
    model->ConvertSettingsToUI(list);
    EXPECT_EQ(list, (Pairs{{L"*QnMargin", L"9000"}})) << "1.25 in is 90 points";
    Pairs mixedMedia;
    model->ConvertJobPropertiesFromUI(list, mixedMedia, false);
    EXPECT_EQ(list, (Pairs{{L"*QnMargin", L"1.25"}}));
}

TEST_F(SettingsLists, NamesCatalogEntriesAndNeverHandsOutAnEmptyKey)
{
    // This model has no paper catalog. The cover's id still gets a name pair right behind it, with
    // an empty value, while the plain media id gets no companion at all, and above all none with
    // an empty key.
    Pairs list = {{L"*QnPCMID", L"7"}, {L"*QnCoverSizePCMID", L"9"}, {L"*Duplex", L"True"}};
    Pairs mixedMedia;
    model->ConvertJobPropertiesFromUI(list, mixedMedia, false);
    EXPECT_EQ(list, (Pairs{{L"*QnPCMID", L"7"},
                           {L"*QnCoverSizePCMID", L"9"},
                           {L"*QnCoverSizePCName", L""},
                           {L"*Duplex", L"True"}}));

    QnControlInfo withCatalog(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    withCatalog.CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    withCatalog.AddQuarnKeyValue(L"QnPaperCatalog", L"KRD");
    ASSERT_EQ(withCatalog.InitPaperCatalogInfo(), kModelResultOk);
    PaperCatalogRow plain;
    plain.id = KeyValue(L"7", L"Plain 80");
    // The catalog holds one row, id 7, so that id gains the pair with "Plain 80". The cover's id
    // -1 is not in it, and its own text then serves as the name.
    withCatalog.SetPCData({}, {plain}, true);
    list = {{L"*QnPCMID", L"7"}, {L"*QnCoverSizePCMID", L"-1"}};
    withCatalog.ConvertJobPropertiesFromUI(list, mixedMedia, false);
    EXPECT_EQ(list, (Pairs{{L"*QnPCMID", L"7"},
                           {L"*QnPCName", L"Plain 80"},
                           {L"*QnCoverSizePCMID", L"-1"},
                           {L"*QnCoverSizePCName", L"-1"}}));
}

TEST_F(SettingsLists, AllPagesGoBackToTheHostAsOneDash)
{
    Pairs list;
    // The model writes all pages as 1-999999, the host as 1 and an open dash. Both pairs hold the
    // same text, so the second call shows that the rewrite stops after the first pair; without
    // fixRange neither is touched.
    Pairs mixedMedia = {{L"RangeNum1", L"1-999999"}, {L"RangeNum2", L"1-999999"}};
    model->ConvertJobPropertiesFromUI(list, mixedMedia, /*fixRange=*/false);
    EXPECT_EQ(mixedMedia.front().value, L"1-999999");
    model->ConvertJobPropertiesFromUI(list, mixedMedia, /*fixRange=*/true);
    EXPECT_EQ(mixedMedia, (Pairs{{L"RangeNum1", L"1-"}, {L"RangeNum2", L"1-999999"}}))
        << "only the first";
}

TEST_F(JobManagementSettingsLists, AllPagesComeFromTheHostAsTheWholeRange)
{
    model->AddQuarnKeyValue(L"QnMixedMedia", L"KRD");
    ASSERT_EQ(model->InitMixedMediaInfo(), kModelResultOk);
    // The range pairs go to the mixed media list, where both take the key PageRange and keep their
    // order. The remaining pair goes to the other list and gains its star. Only the open range
    // depends on fixRange; 3-5 is the same either way.
    const Pairs host = {{L"Duplex", L"True"}, {L"RangeNum0", L"1-"}, {L"RangeNum1", L"3-5"}};
    for (const bool fixRange : {false, true}) {
        Pairs ui;
        Pairs mixedMedia;
        model->ConvertJobPropertiesToUI(host, ui, mixedMedia, fixRange);
        EXPECT_EQ(ui, (Pairs{{L"*Duplex", L"True"}}));
        EXPECT_EQ(mixedMedia,
                  (Pairs{{L"PageRange", fixRange ? L"1-999999" : L"1-"}, {L"PageRange", L"3-5"}}));
    }
}

TEST_F(JobManagementSettingsLists, CurrentSettingsLeaveOutUnsetAndInternalControls)
{
    // The fixture's page sizes are Letter and A4 alone, so the custom option is added before it is
    // selected below.
    model->CreateControlOptions(L"*PageSize", {KeyValue(L"CustomPageSize0", L"")}, false);
    model->FindQnControlFromKeyword(L"*QnPrintSize")->SetInternal(true);
    CreateSelectedJobs(2);
    model->SetJobControlSetting(0, KeyValue(L"*Duplex", L"True"));
    model->SetJobControlSetting(1, KeyValue(L"*Duplex", L"False"));
    model->LoadSelectedJobs();
    ASSERT_EQ(model->SetControlSetting(L"*PageSize", L"CustomPageSize0"), kModelResultOk);
    model->SetCustomPageSizeSetting(L"500 600");

    // The list starts with a pair of its own to show that settings are appended and nothing is
    // cleared. The custom size follows the page size it belongs to, and its text gains two
    // decimals.
    Pairs settings = {{L"First", L"kept"}};
    EXPECT_EQ(model->GetControlsCurrentSettings(settings), kModelResultOk);
    EXPECT_EQ(settings, (Pairs{{L"First", L"kept"},
                               {L"*PageSize", L"CustomPageSize0"},
                               {L"*CustomPageSize", L"500.00 600.00"}}))
        << "the jobs' duplex settings differ; the print size and the custom size's own "
           "controls are internal";
}

TEST_F(JobManagementSettingsLists, AppliesAllButRefusedPairsAndPutsTheSwitchesBack)
{
    // Duplex on and A4 exclude each other. The list below asks for both, which works only while
    // the constraints of the listed controls are switched off.
    Line(KeyValue(L"*Duplex", L"True"), KeyValue(L"*PageSize", L"A4"));
    CreateSelectedJobs(2);
    for (int32_t job = 0; job < 2; ++job) {
        model->SetJobControlSetting(job, KeyValue(L"*Duplex", L"False"));
        model->SetJobControlSetting(job, KeyValue(L"*PageSize", L"Letter"));
    }
    // Job 1 alone holds a print size whose control is disabled for that job, so a new print size
    // is refused there while job 0 can take it.
    model->SetJobControlSetting(1, KeyValue(L"*QnPrintSize", L"Letter"));
    model->SetJobControlEnabled(1, L"*QnPrintSize", false);
    model->LoadSelectedJobs();
    // One switch is off before the call and the duplex one is on. Simply switching everything on
    // afterwards would therefore be noticed.
    model->SetControlConstraintEnabled(L"*QnPrintSize", false);

    // Duplex and print size are listed twice on purpose: a switch saved again at its second
    // mention would be saved as off and stay off. The refusal in job 1 makes the result a failure,
    // yet the other pairs are still applied.
    EXPECT_EQ(model->SetControlsSettings({{L"*Duplex", L"True"},
                                          {L"*QnPrintSize", L"SameAsPageSize"},
                                          {L"*PageSize", L"A4"},
                                          {L"*QnPrintSize", L"Letter"},
                                          {L"*Duplex", L"True"}},
                                         /*checkJobs=*/true, /*convert=*/false),
              kModelResultFailed)
        << "job 1 cannot leave its print size";
    for (int32_t job = 0; job < 2; ++job) {
        EXPECT_EQ(JobSetting(*model, job, L"*Duplex"), L"True");
        EXPECT_EQ(JobSetting(*model, job, L"*PageSize"), L"A4") << "the listed duplex allows it";
    }
    // Job 0 ends with the value of the later of its two print size pairs.
    EXPECT_EQ(JobSetting(*model, 0, L"*QnPrintSize"), L"Letter");
    EXPECT_TRUE(model->GetControlConstraintEnabled(L"*Duplex")) << "listed twice";
    EXPECT_FALSE(model->GetControlConstraintEnabled(L"*QnPrintSize")) << "switched off before";
    // The constraint is in force again: with duplex on, A4 is refused when it is set by itself.
    EXPECT_EQ(model->SetControlSetting(L"*PageSize", L"A4"), kModelResultConstrained);

    model->CreateControlOptions(L"*PageSize", {KeyValue(L"CustomPageSize0", L"")}, false);
    EXPECT_EQ(model->SetControlsSettings({{L"*PageSize", L"CustomPageSize0"},
                                          {L"*CustomPageSize", L"500 600"},
                                          {L"*Duplex", L"False"}},
                                         /*checkJobs=*/false, /*convert=*/false),
              kModelResultOk);
    EXPECT_EQ(model->GetCustomPageSizeSetting(-1), L"500.00 600.00");
    EXPECT_EQ(CurrentSetting(*model, L"*Duplex"), L"False");
}

} // namespace
