// Whether a setting is forbidden for one job of a server session, asked while no UI session is
// open: the constraining settings are the job's own over the server's defaults, an installable
// option counts as the device was last set up, and the model is left reset.
#include "HostList.h"
#include "RuntimeFixture.h"

#include "JPJob.h"
#include "JobManager.h"
#include "ModelDump.h"
#include "QnControlInfo.h"
#include "QnNewJobConstraintCheck.h"
#include "QnOption.h"
#include "QnOptionControl.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

std::wstring ConstraintDevice()
{
    const std::string path = FixturesDir() + "/runtime/constraints.ppd";
    return std::wstring(path.begin(), path.end());
}

std::wstring DocumentWith(const PairList& installed)
{
    std::wstring document = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
                            L"<Configuration locale=\"en\" server=\"srv\" username=\"operator\""
                            L" ControlScope=\"KRD\" ppdLocation0=\"" + ConstraintDevice() +
                            L"\"/>\n<Device deviceName=\"Device\" deviceID=\"1\"><Options>";
    for (const auto& [key, value] : installed)
        document += L"<InstalledOptions key=\"" + key + L"\" value=\"" + value + L"\"/>";
    return document + L"</Options></Device>\n</SDMData>\n";
}

class ConstraintQuestion : public RuntimeFixture
{
protected:
    // The host gives the server's defaults (by keyword without '*'); every other control has
    // its description-file default.
    JPServer& BeginWith(const PairList& defaults, const PairList& installed = {})
    {
        FakeHost::Scenario scenario = ServingDocument(DocumentWith(installed));
        scenario.withDefaultsSlot = true;
        scenario.ppdDefaults = {defaults.begin(), defaults.end()};
        return Begin(HostOf({}, std::move(scenario)));
    }

    void AddJob(JPServer& server, const PairList& settings)
    {
        std::vector<SDMKeyValue> entries{{const_cast<wchar_t*>(L"ID"), const_cast<wchar_t*>(L"1")}};
        for (const auto& [key, value] : settings)
            entries.push_back({const_cast<wchar_t*>(key.c_str()),
                               const_cast<wchar_t*>(value.c_str())});
        const SDMKeyValueList list{entries.data(), static_cast<int32_t>(entries.size())};
        server.AddJob(0, &list, nullptr);
    }

    static bool Ask(JPServer& server, const wchar_t* key, const wchar_t* value,
                    JPUIScope scope = 1)
    {
        const SDMKeyValue pair{const_cast<wchar_t*>(key), const_cast<wchar_t*>(value)};
        return server.IsKeyValueConstrained(scope, pair, 0);
    }

    static void ExpectReset(const QnControlInfo& model)
    {
        std::vector<int32_t> selected;
        model.GetJobSelected(selected);
        EXPECT_TRUE(selected.empty());
        EXPECT_TRUE(model.SelectedJobs().empty());
        KeyValue job0(L"*InputSlot", L"");
        EXPECT_LT(model.GetJobControlSetting(0, job0), 0);
        CStdStr<wchar_t> current;
        model.GetControlCurrentSetting(L"*QnFold", current);
        EXPECT_NE(current, L"HalfFold");
    }
};

} // namespace

TEST_F(ConstraintQuestion, ReadsTheConstrainingSettingsFromTheJobOverTheServersDefaults)
{
    struct Case
    {
        const char* what;
        PairList defaults;
        PairList job;
        const wchar_t* key;
        const wchar_t* value;
        bool constrained;
    };
    const Case cases[] = {
        {"the job's setting forbids it", {}, {{L"InputSlot", L"Tray2"}}, L"QnOutputBin",
         L"Outbin2", true},
        {"another setting of that control does not", {}, {{L"InputSlot", L"Tray1"}},
         L"*QnOutputBin", L"Outbin2", false},
        {"the server's default stands in for a setting the job lacks", {{L"InputSlot", L"Tray2"}},
         {}, L"QnOutputBin", L"Outbin2", true},
        {"the job's own setting wins over the default", {{L"InputSlot", L"Tray2"}},
         {{L"InputSlot", L"Tray1"}}, L"QnOutputBin", L"Outbin2", false},
        {"the device's default (Tray 1) stands in without either", {}, {}, L"QnOutputBin",
         L"Outbin2", false},
        {"the last of two settings counts", {}, {{L"InputSlot", L"Tray2"}, {L"*InputSlot", L"Tray1"}},
         L"QnOutputBin", L"Outbin2", false},
        {"any real option of a control forbids", {}, {{L"QnFold", L"HalfFold"}}, L"Duplex",
         L"DuplexTumble", true},
        {"its None does not", {{L"QnFold", L"HalfFold"}}, {{L"QnFold", L"None"}}, L"Duplex",
         L"DuplexTumble", false},
        {"an option nothing forbids", {}, {{L"QnFold", L"HalfFold"}}, L"Duplex", L"DuplexNoTumble",
         false},
        {"a value that is no option", {}, {{L"InputSlot", L"Tray2"}}, L"QnOutputBin", L"Outbin9",
         false},
        {"a key without a control", {}, {{L"InputSlot", L"Tray2"}}, L"Stapling", L"Outbin2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = BeginWith(c.defaults);
        AddJob(server, c.job);
        EXPECT_EQ(Ask(server, c.key, c.value), c.constrained);
        ExpectReset(*server.GetModel(0));
        EXPECT_EQ(Ask(server, c.key, c.value), c.constrained); // asking again changes nothing
        control.DeleteServer(m_handle);
    }
}

// An installable option is no job setting: the device's setup decides (the installed options a
// UI session applies, kept after it), whatever the job holds.
TEST_F(ConstraintQuestion, TakesAnInstallableOptionAsTheDeviceWasLastSetUp)
{
    JPServer& server = BeginWith({}, {{L"QnFinisher", L"None"}});
    AddJob(server, {{L"QnFinisher", L"Stapler"}});
    EXPECT_FALSE(Ask(server, L"InputSlot", L"Tray3")); // not set up yet

    const int32_t id = control.CreateUISession(m_handle, 1);
    const JPUIInfo info{};
    control.BeginUISession(id, &info);
    control.DeleteUISession(id);
    EXPECT_TRUE(Ask(server, L"InputSlot", L"Tray3"));
    EXPECT_FALSE(Ask(server, L"InputSlot", L"Tray2"));
    ExpectReset(*server.GetModel(0));
}

// The mixed-media switch of a job in force forbids what it constrains; mixed-media settings of
// their own forbid nothing while no job is selected in the model.
TEST_F(ConstraintQuestion, SeesMixedMediaInUseThroughTheJobsSetting)
{
    struct Case
    {
        const char* what;
        PairList job;
        bool constrained;
    };
    const Case cases[] = {
        {"in use", {{L"QnMMInUse", L"True"}}, true},
        {"not in use", {{L"QnMMInUse", L"False"}}, false},
        {"no setting", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = BeginWith({});
        ASSERT_NE(server.GetModel(0)->GetMixedMediaInfo(), nullptr);
        AddJob(server, c.job);
        EXPECT_EQ(Ask(server, L"QnOutputBin", L"Outbin3"), c.constrained);
        ExpectReset(*server.GetModel(0));
        control.DeleteServer(m_handle);
    }
}

namespace {

// The answer from the job's whole list, every pair converted, and the model reset after it:
// what the question's look-up of the constraining controls' pairs alone must give.
bool AnswerFromTheWholeList(JPServer& server, JP_UI_TYPE type, const KeyValue& asked)
{
    QnControlInfo& model = *server.GetModel(0);
    JobManager jobs(&model, type);
    std::vector<KeyValue> settings, mixedMedia;
    jobs.GetJobUISettings(server.GetJob(0), settings, mixedMedia, server.GetServerDefaults(0));
    const bool constrained = QnNewJobConstraintCheck(model).IsConstrained(asked, settings);
    model.ResetControls();
    return constrained;
}

// Every option of every control of the first model: the question's answer, and the model left
// as ResetControls leaves it.
void ExpectSameAnswersAsTheWholeList(JPServer& server, JPUIScope scope, JP_UI_TYPE type)
{
    std::vector<CStdStr<wchar_t>> keywords;
    server.GetModel(0)->GetSettingControls(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        std::vector<CStdStr<wchar_t>> options;
        if (server.GetModel(0)->GetControlOptionKeys(keyword, options) < 0)
            continue;
        for (const CStdStr<wchar_t>& option : options) {
            SCOPED_TRACE(testing::PrintToString(keyword + L" " + option));
            const SDMKeyValue pair{const_cast<wchar_t*>(keyword.c_str()),
                                   const_cast<wchar_t*>(option.c_str())};
            const bool asked = server.IsKeyValueConstrained(scope, pair, 0);
            const std::string left = DumpModel(*server.GetModel(0));
            server.GetModel(0)->ResetControls();
            EXPECT_EQ(left, DumpModel(*server.GetModel(0))) << "the model was not left reset";
            EXPECT_EQ(asked, AnswerFromTheWholeList(server, type, KeyValue(keyword, option)));
        }
    }
}

// The pairs of the keywords read alone from the first job: those pairs of its whole list, and
// the model reset after each reading.
void ExpectKeywordsReadAsTheWholeJobReadsThem(JPServer& server, JP_UI_TYPE type,
                                              const std::vector<CStdStr<wchar_t>>& keywords)
{
    QnControlInfo& model = *server.GetModel(0);
    JobManager jobs(&model, type);
    std::vector<KeyValue> whole, mixedMedia, alone;
    jobs.GetJobUISettings(server.GetJob(0), whole, mixedMedia, server.GetServerDefaults(0));
    whole.erase(std::remove_if(whole.begin(), whole.end(),
                               [&keywords](const KeyValue& pair) {
                                   return std::find(keywords.begin(), keywords.end(), pair.key) ==
                                          keywords.end();
                               }),
                whole.end());
    jobs.GetJobUISettingsOf(*server.GetJob(0), keywords, server.GetServerDefaults(0), alone);
    EXPECT_EQ(Pairs(alone), Pairs(whole));
    model.ResetControls();
}

} // namespace

// The question reads only the pairs of the controls the asked option's constraints name; for
// every option its answer is the one the job's whole list gives, and the model is left reset,
// also after the job, the constraints or the model changed since the last question (the first
// question finds the model fresh from its file).
TEST_F(ConstraintQuestion, AnswersAsTheJobsWholeListDoes)
{
    struct Case
    {
        const char* what;
        PairList defaults;
        PairList job;
    };
    const Case cases[] = {
        {"no settings", {}, {}},
        {"the job's settings", {}, {{L"InputSlot", L"Tray2"}, {L"QnFold", L"HalfFold"}}},
        {"defaults under the job's",
         {{L"InputSlot", L"Tray2"}, {L"QnFold", L"HalfFold"}},
         {{L"*InputSlot", L"Tray1"}}},
        {"repeated keys with and without '*'",
         {},
         {{L"InputSlot", L"Tray2"},
          {L"*InputSlot", L"Tray1"},
          {L"InputSlot", L"Tray2"},
          {L"QnFold", L"None"},
          {L"*QnFold", L"HalfFold"}}},
        {"mixed media in use, with ranges",
         {},
         {{L"QnMMInUse", L"True"},
          {L"RangeNum1", L"1-2"},
          {L"RangeProp1_0", L"InputSlot:Tray2"},
          {L"Chapters", L"1"}}},
        {"keys without a control, values that are no option",
         {{L"Stapling", L"On"}},
         {{L"Stapling", L"Off"}, {L"InputSlot", L"Tray9"}, {L"QnOutputBin", L""}}},
    };
    const std::pair<JPUIScope, JP_UI_TYPE> scopes[] = {
        {1, JPUITypeKRD}, {3, JPUITypeDriver}, {4, JPUITypeHotFolder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = BeginWith(c.defaults);
        AddJob(server, c.job);
        for (const auto& [scope, type] : scopes) {
            SCOPED_TRACE(scope);
            ExpectSameAnswersAsTheWholeList(server, scope, type);
        }

        SCOPED_TRACE("the job's setting changed");
        server.GetJob(0)->SetSetting(KeyValue(L"InputSlot", L"Tray2"));
        ExpectSameAnswersAsTheWholeList(server, 1, JPUITypeKRD);

        SCOPED_TRACE("a constraint added");
        QnControlInfo& model = *server.GetModel(0);
        model.HandleConstraints(
            {KeyValue(L"*Duplex", L"DuplexNoTumble"), KeyValue(L"*InputSlot", L"Tray1")});
        ExpectSameAnswersAsTheWholeList(server, 1, JPUITypeKRD);

        SCOPED_TRACE("constraints removed");
        QnOptionControl* slot = model.FindOptionControl(L"*InputSlot");
        ASSERT_NE(slot, nullptr);
        slot->GetOptionByOptionKeyword(L"Tray3")->RemoveConstraints(L"*QnFinisher");
        model.FindOptionControl(L"*QnOutputBin")
            ->GetOptionByOptionKeyword(L"Outbin2")
            ->RemoveConstraints(L"*InputSlot");
        ExpectSameAnswersAsTheWholeList(server, 1, JPUITypeKRD);

        SCOPED_TRACE("after a UI session");
        const int32_t id = control.CreateUISession(m_handle, 1);
        const JPUIInfo info{};
        control.BeginUISession(id, &info);
        server.GetModel(0)->SetControlSetting(L"*QnFold", L"HalfFold");
        control.DeleteUISession(id);
        ExpectSameAnswersAsTheWholeList(server, 1, JPUITypeKRD);
        control.DeleteServer(m_handle);
    }
}

// The pairs of the listed keywords, looked up alone, are those of the whole list's conversion,
// in the same order, for each way a UI type starts a job's list.
TEST_F(ConstraintQuestion, LooksUpTheListedKeywordsAsTheWholeListGivesThem)
{
    JPServer& server =
        BeginWith({{L"InputSlot", L"Tray2"}, {L"*QnFold", L"HalfFold"}, {L"Duplex", L"None"}});
    AddJob(server, {{L"InputSlot", L"Tray3"},
                    {L"*Duplex", L"DuplexTumble"},
                    {L"Duplex", L"None"},
                    {L"QnOutputBin", L"Outbin2"},
                    {L"QnMMInUse", L"True"},
                    {L"RangeNum1", L"1-2"},
                    {L"RangeProp1_0", L"QnFold:HalfFold"},
                    {L"QnFinisher", L"Stapler"},
                    {L"Stapling", L"On"}});
    const std::vector<std::vector<CStdStr<wchar_t>>> keywordSets = {
        {L"*InputSlot"},
        {L"*Duplex", L"*QnFold"},
        {L"*QnOutputBin", L"*QnMMInUse", L"*QnFinisher", L"*InputSlot", L"*Duplex"},
        {L"*Stapling"},
        {},
    };
    for (JP_UI_TYPE type :
         {JPUITypeKRD, JPUITypeDriver, JPUITypeHotFolder, JPUITypeMixedMedia, JPUITypeImpose}) {
        for (const auto& keywords : keywordSets) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << ", " << keywords.size() << " keywords");
            ExpectKeywordsReadAsTheWholeJobReadsThem(server, type, keywords);
        }
    }
}

// A key names a keyword with or without its '*', and only a whole keyword: keys one character
// longer or shorter than a listed keyword, and keys sharing its length, are not its pairs.
TEST_F(ConstraintQuestion, LooksUpEachFormOfAListedKeywordAndNoOtherKey)
{
    struct Case
    {
        const char* what;
        PairList job;
    };
    const Case cases[] = {
        {"with its '*' only", {{L"*InputSlot", L"Tray3"}}},
        {"without it only", {{L"InputSlot", L"Tray3"}}},
        {"both, the starred one last", {{L"InputSlot", L"Tray1"}, {L"*InputSlot", L"Tray3"}}},
        {"a longer and a shorter key",
         {{L"InputSlots", L"Tray3"}, {L"*InputSlots", L"Tray3"}, {L"nputSlot", L"Tray3"}}},
        {"a key of the same length", {{L"InputSlox", L"Tray3"}, {L"*QnFold", L"HalfFold"}}},
        {"the Fold keyword starred, the bin's without",
         {{L"*QnFold", L"HalfFold"}, {L"QnOutputBin", L"Outbin3"}}},
    };
    const std::vector<std::vector<CStdStr<wchar_t>>> keywordSets = {
        {L"*InputSlot"}, {L"*QnFold"}, {L"*InputSlot", L"*QnFold", L"*QnOutputBin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JPServer& server = BeginWith({{L"InputSlot", L"Tray2"}, {L"QnFold", L"None"}});
        AddJob(server, c.job);
        for (const auto& keywords : keywordSets) {
            SCOPED_TRACE(testing::Message() << keywords.size() << " keywords");
            ExpectKeywordsReadAsTheWholeJobReadsThem(server, JPUITypeKRD, keywords);
        }
        control.DeleteServer(m_handle);
    }
}

// Questions in a row answer from the server's defaults, the UI type and the asked option in
// force at each question, whatever was asked before.
TEST_F(ConstraintQuestion, AnswersEachQuestionOfARowFromWhatIsInForceThen)
{
    struct Step
    {
        const char* what;
        std::function<void(JPServer&)> before; // may be null
        JPUIScope scope;
        const wchar_t* key;
        const wchar_t* value;
        bool constrained;
    };
    auto defaultSlot = [](const wchar_t* tray) {
        return [tray](JPServer& server) {
            server.UpdateDefaultUnit(0, KeyValue(L"*InputSlot", tray));
        };
    };
    const Step steps[] = {
        {"the server's default forbids it", nullptr, 1, L"QnOutputBin", L"Outbin2", true},
        {"asked again", nullptr, 1, L"QnOutputBin", L"Outbin2", true},
        {"a job list of its own holds no default", nullptr, 4, L"QnOutputBin", L"Outbin2", false},
        {"the default's UI type again", nullptr, 1, L"QnOutputBin", L"Outbin2", true},
        {"another option, constrained by another control", nullptr, 1, L"Duplex", L"DuplexTumble",
         true},
        {"the first option after it", nullptr, 1, L"QnOutputBin", L"Outbin2", true},
        {"the default changed", defaultSlot(L"Tray1"), 1, L"QnOutputBin", L"Outbin2", false},
        {"and changed back", defaultSlot(L"Tray2"), 1, L"QnOutputBin", L"Outbin2", true},
        {"the job changed", [](JPServer& server) {
             server.GetJob(0)->SetSetting(KeyValue(L"InputSlot", L"Tray1"));
         },
         1, L"QnOutputBin", L"Outbin2", false},
    };
    JPServer& server = BeginWith({{L"InputSlot", L"Tray2"}});
    AddJob(server, {{L"QnFold", L"HalfFold"}});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before)
            step.before(server);
        EXPECT_EQ(Ask(server, step.key, step.value, step.scope), step.constrained);
        ExpectReset(*server.GetModel(0));
    }
}

// The Looseleaf masters' options come from the whole job: a question about one, or about an
// option one of them constrains, is not answered from the constraining controls' pairs alone.
TEST_F(ConstraintQuestion, LeavesTheLooseleafMastersToTheWholeJob)
{
    JPServer& server = BeginWith({});
    QnControlInfo& model = *server.GetModel(0);
    for (const wchar_t* keyword : {L"*QnUseMaster", L"*QnCreateMaster"}) {
        model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
        model.CreateControlOptions(keyword, {{L"None", L"None"}, {L"M1", L"M1"}}, false);
    }
    model.HandleConstraints(
        {KeyValue(L"*QnCreateMaster", L"M1"), KeyValue(L"*Duplex", L"DuplexTumble")});
    struct Case
    {
        const wchar_t* key;
        const wchar_t* value;
        bool answered;
    };
    const Case cases[] = {
        {L"*QnUseMaster", L"M1", false},      // a master's own option
        {L"*QnCreateMaster", L"None", false}, // the other master's
        {L"*Duplex", L"DuplexTumble", false}, // constrained by a master
        {L"*Duplex", L"DuplexNoTumble", true},
        {L"*QnOutputBin", L"Outbin2", true},
        {L"*InputSlot", L"Tray3", true},
    };
    const QnNewJobConstraintCheck check(model);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key) + L" " + c.value));
        EXPECT_EQ(check.CanAnswer(KeyValue(c.key, c.value)), c.answered);
    }
}
