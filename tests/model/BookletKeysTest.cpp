/*
 * Checks what QnControlInfo answers about booklets, image shift and the size of a booklet cover.
 * The fixture's tests add controls, set special options or job settings, and then ask by keyword;
 * an Init call comes after these steps, as it works on the controls and options it finds. The
 * cover size tests load a device description instead, set up its custom page sizes and vary
 * *PageSize. Two tests seed the list they pass in, to tell a list that was replaced from one that
 * was left alone.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "ScopedLocale.h"
#include "ModelFixtures.h"
#include "QnNoteControl.h"
#include "QnUnknownSetting.h"

namespace {

using Keywords = std::vector<CStdStr<wchar_t>>;

class BookletKeys : public ModelFixture
{
protected:
    // Hands the option keys back in the control's own order, so a comparison with a literal list
    // checks the order as well as the content.
    Keywords OptionKeys(const wchar_t* keyword) const
    {
        Keywords keys;
        model->GetControlOptionKeys(keyword, keys);
        return keys;
    }

    // Puts the control in the same group as the ordinary layout controls; only the sub-group
    // keyword makes it a booklet control, which is what IsBookletKey and SetBookletEnabled go by.
    QnOptionControl* AddBookletControl(const wchar_t* keyword,
                                       std::initializer_list<const wchar_t*> keys)
    {
        QnOptionControl* control = AddOptions(keyword, keys, L"FPLayout");
        control->SetSubGroupKeyword(L"FPBookletMaker");
        return control;
    }
};

// A special option counts only with the value "True". In the third case "False" and the lower-case
// "true" both fall through, so the stored 25 stays; in the first, both options are "True" and
// version two gives 20, although version three was set first.
TEST_F(BookletKeys, VersionTwoWinsOverThreeAndNeitherKeepsTheServersVersion)
{
    struct Case
    {
        std::vector<KeyValue> specialOptions;
        int32_t storedVersion;
        int32_t version;
    };
    const Case cases[] = {
        {{{L"*QnBookletMaker3", L"True"}, {L"*QnBookletMaker2", L"True"}}, 0, 20},
        {{{L"*QnBookletMaker3", L"True"}}, 25, 30},
        {{{L"*QnBookletMaker2", L"False"}, {L"*QnBookletMaker3", L"true"}}, 25, 25},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        // A new device for each case, since a special option set for one case would still be there
        // for the next.
        QnControlInfo device(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
        for (const KeyValue& option : c.specialOptions)
            device.SetQnSpecialOption(option.key, option.value);
        // Stored before the version is worked out: the second case shows 25 overwritten by 30, the
        // third shows it kept.
        device.SetBookletVersion(c.storedVersion);
        device.InitBookletVersion();
        EXPECT_EQ(device.GetBookletVersion(), c.version)
            << testing::PrintToString(c.specialOptions);
    }
}

// Here InitBookletControls is enough by itself: the special option is set and no separate
// InitBookletVersion call is made.
TEST_F(BookletKeys, VersionThreeAddsTheHiddenCoverControlsAndForcesSavingTheReduction)
{
    // Must exist before InitBookletControls, which puts the ForceSaveBM flag on this control.
    AddOptions(L"*QnBookletReduce", {L"False", L"True"}, L"FPLayout");
    model->SetQnSpecialOption(L"*QnBookletMaker3", L"True");
    model->InitBookletControls();

    const QnControl* coverEnabled = model->FindQnControlFromKeyword(L"*QnBookCoverEnabled");
    ASSERT_NE(coverEnabled, nullptr);
    EXPECT_EQ(coverEnabled->GetUIType(), UITypePickOne);
    EXPECT_EQ(coverEnabled->GetDisplayName(), L"Booklet Cover Enabled");
    EXPECT_EQ(OptionKeys(L"*QnBookCoverEnabled"), (Keywords{L"False", L"True"}));
    EXPECT_TRUE(coverEnabled->IsHidden() && coverEnabled->IsInternal());
    EXPECT_FALSE(coverEnabled->IsEnabledField() || coverEnabled->IsInitiallyEnabled());

    // The cast of a null result is still null, so the assertion below catches a missing control
    // before it is used.
    auto* coverCatalog =
        static_cast<QnNoteControl*>(model->FindQnControlFromKeyword(L"*QnCoverSizePCMID"));
    ASSERT_NE(coverCatalog, nullptr);
    EXPECT_EQ(coverCatalog->GetSettingType(), kSettingTypeNote);
    EXPECT_EQ(coverCatalog->GetCharLimit(), 1024u);
    KeyValue ppdDefault;
    coverCatalog->GetPPDDefault(ppdDefault);
    // The key -1 is the default of a catalog setting nobody has chosen; its display text is empty.
    EXPECT_EQ(ppdDefault, KeyValue(L"-1", L""));
    // Resetting a control must not bring it back into view.
    coverCatalog->Reset();
    EXPECT_TRUE(coverCatalog->IsHidden()) << "hidden for good";

    // The added controls follow those already in the group, the cover switch before the catalog
    // setting.
    Keywords layout;
    model->GetGroupControls(L"FPLayout", layout, false);
    EXPECT_EQ(layout,
              (Keywords{L"*QnBookletReduce", L"*QnBookCoverEnabled", L"*QnCoverSizePCMID"}));
    EXPECT_TRUE(model->ControlHasFlag(L"*QnBookletReduce", L"ForceSaveBM"));
}

// Version two adds neither cover control, puts no flag on the reduction and leaves the spine
// options in their order, False first, which version three would turn round.
TEST_F(BookletKeys, BeforeVersionThreeNoControlIsAdded)
{
    AddOptions(L"*QnBookletReduce", {L"False", L"True"}, L"FPLayout");
    AddOptions(L"*QnBookAutoSpine", {L"False", L"True"}, L"FPLayout");
    model->SetQnSpecialOption(L"*QnBookletMaker2", L"True");
    model->InitBookletControls();
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*QnBookCoverEnabled"), nullptr);
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*QnCoverSizePCMID"), nullptr);
    EXPECT_FALSE(model->ControlHasFlag(L"*QnBookletReduce", L"ForceSaveBM"));
    EXPECT_EQ(OptionKeys(L"*QnBookAutoSpine"), (Keywords{L"False", L"True"}));
}

// Only the order changes: a list that already starts with True stays as it is, and one without
// True does not gain it.
TEST_F(BookletKeys, AutoSpineListsTrueFirst)
{
    struct Case
    {
        std::initializer_list<const wchar_t*> options;
        Keywords after;
    };
    const Case cases[] = {
        {{L"False", L"True"}, {L"True", L"False"}},
        {{L"True", L"False"}, {L"True", L"False"}},
        {{L"False"}, {L"False"}},
    };
    for (const Case& c : cases) {
        // Replaces the fixture's model, so neither the control nor the special option of the
        // previous case remains. The new model has no layout group yet; it is created before
        // AddOptions refers to it.
        model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                LanguageDefault);
        model->CreateGroup(KeyValue(L"FPLayout", L"Layout"), false);
        AddOptions(L"*QnBookAutoSpine", c.options, L"FPLayout");
        model->SetQnSpecialOption(L"*QnBookletMaker3", L"True");
        model->InitBookletControls();
        EXPECT_EQ(OptionKeys(L"*QnBookAutoSpine"), c.after);
    }
}

// Three jobs have the indexes 0 to 2, so 3 is out of range and answers false, while -1 asks for
// the current setting. "Saddle" can be stored for job 2 but is not among the control's options, so
// being different from False is not enough.
TEST_F(BookletKeys, ABookletJobHasAKnownBookletTypeOtherThanFalse)
{
    AddOptions(L"*QnRIPBooklet", {L"False", L"TwoUp", L"Perfect"}, L"FPLayout");
    CreateSelectedJobs(3);
    model->SetJobControlSetting(0, KeyValue(L"*QnRIPBooklet", L"False"));
    model->SetJobControlSetting(1, KeyValue(L"*QnRIPBooklet", L"TwoUp"));
    model->SetJobControlSetting(2, KeyValue(L"*QnRIPBooklet", L"Saddle"));
    // Set to a booklet type while job 0 has False, so the answer for -1 cannot be that of the
    // first job.
    model->SetControlCurrentSetting(L"*QnRIPBooklet", L"Perfect");
    EXPECT_FALSE(model->IsBookletJob(0));
    EXPECT_TRUE(model->IsBookletJob(1));
    EXPECT_FALSE(model->IsBookletJob(2)) << "not an option of the control";
    EXPECT_FALSE(model->IsBookletJob(3)) << "no such job";
    EXPECT_TRUE(model->IsBookletJob(-1)) << "the current setting";

    // Without the booklet type control even the current setting answers false.
    QnControlInfo withoutBooklet(false, true, ScopeDriver, PdlPostScript, LanguageDefault);
    EXPECT_FALSE(withoutBooklet.IsBookletJob(-1));
}

// The list is untouched when the control is missing and replaced when it exists: the seeded text
// is gone from the second result. The matching options keep the control's order, and longer names
// such as "PerfectRight" count too.
TEST_F(BookletKeys, PerfectBindingTypesAreThoseNamedPerfectOrWrapCover)
{
    Keywords keys = {L"left as it was"};
    model->GetPerfectBindingOptionKey(keys);
    EXPECT_EQ(keys, Keywords{L"left as it was"}) << "without a booklet type control";

    AddOptions(L"*QnRIPBooklet",
               {L"False", L"TwoUp", L"NestSaddle", L"Perfect", L"WrapCoverBook", L"PerfectRight"});
    model->GetPerfectBindingOptionKey(keys);
    EXPECT_EQ(keys, (Keywords{L"Perfect", L"WrapCoverBook", L"PerfectRight"}));
}

// The less preferred keyword of each pair is added first. The answer then moves to the other one
// once that exists, so preference decides and not the order in which the controls were added. With
// neither control the answer is empty.
TEST_F(BookletKeys, AlternativeKeywordsNameTheFirstControlThatExists)
{
    EXPECT_EQ(model->GetBookSubsetKey(), L"");
    EXPECT_EQ(model->GetBookCenteringKey(), L"");
    AddRange(L"*QnBookNumSheetPerSubset", 1, 20);
    AddOptions(L"*QnBookCentering", {L"False", L"True"});
    EXPECT_EQ(model->GetBookSubsetKey(), L"*QnBookNumSheetPerSubset");
    EXPECT_EQ(model->GetBookCenteringKey(), L"*QnBookCentering");
    AddRange(L"*QnBMNumPage", 1, 20);
    AddOptions(L"*QnCentering", {L"False", L"True"});
    EXPECT_EQ(model->GetBookSubsetKey(), L"*QnBMNumPage");
    EXPECT_EQ(model->GetBookCenteringKey(), L"*QnCentering");
}

// SetBookletEnabled takes one bit for each job. A false bit disables the booklet controls of that
// job; a true bit changes nothing, so a control disabled earlier stays disabled. *QnDuplex shares
// the group but not the sub-group and is left alone.
TEST_F(BookletKeys, BookletControlsAreThoseOfTheBookletSubGroupAndOnlyEverDisabled)
{
    AddBookletControl(L"*QnRIPBooklet", {L"False", L"TwoUp"});
    AddBookletControl(L"*QnBookFrCover", {L"None", L"Front"});
    AddOptions(L"*QnDuplex", {L"False", L"True"}, L"FPLayout");
    CreateSelectedJobs(2);
    // Done before SetBookletEnabled, so that job 0's true bit has a disabled control it could
    // wrongly enable.
    model->SetJobControlEnabled(0, L"*QnRIPBooklet", false);

    EXPECT_TRUE(model->IsBookletKey(L"*QnBookFrCover"));
    EXPECT_FALSE(model->IsBookletKey(L"*QnDuplex"));
    EXPECT_FALSE(model->IsBookletKey(L"*Missing"));

    model->SetBookletEnabled({true, false});
    struct Case
    {
        int32_t job;
        const wchar_t* keyword;
        bool enabled;
    };
    const Case cases[] = {
        {0, L"*QnRIPBooklet", false}, // a true bit enables nothing
        {0, L"*QnBookFrCover", true},  {1, L"*QnRIPBooklet", false},
        {1, L"*QnBookFrCover", false}, {1, L"*QnDuplex", true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a query that leaves the variable alone
        // fails the check.
        bool enabled = !c.enabled;
        model->GetJobControlEnabled(c.job, c.keyword, enabled);
        EXPECT_EQ(enabled, c.enabled)
            << "job " << c.job << ' ' << testing::PrintToString(c.keyword);
    }
}

// Without the switch control the general query still yields an entry, an empty keyword, whereas
// the size query yields an empty list.
TEST_F(BookletKeys, ShiftValuesAreTheValueControlsOfTheImageShiftKeywords)
{
    Keywords keys;
    model->GetImageShiftKeys(keys);
    EXPECT_EQ(keys.front(), L"") << "no image shift switch";
    // Drops that empty entry, so the next check speaks for the size query alone.
    keys.clear();
    model->GetImageShiftSizeKeys(keys);
    EXPECT_TRUE(keys.empty());

    AddOptions(L"*QnImageFlag", {L"False", L"True"});
    // One of the four size keywords, but made a pick-one control here: it must be missing from the
    // size keys, which list value controls only.
    AddOptions(L"*QnImageFrontX", {L"0", L"1"});
    for (const wchar_t* keyword : {L"*QnImageFrontY", L"*QnImageBackX", L"*QnImageBackY"})
        AddRange(keyword, -2000, 2000);
    model->GetImageShiftSizeKeys(keys);
    EXPECT_EQ(keys, (Keywords{L"*QnImageFrontY", L"*QnImageBackX", L"*QnImageBackY"}));

    model->InitImageShiftSizeKeys();
    KeyValue range;
    // Both start at zero, so the precision of 2 can only come from the model.
    int32_t step = 0;
    int32_t precision = 0;
    model->GetControlRange(L"*QnImageBackY", range, step, &precision);
    EXPECT_EQ(precision, 2);
}

// The sibling swaps front and back and keeps the axis, in both directions; a keyword that is not a
// size has an empty sibling. The leading asterisk is part of the name, so the last case is no
// image shift keyword at all.
TEST_F(BookletKeys, ImageShiftKeywordsKnowTheirKindAndTheirOtherSide)
{
    struct Case
    {
        const wchar_t* keyword;
        bool isSize;
        bool isUnit;
        const wchar_t* sibling;
    };
    const Case cases[] = {
        {L"*QnImageFrontX", true, false, L"*QnImageBackX"},
        {L"*QnImageBackX", true, false, L"*QnImageFrontX"},
        {L"*QnImageFrontY", true, false, L"*QnImageBackY"},
        {L"*QnImageBackY", true, false, L"*QnImageFrontY"},
        {L"*QnImageUnit", false, true, L""},
        {L"*QnImageAlign", false, false, L""},
        {L"QnImageFrontX", false, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keyword));
        EXPECT_EQ(QnControlInfo::IsImageShiftSizeKey(c.keyword), c.isSize);
        EXPECT_EQ(QnControlInfo::IsImageShiftUnitKey(c.keyword), c.isUnit);
        EXPECT_EQ(QnControlInfo::GetImageShiftSiblingKey(c.keyword), c.sibling);
    }

    // Unlike the static checks above, IsImageShiftKey needs a control in the model and goes by its
    // sub-group: *QnImageFrontX is a size keyword by name, yet false here.
    AddOptions(L"*QnImageAlign", {L"Left"})->SetSubGroupKeyword(L"FPImageShift");
    EXPECT_TRUE(model->IsImageShiftKey(L"*QnImageAlign"));
    EXPECT_FALSE(model->IsImageShiftKey(L"*QnImageFrontX")) << "no such control";
}

TEST_F(BookletKeys, HandsOutASettingControlsUpdatePairs)
{
    AddOptions(L"*QnSplitToRec", {L"False", L"True"})
        ->AddUpdateKeyValue(KeyValue(L"*QnUseMaster", L"None"));
    // A control without a setting: it exists, but asking for its update pairs fails just as for a
    // missing keyword.
    model->AddControl(std::make_unique<QnControl>(model.get(), L"FPMedia",
                                                  KeyValue(L"*Label", L"Label"), UITypeNone, L""),
                      false);
    // Seeded so that success shows as replacement. The two failing calls must then leave the one
    // pair from the successful call.
    std::vector<KeyValue> pairs = {{L"old", L"pair"}};
    EXPECT_EQ(model->GetControlUpdateKeyValues(L"*QnSplitToRec", pairs), kModelResultOk);
    EXPECT_EQ(pairs, (std::vector<KeyValue>{{L"*QnUseMaster", L"None"}}));
    EXPECT_EQ(model->GetControlUpdateKeyValues(L"*Label", pairs), kModelResultFailed);
    EXPECT_EQ(model->GetControlUpdateKeyValues(L"*Missing", pairs), kModelResultFailed);
    EXPECT_EQ(pairs.size(), 1u) << "left as it was";
}

// Letter is 612 by 792 points, so the cover is 2 * 792 = 1584 wide and 612 high. Tabloid, 792 by
// 1224, is turned first: 2 * 792 = 1584 by 1224. The spine adds 1234.6 / 1000 = 1.2346 to the
// width, and 1585.2346 is written with two decimals. A paper the device does not know gives zero
// for both.
TEST(BookletCoverSize, IsTwiceThePaperHeightAndTheSpineAtMostTheWidestCustomCover)
{
    const auto model = LoadModelFixture("jobs/booklet-cover.ppd");
    model->InitCustomPageSizeInfo();
    struct Case
    {
        const wchar_t* paper;
        bool withSpine;
        const wchar_t* coverSize;
    };
    const Case cases[] = {
        {L"Letter", false, L"1584 612"},
        {L"Tabloid", false, L"1584 1224"}, // fed long edge first: turned
        {L"A3", false, L"2000 842"},       // 2382 points wide: held at the widest cover
        {L"Letter", true, L"1585.23 612"}, // 1234.6 thousandths of a point of spine
        {L"Unknown", false, L"0 0"},
    };
    // Set for all cases, so those without a spine also show that its value is ignored unless asked
    // for.
    model->SetControlCurrentSetting(L"*QnBookSpine", L"1234.6");
    for (const Case& c : cases) {
        model->SetControlCurrentSetting(L"*PageSize", c.paper);
        // The document size is A3 throughout, yet the results follow the current paper: even the
        // unknown one does not fall back to A3.
        EXPECT_EQ(model->GetBookletSizeDefaultSetting(c.withSpine, L"A3", -1), c.coverSize)
            << testing::PrintToString(c.paper) << (c.withSpine ? " with spine" : "");
    }
}

// Turned, the short side is the one doubled: Letter gives 2 * 612 = 1224 by 792, and A3 gives 2 *
// 842 = 1684 by 1191.
TEST(BookletCoverSize, IsUnboundedWithoutACustomCoverSize)
{
    const auto model = LoadModelFixture("jobs/booklet-cover-unbounded.ppd");
    model->InitCustomPageSizeInfo();
    struct Case
    {
        const wchar_t* paper;
        const wchar_t* coverSize;
    };
    // Neither paper has a feed direction: both are turned.
    for (const Case& c : {Case{L"Letter", L"1224 792"}, Case{L"A3", L"1684 1191"}}) {
        model->SetControlCurrentSetting(L"*PageSize", c.paper);
        EXPECT_EQ(model->GetBookletSizeDefaultSetting(false, L"", -1), std::wstring(c.coverSize))
            << testing::PrintToString(std::wstring(c.paper));
    }
}

TEST(BookletCoverSize, ReadsTheSpineWithTheUsersDecimalSeparator)
{
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    // Without this locale the comma would not be a decimal separator and the test would have
    // nothing to check.
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const auto model = LoadModelFixture("jobs/booklet-cover.ppd");
    model->InitCustomPageSizeInfo();
    model->SetControlCurrentSetting(L"*PageSize", L"Letter");
    model->SetControlCurrentSetting(L"*QnBookSpine", L"1234,6");
    EXPECT_EQ(model->GetBookletSizeDefaultSetting(true, L"", -1), L"1585.23 612")
        << "host form: '.' whatever the locale";
}

// The document size passed in, Letter, stands in when the current setting is SameAsPageSize or
// unknown. Asked for job 0, the job's own Tabloid is used, though the current setting is still
// unknown from the last turn of the loop.
TEST(BookletCoverSize, TakesTheDocumentSizeForSameAsPageSizeButAJobsOwnSetting)
{
    const auto model = LoadModelFixture("jobs/booklet-cover.ppd");
    model->InitCustomPageSizeInfo();
    // No fixture creates the jobs here: the multi-job data is set up first, then the job, and only
    // then can index 0 take a setting.
    model->InitMultiJobInfo();
    model->CreateJob();
    model->SetJobControlSetting(0, KeyValue(L"*PageSize", L"Tabloid"));
    for (const CStdStr<wchar_t>& current :
         {CStdStr<wchar_t>(L"SameAsPageSize"), GetUnknownSetting()}) {
        model->SetControlCurrentSetting(L"*PageSize", current);
        EXPECT_EQ(model->GetBookletSizeDefaultSetting(false, L"Letter", -1), L"1584 612");
    }
    EXPECT_EQ(model->GetBookletSizeDefaultSetting(false, L"Letter", 0), L"1584 1224");
}

} // namespace
