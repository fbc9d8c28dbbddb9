/*
 * Exercises the mixed-media feature object of a model: which sub-features a device switches on,
 * which controls it creates or hides, which options it offers or forbids, and how it keeps the
 * in-use option in step with the jobs. Most tests first add device attributes and controls, then
 * build the feature through MakeFeature, and only then add constraints or job settings. The
 * feature, its settings collection and the controls share the one model of the fixture, so a
 * change made through one of them is checked through another. Per-job tests create the jobs in the
 * model first and then one entry for each in the collection.
 */
#include "MixedMediaFeatureFixture.h"
#include "QnConstraint.h"
#include "QnMixedMediaSettings.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<CStdStr<wchar_t>>;

class MixedMediaInfoTest : public MixedMediaFeatureFixture
{
protected:
    // Returns void because ASSERT_EQ needs a void function. A failure leaves just this helper, and
    // the calling test goes on.
    void ForbidGlossyFromTray2()
    {
        // The first pair is the setting that forbids, the second the option it forbids. Tests that
        // look at a reported constraint expect the first side, Tray2.
        ASSERT_EQ(model->AddConstraint(KeyValue(L"*InputSlot", L"Tray2"),
                                       KeyValue(L"*MediaType", L"Glossy"), false, false),
                  kModelResultOk);
    }

    // Glossy cannot be printed from Tray2; the blank insertion type rules out Plain.
    void ForbidGlossyFromTray2AndPlainInBlankInserts()
    {
        // Gives one constraint between two ordinary properties and one that comes from an
        // insertion type, so a test can tell the two sources apart.
        ForbidGlossyFromTray2();
        ASSERT_EQ(model->AddConstraint(KeyValue(L"*QnMMInsType", L"Blank"),
                                       KeyValue(L"*MediaType", L"Plain"), false, false),
                  kModelResultOk);
    }

    // The control must exist in the model, since the lookup result is used at once. Options of
    // *QnMMInUse can therefore be fetched only after MakeFeature has created that control.
    QnOption* Option(const std::wstring& keyword, const std::wstring& key) const
    {
        return model->FindOptionControl(keyword)->GetOptionByOptionKeyword(key);
    }
};

} // namespace

TEST_F(MixedMediaInfoTest, AnyNonEmptyValueSwitchesASubFeatureOn)
{
    // Built directly from pairs because MakeFeature gives each attribute the value "KRD". "False"
    // still switches chapters on: what counts is that the value is not empty, not what it says.
    const QnMixedMediaInfo feature(model.get(), {{L"QnEnableChapter", L"False"},
                                                 {L"QnEnableSubsetFinishing", L""},
                                                 {L"QnEnableMixedMediaTabs", L"KRD"}});
    EXPECT_TRUE(feature.IsChapterEnabled());
    EXPECT_FALSE(feature.IsFinishingSubsetEnabled()) << "empty";
    EXPECT_TRUE(feature.IsTabsEnabled());
    EXPECT_FALSE(feature.IsCoverPagesEnabled()) << "missing";
    EXPECT_FALSE(feature.IsInsertionEnabled());
    EXPECT_FALSE(feature.IsEnforceConstraints());
}

TEST_F(MixedMediaInfoTest, MixedMediaVersion12HasNoCoversInsertsOrTabs)
{
    // The version has to be in the model before the feature is built. MakeFeature still names all
    // six sub-features, so it is the version that turns three of them off.
    model->AddQuarnKeyValue(L"version", L"12");
    const QnMixedMediaInfo& feature = MakeFeature();
    EXPECT_FALSE(feature.IsCoverPagesEnabled());
    EXPECT_FALSE(feature.IsInsertionEnabled());
    EXPECT_FALSE(feature.IsTabsEnabled());
    EXPECT_TRUE(feature.IsChapterEnabled());
    EXPECT_TRUE(feature.IsEnforceConstraints());
}

// The collection was built while covers were still on; loading several jobs follows the switch.
TEST_F(MixedMediaInfoTest, LoadingSeveralJobsAfterCoversWereSwitchedOff)
{
    model->AddQuarnKeyValue(L"version", L"12");
    QnMixedMediaSettings& collection = MakeFeature().GetSettings();
    CreateSelectedJobs(2);
    // Both jobs get the same front cover, so there is no difference between them that could
    // explain why the current job does not take it over.
    const Pairs glossy{{L"*MediaType", L"Glossy"}};
    for (int32_t job : {0, 1}) {
        collection.CreateJob();
        collection.SetFrontCoverSetting(glossy, job);
    }
    collection.LoadMultiJobSettings({0, 1});
    EXPECT_NE(collection.GetSettingData(QnMixedMediaInfo::CurrentJob)->GetFrontCoverDefaults(),
              glossy);
}

TEST_F(MixedMediaInfoTest, DeviceWithoutMixedMediaHasNoFeature)
{
    // MakeFeature is not called, so the QnMixedMedia attribute is absent. Initialization then
    // fails and leaves no feature object, which is why callers have to test the pointer before
    // using it.
    EXPECT_EQ(model->InitMixedMediaInfo(), kModelResultFailed);
    EXPECT_EQ(model->GetMixedMediaInfo(), nullptr);
    EXPECT_EQ(model->GetMixedMediaKey(), L"");
}

TEST_F(MixedMediaInfoTest, InUseOptionIsCreatedUnlessTheDeviceDefinesIt)
{
    MakeFeature();
    // The fixture defines no such control, so the one found here comes from building the feature,
    // together with its group, its two options and its default.
    const QnOptionControl* inUse = model->FindOptionControl(L"*QnMMInUse");
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->GetGroupKeyword(), L"FPMedia");
    EXPECT_EQ(inUse->GetSubGroupKeyword(), L"FPMixedMedia");
    Names keys;
    inUse->GetOptionKeys(keys);
    EXPECT_EQ(keys, (Names{L"False", L"True"}));
    CStdStr<wchar_t> value;
    inUse->GetDefaultSetting(value);
    EXPECT_EQ(value, L"False");
    EXPECT_TRUE(inUse->HasFlags(L"Impose"));
    // The key is empty for a model without the feature and names the in-use control once the
    // feature exists.
    EXPECT_EQ(model->GetMixedMediaKey(), L"*QnMMInUse");
}

TEST_F(MixedMediaInfoTest, InUseOptionOfTheDeviceStaysAsItIs)
{
    // Has to come before MakeFeature, which creates the control when none is there. The keys OFF
    // and ON and the empty subgroup differ from what the feature would create, so a replacement
    // would show.
    AddFlagged(L"*QnMMInUse", L"", {L"OFF", L"ON"});
    MakeFeature();
    Names keys;
    model->GetControlOptionKeys(L"*QnMMInUse", keys);
    EXPECT_EQ(keys, (Names{L"OFF", L"ON"}));
    EXPECT_EQ(model->FindQnControlFromKeyword(L"*QnMMInUse")->GetSubGroupKeyword(), L"");
}

TEST_F(MixedMediaInfoTest, HiddenOptionsStayHiddenAndDisabledAfterAReset)
{
    // The default 9 is deliberately not the first option, so reading 9 after the reset cannot be
    // confused with falling back to the first entry.
    QnOptionControl* indent = AddFlagged(L"*QnMMTabIndent", L"MMTab", {L"0", L"9"});
    indent->SetPPDDefault(L"9", L"9");
    MakeFeature();
    // The hidden, internal and disabled states are set up when the feature is built and have to
    // survive this reset, or the helper options would turn up among the user's settings.
    model->ResetControls();
    for (const wchar_t* keyword : {L"*QnMMInsType", L"*QnMMTabIndent", L"*QnMMTabOrder"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(keyword)));
        const QnControl* control = model->FindQnControlFromKeyword(keyword);
        EXPECT_TRUE(control->IsHidden());
        EXPECT_TRUE(control->IsInternal());
        EXPECT_FALSE(control->Enabled());
    }
    CStdStr<wchar_t> value;
    model->GetControlDefaultSetting(L"*QnMMInsType", value);
    EXPECT_EQ(value, L"None");
    model->GetControlDefaultSetting(L"*QnMMTabIndent", value);
    EXPECT_EQ(value, L"9") << "\"*\" stands for the device default";
    EXPECT_FALSE(indent->ConstraintEnabled()) << "a control flagged MMTab imposes no constraint";
    // The contrast to the tab indent: this control has no MMTab flag, so it goes on imposing its
    // constraints.
    EXPECT_TRUE(model->FindQnControlFromKeyword(L"*InputSlot")->ConstraintEnabled());
}

TEST_F(MixedMediaInfoTest, HeadersOfTheKindsAskedForAndTheirDisplayNames)
{
    const QnMixedMediaInfo& feature = MakeFeature();
    struct Case
    {
        const char* what;
        // What the caller's list holds before the call. GetHeaders adds to it and does not clear
        // it, so a list with *PageSize asked for blank inserts ends as *PageSize, *MediaType.
        Names given;
        // A bit mask: 2 | 1 asks for page ranges and covers, 4 for blank inserts, 8 for tabs, and
        // 0 adds no header. *MediaType carries the flags for both page ranges and covers but is
        // listed once for 2 | 1.
        int32_t kindBits;
        // Translation replaces entries in place, those the caller supplied included. A key without
        // a display name becomes an empty string instead of being removed, so positions still
        // match the untranslated list.
        bool translate;
        Names headers;
    };
    const Case cases[] = {
        {"no kinds only translates", {L"*Text", L"*Nothing"}, 0, true, {L"Tab Text", L""}},
        {"page ranges then covers, each key once",
         {},
         2 | 1,
         false,
         {L"*MediaType", L"*PageSize", L"*QnPrintSize"}},
        {"blank inserts after what the caller had",
         {L"*PageSize"},
         4,
         false,
         {L"*PageSize", L"*MediaType"}},
        {"tabs translated",
         {},
         8,
         true,
         {L"Tab Cut", L"Tab Text", L"Font", L"Size", L"", L"", L"Text Rotation", L"Text Alignment",
          L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy because GetHeaders changes the list it is given while the cases are
        // const.
        Names headers = c.given;
        feature.GetHeaders(headers, c.kindBits, c.translate);
        EXPECT_EQ(headers, c.headers);
    }
    // A text that no lookup would give, to show that a failed lookup leaves the caller's string
    // alone.
    CStdStr<wchar_t> text = L"unchanged";
    EXPECT_EQ(feature.KeyToDisplayString(L"*Unknown", text), kModelResultFailed);
    EXPECT_EQ(text, L"unchanged");
    EXPECT_EQ(model->KeyToDisplayString(L"TotalCuts", text), 1);
    EXPECT_EQ(text, L"Number of tabs in a set");
}

TEST_F(MixedMediaInfoTest, ConstraintFreeOptionNames)
{
    // With Glossy as device default the list for *MediaType starts with "*", the entry for the
    // document default.
    QnOptionControl* media = model->FindOptionControl(L"*MediaType");
    media->SetPPDDefault(L"Glossy", L"Glossy");
    // The second option is the printer's own default. The cover list has to leave it out and
    // return Printed alone, without a "*" although a default is set.
    QnOptionControl* cover = AddFlagged(L"*QnMMCover", L"", {L"Printed"});
    cover->AddOption(KeyValue(L"QnMMCoverDEF", L"Printer default"), /*atFront=*/false);
    cover->SetPPDDefault(L"Printed", L"Printed");
    const QnMixedMediaInfo& feature = MakeFeature();
    ASSERT_EQ(model->AddConstraint(KeyValue(L"*QnMMInsType", L"Blank"),
                                   KeyValue(L"*MediaType", L"Plain"), false, false),
              kModelResultOk);
    // Gives the catalog a default too, so that the missing "*" in its list is due to the catalog
    // being an exception and not to a missing default. The list holds display names, not keys:
    // option 3 comes back as "Gloss 120".
    model->FindOptionControl(L"*QnPCMID")->SetPPDDefault(L"3", L"3");

    struct Case
    {
        const char* what;
        // A pointer to member lets one table drive the four getters, which share this signature
        // and differ in the kind of mixed media they answer for.
        int32_t (QnMixedMediaInfo::*get)(const std::wstring&, Names&) const;
        const wchar_t* keyword;
        Names names;
    };
    const Case cases[] = {
        {"document default first",
         &QnMixedMediaInfo::GetPageRangeConstraintFreeControlOptionNames,
         L"*MediaType",
         {L"*", L"Plain", L"Glossy"}},
        {"the blank insertion type forbids Plain",
         &QnMixedMediaInfo::GetBlankPageConstraintFreeControlOptionNames,
         L"*MediaType",
         {L"*", L"Glossy"}},
        {"never for the paper catalog",
         &QnMixedMediaInfo::GetTabConstraintFreeControlOptionNames,
         L"*QnPCMID",
         {L"-1", L"Gloss 120"}},
        {"never for an internal control",
         &QnMixedMediaInfo::GetPageRangeConstraintFreeControlOptionNames,
         L"*QnMMTabOrder",
         {L"FirstToLast", L"LastToFirst"}},
        {"covers leave out the printer default",
         &QnMixedMediaInfo::GetCoverConstraintFreeControlOptionNames,
         L"*QnMMCover",
         {L"Printed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Names names;
        EXPECT_EQ((feature.*c.get)(c.keyword, names), kModelResultOk);
        EXPECT_EQ(names, c.names);
    }
    // Starts with an entry of its own to show that the getter does not clear the list. Callers
    // that want a fresh list have to pass an empty one.
    Names names{L"kept"};
    feature.GetPageRangeConstraintFreeControlOptionNames(L"*MediaType", names);
    EXPECT_EQ(names, (Names{L"*", L"kept", L"Plain", L"Glossy"}))
        << "appended to, '*' at the very front";
    EXPECT_EQ(feature.GetConstraintFreeControlOptionNames(L"*Missing", names, L"None"),
              kModelResultFailed);
}

TEST_F(MixedMediaInfoTest, OptionsForbiddenByTheInUseOptionAreNotOffered)
{
    const QnMixedMediaInfo& feature = MakeFeature();
    // Added after MakeFeature, which creates *QnMMInUse. Nothing in the test sets that option to
    // True, yet its constraint counts: the list is made for use within mixed media, where the
    // option would be on.
    ASSERT_EQ(model->AddConstraint(KeyValue(L"*QnMMInUse", L"True"),
                                   KeyValue(L"*MediaType", L"Glossy"), false, false),
              kModelResultOk);
    Names names;
    feature.GetPageRangeConstraintFreeControlOptionNames(L"*MediaType", names);
    EXPECT_EQ(names, (Names{L"Plain"}));
}

TEST_F(MixedMediaInfoTest, WhichSettingsForbidAnOption)
{
    QnMixedMediaInfo& feature = MakeFeature();
    ForbidGlossyFromTray2AndPlainInBlankInserts();
    // Fixes what "*" stands for in the cases below: a property left at the document default means
    // Glossy here.
    model->SetControlCurrentSetting(L"*MediaType", L"Glossy");
    const QnOption* glossy = Option(L"*MediaType", L"Glossy");
    const QnOption* plain = Option(L"*MediaType", L"Plain");

    struct Case
    {
        const char* what;
        const QnOption* option;
        // The properties of one mixed-media setting. Tray2 alone forbids Glossy. With *MediaType
        // Plain beside it, the setting has a media type of its own and a document-wide Glossy does
        // not reach it, so nothing conflicts. With "*" instead, Glossy does reach it and the
        // conflict is back.
        Pairs properties;
        // Makes the constraints of the insertion type count as well. Plain with *MediaType "*" is
        // forbidden when this is true, through the constraint of Blank, and allowed when it is
        // false.
        bool byInsertion;
        bool constrained;
    };
    const Case cases[] = {
        {"another property forbids it", glossy, {{L"*InputSlot", L"Tray2"}}, false, true},
        {"a concrete value of its own control never conflicts",
         glossy,
         {{L"*MediaType", L"Plain"}, {L"*InputSlot", L"Tray2"}},
         false,
         false},
        {"the document default is looked through",
         glossy,
         {{L"*MediaType", L"*"}, {L"*InputSlot", L"Tray2"}},
         false,
         true},
        {"the document default of a forbidding insertion",
         plain,
         {{L"*MediaType", L"*"}},
         true,
         true},
        {"the document default is the current option",
         plain,
         {{L"*MediaType", L"*"}},
         false,
         false},
        {"nothing forbids it", glossy, {{L"*InputSlot", L"Tray1"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QnConstraint* found = nullptr;
        EXPECT_EQ(
            feature.IsOptionConstrainedBySettings(c.option, c.properties, &found, c.byInsertion),
            c.constrained);
    }
    QnConstraint* found = nullptr;
    ASSERT_TRUE(
        feature.IsOptionConstrainedBySettings(glossy, {{L"*InputSlot", L"Tray2"}}, &found, false));
    // The constraint handed back names the side that forbids, Tray2, and not the option that was
    // asked about.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetOptionKeyword(), L"Tray2");
}

TEST_F(MixedMediaInfoTest, JobSettingsThatForbidAnOption)
{
    QnMixedMediaInfo& feature = MakeFeature();
    CreateSelectedJobs(2);
    QnMixedMediaSettings& collection = feature.GetSettings();
    // The collection keeps its own entry for each job, so it needs one CreateJob for every job
    // created in the model before settings can be added by job index.
    for (int32_t job = 0; job < 2; ++job)
        ASSERT_EQ(collection.CreateJob(), kModelResultOk);
    ForbidGlossyFromTray2AndPlainInBlankInserts();
    const QnOption* glossy = Option(L"*MediaType", L"Glossy");
    const QnOption* plain = Option(L"*MediaType", L"Plain");

    // A tab's own properties are not looked at: every tab of a job takes the tab-set properties.
    ASSERT_EQ(collection.AddSettingToData(MMSettingTab, {{L"*InputSlot", L"Tray2"}}, L"2", true, 0),
              kModelResultOk);
    ASSERT_EQ(collection.AddSettingToData(MMSettingTab, {{L"*InputSlot", L"Tray2"}}, L"4", true, 0),
              kModelResultOk);
    // Two tabs carry Tray2 by now and Glossy is still free. The same pair in the tab-set
    // properties of job 0 then forbids it.
    EXPECT_FALSE(feature.IsJobOptionConstrained(glossy, 0, nullptr));
    ASSERT_EQ(collection.SetTabSetting({{L"*InputSlot", L"Tray2"}}, 0), kModelResultOk);
    EXPECT_TRUE(feature.IsJobOptionConstrained(glossy, 0, nullptr));

    ASSERT_EQ(
        collection.AddSettingToData(MMSettingBlankInsert, {{L"*MediaType", L"*"}}, L"3", false, 1),
        kModelResultOk);
    // The insert itself says only "*". Plain is forbidden because the setting is a blank insert,
    // and the Blank insertion type rules out Plain. Job 0 holds tabs but no blank insert, so Plain
    // stays free there.
    EXPECT_TRUE(feature.IsJobOptionConstrained(plain, 1, nullptr));
    EXPECT_FALSE(feature.IsJobOptionConstrained(plain, 0, nullptr));

    // The check over all mixed media follows the selection: without job 1 Plain is free, and with
    // it the conflict in that one job is enough. A null option counts as not constrained.
    model->SetJobSelected({0});
    EXPECT_FALSE(feature.IsOptionConstrainedByMixedMedia(plain, nullptr));
    model->SetJobSelected({0, 1});
    EXPECT_TRUE(feature.IsOptionConstrainedByMixedMedia(plain, nullptr));
    EXPECT_FALSE(feature.IsOptionConstrainedByMixedMedia(nullptr, nullptr));
}

TEST_F(MixedMediaInfoTest, InUseFollowsTheJobsMixedMedia)
{
    QnMixedMediaInfo& feature = MakeFeature();
    CreateSelectedJobs(2);
    QnMixedMediaSettings& collection = feature.GetSettings();
    collection.CreateJob();
    collection.CreateJob();
    // A page range with no properties at all already counts as mixed media. Job 0 gets nothing, so
    // its in-use option stays False while that of job 1 becomes True.
    ASSERT_EQ(collection.AddSettingToData(MMSettingPageRange, {}, L"2", false, 1), kModelResultOk);
    EXPECT_EQ(feature.SetMixedMediaInUse(0), kModelResultOk);
    EXPECT_EQ(feature.SetMixedMediaInUse(1), kModelResultOk);
    EXPECT_EQ(JobSetting(*model, 0, L"*QnMMInUse"), L"False");
    EXPECT_EQ(JobSetting(*model, 1, L"*QnMMInUse"), L"True");

    // For the current job the result goes into the model's current setting and not into the
    // setting of a stored job, hence the different helper used to read it.
    collection.SetChapterSetting(L"4", QnMixedMediaInfo::CurrentJob);
    EXPECT_EQ(feature.SetMixedMediaInUse(QnMixedMediaInfo::CurrentJob), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInUse"), L"True") << "chapters alone are mixed media";
}

TEST_F(MixedMediaInfoTest, CheckConstraintSwitchesInUseOnOrReportsTheConflict)
{
    QnMixedMediaInfo& feature = MakeFeature();
    // The return value tells whether there is a conflict. False therefore covers both an option
    // that was already on and one that was switched on just now.
    model->SetControlCurrentSetting(L"*QnMMInUse", L"True");
    EXPECT_FALSE(feature.CheckConstraint()) << "already on";

    model->SetControlCurrentSetting(L"*QnMMInUse", L"False");
    EXPECT_FALSE(feature.CheckConstraint());
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInUse"), L"True");

    CreateSelectedJobs(1);
    // Here the media type is the side that forbids. The Glossy that triggers it is set in the job,
    // so the check has to look at job settings and not just at the current ones.
    ASSERT_EQ(model->AddConstraint(KeyValue(L"*MediaType", L"Glossy"),
                                   KeyValue(L"*QnMMInUse", L"True"), false, false),
              kModelResultOk);
    ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(L"*MediaType", L"Glossy")), kModelResultOk);
    // The previous call left the option on, and an option that is already on is reported as free
    // of conflict. It has to be off again for the constraint to be tested.
    model->SetControlCurrentSetting(L"*QnMMInUse", L"False");
    EXPECT_TRUE(feature.CheckConstraint());
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInUse"), L"False");
}

TEST_F(MixedMediaInfoTest, InsertionType)
{
    QnMixedMediaInfo& feature = MakeFeature();
    // Without constraint checking the control stops imposing constraints as long as the temporary
    // type is set. RestoreInserionType undoes both, the value and the switched-off constraints, so
    // the two calls belong together.
    EXPECT_EQ(feature.SetControlInsertionType(L"Tab", /*checkConstraints=*/false), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInsType"), L"Tab");
    EXPECT_FALSE(model->FindQnControlFromKeyword(L"*QnMMInsType")->ConstraintEnabled());
    EXPECT_EQ(feature.RestoreInserionType(), kModelResultOk);
    EXPECT_EQ(CurrentSetting(*model, L"*QnMMInsType"), L"None");
    EXPECT_TRUE(model->FindQnControlFromKeyword(L"*QnMMInsType")->ConstraintEnabled());
    EXPECT_EQ(feature.GetInsertionOption(L"Blank")->GetKey(), L"Blank");
    EXPECT_EQ(feature.GetInsertionOption(L"Staple"), nullptr);
}

TEST_F(MixedMediaInfoTest, InsertSettingsComeWithTheirMarkers)
{
    QnMixedMediaInfo& feature = MakeFeature();
    ASSERT_EQ(feature.AddSetting(MMSettingBlankInsert, {}, L"5", true), kModelResultOk);
    ASSERT_EQ(feature.AddSetting(MMSettingPageRange, {}, L"7-9", false), kModelResultOk);
    enumMMSettingType type = MMSettingNone;
    Pairs properties;
    CStdStr<wchar_t> range;
    // The return value is 1 when there is a setting at the index and 0 past the last one, so a
    // caller can count up from 0 until it gets 0.
    EXPECT_EQ(feature.GetSetting(0, type, properties, range, QnMixedMediaInfo::CurrentJob), 1);
    EXPECT_EQ(type, MMSettingBlankInsert);
    EXPECT_EQ(range, L"^5");
    bool before = false;
    // The same insert seen two ways: GetSetting gives "^5", with the marker for "before page 5" in
    // the range, while this getter splits it into the plain "5" and the flag.
    EXPECT_EQ(
        feature.GetBlankPageSetting(0, properties, range, before, QnMixedMediaInfo::CurrentJob), 1);
    EXPECT_EQ(range, L"5");
    EXPECT_TRUE(before);
    EXPECT_EQ(feature.GetSetting(1, type, properties, range, QnMixedMediaInfo::CurrentJob), 1);
    EXPECT_EQ(range, L"7-9");
    EXPECT_EQ(feature.GetSetting(2, type, properties, range, QnMixedMediaInfo::CurrentJob), 0);
}

TEST_F(MixedMediaInfoTest, DisabledChaptersAndSubsetsNeitherChangeNorAnswer)
{
    // Chapters and subsets are not among the sub-features here. Their setters must then leave the
    // collection empty, and their getters must fail instead of returning a value that looks valid.
    QnMixedMediaInfo& feature = MakeFeature({L"QnEnableMixedMediaCoverPages"});
    feature.SetChapterSetting(L"3", QnMixedMediaInfo::CurrentJob);
    feature.SetFinishingSubset(true, QnMixedMediaInfo::CurrentJob);
    CStdStr<wchar_t> chapters;
    bool subset = false;
    EXPECT_EQ(feature.GetChapterSetting(chapters), kModelResultFailed);
    EXPECT_EQ(feature.GetFinishingSubset(subset), kModelResultFailed);
    EXPECT_FALSE(feature.GetSettings().HasSettings(QnMixedMediaInfo::CurrentJob));

    // Covers are enabled, so asking for a front cover that was not set still gives a usable list:
    // the cover controls at the document default, and no custom size.
    Pairs front;
    feature.GetFrontCoverSetting(front, QnMixedMediaInfo::CurrentJob);
    EXPECT_EQ(front,
              (Pairs{{L"*MediaType", L"*"}, {L"*PageSize", L"*"}, {L"*CustomPageSize", L"False"}}))
        << "no front cover: its initial properties";
}

TEST_F(MixedMediaInfoTest, InUseOptionBorrowsTheConstraintsOfTheJobsMedia)
{
    QnMixedMediaInfo& feature = MakeFeature();
    CreateSelectedJobs(1);
    feature.GetSettings().CreateJob();
    ForbidGlossyFromTray2();
    ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(L"*MediaType", L"Glossy")), kModelResultOk);
    ASSERT_EQ(feature.GetSettings().AddSettingToData(MMSettingPageRange, {{L"*MediaType", L"*"}},
                                                     L"2", false, 0),
              kModelResultOk);
    const QnOption* inUseTrue = Option(L"*QnMMInUse", L"True");
    // The list is measured before the call because only its growth matters. The in-use option may
    // have constraints of its own.
    const std::size_t before = inUseTrue->GetConstraintList().size();

    // The page range leaves its media type at "*", and the job's media type is Glossy. The
    // constraint between Glossy and Tray2 is therefore lent to the True option, where it names
    // Tray2.
    feature.CreateSettingsConstraints(0, /*fromDefaults=*/false);
    ASSERT_EQ(inUseTrue->GetConstraintList().size(), before + 1)
        << "the job's own media stands in for the document default";
    EXPECT_EQ(inUseTrue->GetConstraintList().back()->GetOptionKeyword(), L"Tray2");
    // Every borrowing has to be followed by this call, or the True option would keep constraints
    // that belong to one job's media.
    feature.RestoreSettingsConstraints();
    EXPECT_EQ(inUseTrue->GetConstraintList().size(), before);
}

TEST_F(MixedMediaInfoTest, ModelRefusesAnOptionTheJobsMixedMediaForbid)
{
    QnMixedMediaInfo& feature = MakeFeature();
    CreateSelectedJobs(1);
    feature.GetSettings().CreateJob();
    ForbidGlossyFromTray2();
    ASSERT_EQ(feature.GetSettings().AddSettingToData(MMSettingPageRange,
                                                     {{L"*InputSlot", L"Tray2"}}, L"2", false, 0),
              kModelResultOk);

    // The conflict lies in the job's page range, which uses Tray2. The model reports the in-use
    // option as the cause, since that is the control which stands for all mixed media of the job.
    EXPECT_EQ(model->SetControlSetting(L"*MediaType", L"Glossy"), kModelResultConstrained);
    ASSERT_NE(model->GetConstraintCause(), nullptr);
    EXPECT_EQ(model->GetConstraintCause()->GetControlKeyword(), L"*QnMMInUse");
    EXPECT_EQ(model->GetConstraintCause()->GetOptionKeyword(), L"True");

    // Switching off the constraints of the in-use control switches off those of the whole feature.
    // The same call then succeeds although the page range still uses Tray2.
    model->FindQnControlFromKeyword(L"*QnMMInUse")->ConstraintEnabled(false);
    EXPECT_FALSE(feature.IsConstraintEnabled());
    EXPECT_EQ(model->SetControlSetting(L"*MediaType", L"Glossy"), kModelResultOk);
}
