// What the model adds to a loaded description file: custom size options, the copies control, the
// scale range, the page range, the Looseleaf masters, the special UI types; and the feature
// package, the localised names and the keyword choices.

#include "ModelDump.h"
#include "ModelFixture.h"
#include "ModelFixtures.h"
#include "QnGroupControl.h"
#include "QnPageRangeControl.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Turns the model's own string type into std::wstring so that results compare with plain literals.
// The order of the model's list is kept, because the copies test relies on which control comes
// first.
std::vector<std::wstring> GroupControls(const QnControlInfo& model, const std::wstring& group)
{
    std::vector<CStdStr<wchar_t>> keywords;
    model.GetGroupControls(group, keywords, /*withoutSubGrouped=*/false);
    return {keywords.begin(), keywords.end()};
}

TEST(SpecialControls, CustomSizeOptionsAndPageRange)
{
    const auto model = LoadModelFixture("reader/special-controls.ppd");
    // Option keys need not be unique: CustomPageSize0 appears twice here, so a lookup by key
    // cannot count on a single match.
    EXPECT_EQ(OptionKeys(*model, L"*PageSize"),
              (std::vector<std::wstring>{L"A4", L"CustomPageSize0", L"CustomPageSize0"}));
    // The custom print size goes in front of the declared A4, with an empty name, whereas the
    // custom page size entries stand behind it.
    EXPECT_EQ(OptionKeys(*model, L"*QnPrintSize"),
              (std::vector<std::wstring>{L"CustomPrintSize", L"A4"}));
    EXPECT_EQ(OptionNames(*model, L"*QnPrintSize"), (std::vector<std::wstring>{L"", L"A4"}));
    // The cast tests the class of the control, not just its presence. It gives null for a control
    // of another class and also when the lookup finds nothing.
    EXPECT_NE(dynamic_cast<QnPageRangeControl*>(model->FindQnControlFromKeyword(L"*QnPrange")),
              nullptr);
    EXPECT_EQ(model->GetPageRangeKey(), L"*QnPrange");
}

TEST(SpecialControls, CopiesControlByScope)
{
    // The copies control has a different keyword in each scope: "*num copies" in job management
    // and "*Qn_COPIES" in the driver.
    const auto krd = LoadModelFixture("reader/special-controls.ppd", ScopeJobManagement);
    EXPECT_EQ(GroupControls(*krd, L"FPBasic").front(), L"*num copies"); // first of its group
    EXPECT_EQ(DumpControl(*krd, L"*num copies"),
              "  *num copies \"Copies\" value type 3 group \"FPBasic\" flags \"Impose\"\n"
              "    ppd default \"1\" \"\"\n"
              "    range 1..9999 step 1 precision 0 unit \"\" default -1 current -1\n");
    EXPECT_EQ(krd->SetMaxNumCopies(500), kModelResultOk);
    // The space after 500 matters: without it the text would also be found in a range that ends at
    // 5000.
    EXPECT_NE(DumpControl(*krd, L"*num copies").find("range 1..500 "), std::string::npos);

    const auto driver = LoadModelFixture("reader/special-controls.ppd", ScopeDriver);
    const QnControl* copies = driver->FindQnControlFromKeyword(L"*Qn_COPIES");
    // A missing control has to end the test here, because the next lines go through the pointer.
    ASSERT_NE(copies, nullptr);
    EXPECT_FALSE(copies->IsEnabledField());
    EXPECT_TRUE(copies->IsInitiallyEnabled()); // a reset enables it again
    EXPECT_EQ(driver->GetAddedControls()[0].key, L"*Qn_COPIES");
}

TEST(SpecialControls, NoCopiesControlWithoutItsGroups)
{
    // With none of its groups in the file, the copies control is not created and the model has no
    // controls at all. Setting the maximum then has nothing to work on and reports a failure.
    const auto model = LoadModelFixture("reader/no-copies-group.ppd");
    EXPECT_TRUE(ControlKeywords(*model).empty());
    EXPECT_EQ(model->SetMaxNumCopies(500), kModelResultFailed);
}

TEST(SpecialControls, ScaleListBecomesARange)
{
    struct Case
    {
        const char* fixture;
        const char* dump;
    };
    // Each dump is compared whole, so type, group, flags and default text are held along with the
    // range. In every row the default and current values lie one below the minimum, 24 for 25 and
    // -1 for 0, so they name no scale inside the range.
    const Case cases[] = {
        // Listed from the largest to the smallest; the default is not the printer's.
        {"reader/scale-range.ppd",
         "  *QnScale \"Scale\" value type 3 group \"FPLayout\" flags \"Command\"\n"
         "    ppd default \"100\" \"100%\"\n"
         "    range 25..400 step 1 precision 0 unit \"\" default 24 current 24\n"},
        // The printer's default first: the range starts at the next option.
        {"kitchen-sink.ppd",
         "  *QnScale \"Scale\" value type 3 group \"FPLayout\" flags \"Command\"\n"
         "    ppd default \"100\" \"100\"\n"
         "    range 25..400 step 1 precision 0 unit \"\" default 24 current 24\n"},
        // Nothing after the printer's default: its own key (no number) spans the range.
        {"reader/scale-single-option.ppd",
         "  *QnScale \"Scale\" value type 3 group \"FPLayout\" flags \"Command\"\n"
         "    ppd default \"100\" \"100\"\n"
         "    range 0..0 step 1 precision 0 unit \"\" default -1 current -1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(DumpControl(*LoadModelFixture(c.fixture), L"*QnScale"), c.dump);
    }
}

class ScaleRange : public ModelFixture
{
};

TEST_F(ScaleRange, PrinterDefaultSkipsTheFirstOption)
{
    QnOptionControl* scale = AddOptions(L"*QnScale", {L"25", L"50", L"100", L"200", L"400"});
    // With QnScaleDEF as the default key, the first option is taken for the printer's own entry
    // and skipped. The range therefore starts at 50 although 25 is a number too, and it ends at
    // the last option, 400.
    scale->SetPPDDefault(L"QnScaleDEF", L"Printer's default");
    scale->SetSubGroupKeyword(L"QnSGScale");
    // The new control comes back owned by the caller. It takes over the sub-group of the list, but
    // its default becomes 100 and no longer carries the QnScaleDEF key.
    const std::unique_ptr<QnValueControl> range = model->CreateScaleRangeControl(*scale);
    EXPECT_EQ(range->GetMinimum(), 50);
    EXPECT_EQ(range->GetMaximum(), 400);
    EXPECT_EQ(range->GetSubGroupKeyword(), L"QnSGScale");
    KeyValue ppdDefault;
    range->GetPPDDefault(ppdDefault);
    EXPECT_EQ(ppdDefault.key, L"100");
    EXPECT_EQ(ppdDefault.value, L"100");
}

TEST(SpecialControls, LooseleafMastersAreNumberedUpTo100)
{
    const auto krd = LoadModelFixture("reader/looseleaf.ppd", ScopeJobManagement);
    const std::vector<std::wstring> keys = OptionKeys(*krd, L"*QnUseMaster");
    // Entry 0 stands in front of the numbered masters, so index and number agree: entry 57 is
    // named "57" and entry 100 has the key formC100. The size is asserted first because the lines
    // below index up to 100.
    ASSERT_EQ(keys.size(), 101u);
    EXPECT_EQ(keys[3], L"formC3");
    EXPECT_EQ(keys[100], L"formC100");
    EXPECT_EQ(OptionNames(*krd, L"*QnUseMaster")[57], L"57");
    // Declared with "None" alone: no option 1 to follow.
    EXPECT_EQ(OptionKeys(*krd, L"*QnCreateMaster"), std::vector<std::wstring>{L"None"});

    // The driver scope does not extend the list: the same file gives three options there instead
    // of 101.
    const auto driver = LoadModelFixture("reader/looseleaf.ppd", ScopeDriver);
    EXPECT_EQ(OptionKeys(*driver, L"*QnUseMaster").size(), 3u);
}

TEST(SpecialUITypes, ByScope)
{
    struct Case
    {
        const wchar_t* keyword;
        CTRL_UITYPE krd;
        CTRL_UITYPE driver;
    };
    // Only the two size rows differ by scope. The page size chooser goes to *PageSize in job
    // management and to *QnPrintSize in the driver, and the other of the two stays a plain pick
    // list.
    const Case cases[] = {
        {L"*QnAutoScaling", UITypeScale, UITypeScale},
        {L"*QnScale", UITypeScale, UITypeScale},
        {L"*QnPrintSize", UITypePickOne, UITypePageSize},
        {L"*PageSize", UITypePageSize, UITypePickOne},
        {L"*QnPCMID", UITypePaperCatalog, UITypePaperCatalog},
        {L"*QnColorMode", UITypeColorMode, UITypeColorMode}, // "CMYK": expert colour settings
        {L"*QnPageRange", UITypePageRange, UITypePageRange},
        {L"*QuarnPrintTime", UITypeDateTime, UITypeDateTime},
        {L"*QnVDPFilePath", UITypeFilePath, UITypeFilePath},
        {L"*QnUseMaster", UITypeMasterChooser, UITypeMasterChooser},
        {L"*QnMailboxNum", UITypeMailboxNumber, UITypeMailboxNumber},
        {L"*QnBookMarginFloatPoints", UITypeUnitValue, UITypeUnitValue},
        {L"*QnBookSpine", UITypeUnitValue, UITypeUnitValue},
        {L"*QnMMTabIndent", UITypeUnitValue, UITypeUnitValue},
        {L"*QnMMTabImageX", UITypeUnitValue, UITypeUnitValue},
        {L"*QnNUpOption", UITypeNUp, UITypeNUp},
    };
    for (CTRL_SCOPE scope : {ScopeJobManagement, ScopeDriver}) {
        // Each scope loads a model of its own, so that types set for one cannot carry over into
        // the other.
        const auto model = LoadModelFixture("reader/special-ui-types.ppd", scope);
        model->InitControls(scope);
        // The keyword is printed through PrintToString because a narrow stream cannot show a
        // wchar_t pointer as text.
        for (const Case& c : cases)
            EXPECT_EQ(model->GetControlUIType(c.keyword), scope == ScopeDriver ? c.driver : c.krd)
                << testing::PrintToString(std::wstring(c.keyword)) << " in scope " << scope;
        // Starts as true so that a call which leaves it unwritten fails the check. The
        // printer-default option of auto scaling is switched off here, where both scale controls
        // have the scale type; the test with a hidden scale shows the opposite.
        bool enabled = true;
        model->GetControlOptionEnabled(L"*QnAutoScaling", L"QnAutoScalingDEF", enabled);
        EXPECT_FALSE(enabled);
    }
}

TEST(SpecialUITypes, CorvaneKeepsItsColourModeList)
{
    const auto model = LoadModelFixture("reader/special-ui-types.ppd");
    // Set before InitControls, because the types are chosen there. Without this option the same
    // control becomes UITypeColorMode, as the table above shows. The key is found either way, so
    // only the type tells the two devices apart.
    model->SetQnSpecialOption(L"*Corvane", L"True");
    model->InitControls(ScopeJobManagement);
    EXPECT_EQ(model->GetColorModeKey(), L"*QnColorMode"); // the expert colour settings exist
    EXPECT_EQ(model->GetControlUIType(L"*QnColorMode"), UITypePickOne);
}

TEST(SpecialUITypes, MeasurementsTakeTheirUnit)
{
    const auto model = LoadModelFixture("reader/special-ui-types.ppd");
    model->InitSpecialUITypes();
    // Cuts out the text from "range " up to the default that follows it. The second search has to
    // start at the range, because the dump has an earlier "ppd default" line and a match there
    // would lie before the start. A control without a range makes substr throw.
    const auto range = [&](const wchar_t* keyword) {
        const std::string dump = DumpControl(*model, keyword);
        const std::size_t at = dump.find("range ");
        return dump.substr(at, dump.find(" default", at) - at);
    };
    // Points stay points, in thousandths; millimetres are read as such and stored in points.
    EXPECT_EQ(range(L"*QnBookMarginFloatPoints"),
              "range 0..36000 step 5 precision 3 unit \"Point\"");
    // 28346 thousandths are 28.346 points, which is 10 mm at 72 points to 25.4 mm. The unit still
    // reads "MM" although the bounds are held in points, so the label alone does not tell the
    // scale of the stored numbers.
    EXPECT_EQ(range(L"*QnBookSpine"), "range 0..28346 step 5 precision 3 unit \"MM\"");
    EXPECT_EQ(range(L"*QnMMTabIndent"), "range 0..72000 step 1 precision 3 unit \"Point\"");
}

TEST(SpecialUITypes, HiddenScaleKeepsItsTypesAndThePrinterDefault)
{
    const auto model = LoadModelFixture("reader/special-ui-types.ppd");
    // The scale has to be hidden before the types are assigned. Hiding it is enough to keep auto
    // scaling a plain boolean as well, and its printer-default option stays enabled.
    model->SetControlHidden(L"*QnScale", true);
    model->InitSpecialUITypes();
    EXPECT_EQ(model->GetControlUIType(L"*QnScale"), UITypeIntegerRange);
    EXPECT_EQ(model->GetControlUIType(L"*QnAutoScaling"), UITypeBoolean);
    // Starts as false, the opposite of the expected answer, so an unwritten result is noticed.
    bool enabled = false;
    model->GetControlOptionEnabled(L"*QnAutoScaling", L"QnAutoScalingDEF", enabled);
    EXPECT_TRUE(enabled);
}

class DriverSpecialUITypes : public ModelFixture
{
protected:
    DriverSpecialUITypes() : ModelFixture(ScopeDriver) {}
};

TEST_F(DriverSpecialUITypes, PageSizeChooserWithoutAPrintSize)
{
    // With a print size present the driver leaves *PageSize a pick list, as the table above shows.
    // No *QnPrintSize is created here, so the chooser falls to *PageSize itself.
    AddOptions(L"*PageSize", {L"A4", L"Letter"});
    model->InitSpecialUITypes();
    EXPECT_EQ(model->GetControlUIType(L"*PageSize"), UITypePageSize);
}

class SpecialControlOperations : public ModelFixture
{
};

TEST_F(SpecialControlOperations, SetControlUIType)
{
    AddOptions(L"*QnBookMargin", {L"5", L"10"}); // a measurement declared as a list
    EXPECT_EQ(model->SetControlUIType(L"*QnBookMargin", UITypeUnitValue, L"MM"), kModelResultOk);
    EXPECT_EQ(model->GetControlUIType(L"*QnBookMargin"), UITypeUnitValue);
    // An unknown keyword is reported as a failure and not passed over in silence.
    EXPECT_EQ(model->SetControlUIType(L"*Missing", UITypeScale, L""), kModelResultFailed);

    QnValueControl* margin = AddRange(L"*Margin", 0, 10);
    EXPECT_EQ(model->SetControlUIType(L"*Margin", UITypeUnitValue, L""), kModelResultOk);
    EXPECT_EQ(margin->GetPrecision(), 0); // no unit: only the type changes
    EXPECT_EQ(margin->GetMaximum(), 10);
}

TEST_F(SpecialControlOperations, LocalizedStrings)
{
    AddOptions(L"*Staple", {L"None", L"Top"});
    AddOptions(L"*Qn_WATERMARK", {L"1", L"2"});
    model->CreateSubGroup(L"FPMedia", KeyValue(L"QnSGTrays", L"Trays"), L"");

    model->SetLocalizeString(L"", L"*Staple", L"Agrafage");      // a control
    model->SetLocalizeString(L"", L"FPLayout", L"Mise en page"); // no such control: a group
    model->SetLocalizeString(L"*Staple", L"Top", L"Haut");       // an option
    // An option of *Qn_WATERMARK gets its new name in brackets, while the option of *Staple takes
    // the text as it is. Option 1 is given no text and keeps its old name without brackets.
    model->SetLocalizeString(L"*Qn_WATERMARK", L"2", L"Brouillon");
    model->SetLocalizeString(L"FPMedia", L"QnSGTrays", L"Bacs"); // no such option: a sub-group
    model->SetLocalizeString(L"*Nothing", L"Nowhere", L"Dropped");

    EXPECT_EQ(model->FindQnControlFromKeyword(L"*Staple")->GetDisplayName(), L"Agrafage");
    // The indexes here and below rely on the order of the fixture's groups, with FPMedia second
    // and FPLayout third. Adding or moving a group there breaks these lines.
    EXPECT_EQ(model->GetGroupControl().GetGroupList()[2].value, L"Mise en page");
    EXPECT_EQ(OptionNames(*model, L"*Staple"), (std::vector<std::wstring>{L"None", L"Haut"}));
    EXPECT_EQ(OptionNames(*model, L"*Qn_WATERMARK"),
              (std::vector<std::wstring>{L"1", L"[Brouillon]"}));
    EXPECT_EQ(model->GetGroupControl().GetGroupList()[1].subGroups[0].value, L"Bacs");
}

TEST_F(SpecialControlOperations, ControlFlags)
{
    model->CreateControl(L"FPMedia", UITypePickOne, L"Command|Dynamic", KeyValue(L"*A", L"A"),
                         false);
    // The flags come back as the same text they were given as, in the same order. An unknown
    // keyword gives empty text and no error, so an empty answer does not prove that the control
    // exists.
    EXPECT_EQ(model->GetControlFlags(L"*A"), L"Command|Dynamic");
    EXPECT_EQ(model->GetControlFlags(L"*Missing"), L"");
}

TEST_F(SpecialControlOperations, KeywordChoices)
{
    // Asked before the device has any of these controls. The page range key is then empty, and the
    // empty keyword counts as a match for it, so a caller with no keyword in hand gets true.
    EXPECT_EQ(model->GetPageRangeKey(), L"");
    EXPECT_TRUE(model->IsPageRangeControl(L""));            // no page range on the device
    EXPECT_EQ(model->GetScaleToFitKey(), L"*QnFitToPrint"); // without looking for it
    EXPECT_EQ(model->GetBookMarginKey(), L"");
    EXPECT_EQ(model->GetColorModeKey(), L"");

    AddOptions(L"*QnPrange", {L"All"});
    AddOptions(L"*QnAutoScaling", {L"False", L"True"});
    AddOptions(L"*QnFitToPrint", {L"False", L"True"});
    AddRange(L"*QnBookMarginFloatPoints", 0, 10);
    AddRange(L"*QnBookSpine", 0, 10);
    AddRange(L"*QnBookSpineFloatPoints", 0, 10);
    // The answers differ from those above, so a key is not remembered from the time when its
    // control was absent. Where two candidates exist, *QnAutoScaling goes before *QnFitToPrint and
    // *QnBookSpine before its FloatPoints form; the margin exists in that form alone and is found
    // by it.
    EXPECT_EQ(model->GetPageRangeKey(), L"*QnPrange");
    EXPECT_TRUE(model->IsPageRangeControl(L"*QnPrange"));
    EXPECT_EQ(model->GetScaleToFitKey(), L"*QnAutoScaling");
    EXPECT_EQ(model->GetBookMarginKey(), L"*QnBookMarginFloatPoints");
    EXPECT_EQ(model->GetBookSpineKey(), L"*QnBookSpine");

    // Membership of this group is what counts: *QnBalance is put into it, while *QnPrange stands
    // in another group. A missing control is answered with false.
    model->CreateGroup(KeyValue(L"FPTundra", L"Balancing"), false);
    AddOptions(L"*QnBalance", {L"Off"}, L"FPTundra");
    EXPECT_TRUE(model->IsBalanceControls(L"*QnBalance"));
    EXPECT_FALSE(model->IsBalanceControls(L"*QnPrange"));
    EXPECT_FALSE(model->IsBalanceControls(L"*Missing"));
}

// The feature package's controls, each a pick list of the job-management scope or the driver's.
class FeaturePackage
{
public:
    // A null package means that the device has no *QnKTFeaturesOpt control at all, which is not
    // the same as the control being present with "None" selected. The expected results depend on
    // that difference, so the two must not be merged.
    FeaturePackage(CTRL_SCOPE scope, const wchar_t* package)
        : m_model(false, true, scope, PdlPostScript, LanguageDefault)
    {
        m_model.CreateGroup(KeyValue(L"FPColor", L"Color"), false);
        for (const wchar_t* keyword : Controls)
            Add(keyword, {L"False", L"True"});
        if (package != nullptr) {
            // Not part of the Controls table, so Hidden never reports this control. Its options
            // are added before one of them is made current.
            Add(L"*QnKTFeaturesOpt", {L"None", L"KT1", L"KT2"});
            m_model.SetControlCurrentSetting(L"*QnKTFeaturesOpt", package);
        }
    }

    // The package controls (and trapping, colour substitution) that are hidden.
    std::set<std::wstring> Hidden() const
    {
        // A set makes the comparison independent of the order in the table, so the expected names
        // can be grouped by rule.
        std::set<std::wstring> hidden;
        for (const wchar_t* keyword : Controls) {
            if (m_model.IsControlHidden(keyword))
                hidden.insert(keyword);
        }
        return hidden;
    }

    QnControlInfo& Model() { return m_model; }

    // Serves both for creating the controls and for asking which are hidden. A keyword left out
    // here would be neither created nor reported, and a test could not notice that it was hidden.
    static constexpr const wchar_t* Controls[] = {
        L"*QnTrapping",           L"*QnSubstColors",  L"*QnHotFolder",     L"*QnHueguard",
        L"*QnCompOverprintWSpot", L"*QnControlStrip", L"*QnDynamicScreen", L"*QnMltClrPrntMap",
        L"*QnOverPrint",          L"*QnControlBar",   L"*QnPostFlight",    L"*QnProgressives",
        L"*QnRasterEdit",         L"*QnHueguard2",    L"*QnHTScreen",      L"*QnPaperSim",
        L"*QnSoftProof",
    };

private:
    void Add(const wchar_t* keyword, std::initializer_list<const wchar_t*> keys)
    {
        // The cast is unchecked, so the type passed to CreateControl has to stay one that yields a
        // QnOptionControl.
        auto* control = static_cast<QnOptionControl*>(m_model.CreateControl(
            L"FPColor", UITypePickOne, L"", KeyValue(keyword, keyword), false));
        for (const wchar_t* key : keys)
            control->AddOption(KeyValue(key, key), false);
    }

    QnControlInfo m_model;
};

TEST(FeaturePackageControls, HiddenByPackage)
{
    const std::set<std::wstring> kt2Only = {
        L"*QnCompOverprintWSpot", L"*QnControlStrip", L"*QnDynamicScreen", L"*QnMltClrPrntMap",
        L"*QnOverPrint",          L"*QnControlBar",   L"*QnPostFlight",    L"*QnProgressives",
        L"*QnRasterEdit",         L"*QnHueguard2"};
    const std::set<std::wstring> kt1OrKt2 = {L"*QnHTScreen", L"*QnPaperSim", L"*QnSoftProof"};
    // Takes the first set by value and returns the enlarged copy, so the two shared sets above
    // stay as they are for the next row.
    const auto join = [](std::set<std::wstring> a, const std::set<std::wstring>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char* name;
        CTRL_SCOPE scope;
        const wchar_t* package; // null: no "*QnKTFeaturesOpt"
        bool spotColor;
        bool trapping;
        bool colorSubstitution;
        std::set<std::wstring> hidden;
    };
    // Without a package control the driver scope hides nothing, while job management hides the
    // package's controls. Trapping needs both a false flag and no chosen package to be hidden: the
    // KT1 and KT2 rows pass false and still show it, the last row does not. Colour substitution
    // follows its flag alone, and only the KT1 row passes false.
    const Case cases[] = {
        {"driver scope without a package control", ScopeDriver, nullptr, false, true, true, {}},
        {"job management without a package control", ScopeJobManagement, nullptr, false, true, true,
         join(join(kt2Only, kt1OrKt2), {L"*QnHotFolder", L"*QnHueguard"})},
        {"spot colour keeps Hueguard", ScopeJobManagement, nullptr, true, true, true,
         join(join(kt2Only, kt1OrKt2), {L"*QnHotFolder"})},
        {"KT2 shows trapping without it",
         ScopeJobManagement,
         L"KT2",
         false,
         false,
         true,
         {L"*QnHotFolder", L"*QnHueguard"}},
        {"KT1", ScopeDriver, L"KT1", false, false, false, join(kt2Only, {L"*QnSubstColors"})},
        {"no package, no trapping", ScopeDriver, L"None", true, false, true,
         join(join(kt2Only, kt1OrKt2), {L"*QnHotFolder", L"*QnTrapping"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, because what one call hides may stay hidden through the
        // next, as the last test shows.
        FeaturePackage device(c.scope, c.package);
        device.Model().SetKTFeatureJobsControls(c.spotColor, c.trapping, c.colorSubstitution);
        EXPECT_EQ(device.Hidden(), c.hidden);
    }
}

TEST(FeaturePackageControls, PackageControlsAreNeverShownAgain)
{
    FeaturePackage device(ScopeJobManagement, L"None");
    device.Model().SetKTFeatureJobsControls(false, false, false);
    device.Model().SetControlCurrentSetting(L"*QnKTFeaturesOpt", L"KT1");
    // By now the package has gone from "None" to KT1 and all three flags from false to true. The
    // hot folder hidden by the first call stays hidden all the same, while trapping and colour
    // substitution are set anew.
    device.Model().SetKTFeatureJobsControls(true, true, true);
    const std::set<std::wstring> hidden = device.Hidden();
    EXPECT_EQ(hidden.count(L"*QnHotFolder"), 1u);
    EXPECT_EQ(hidden.count(L"*QnTrapping"), 0u); // these two follow every call
    EXPECT_EQ(hidden.count(L"*QnSubstColors"), 0u);
}

} // namespace
