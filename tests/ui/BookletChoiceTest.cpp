// The layout panel's booklet choice without a window: the real model of
// tests/fixtures/ui/layout-panel.ppd with the server's defaults in the device record, and a
// fake window that records what it is asked to show and answers the constraint dialog from a
// script.
#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "BookletChoice.h"
#include "StringTables.h"
#include "JPUIContainer.h"

#include "JPCtrlData.h"
#include "JPServer.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// The server's defaults (the rest are the description file's).
const std::vector<KeyValue> UsualDefaults = {
    {L"*QnRIPBooklet", L"False"},
    {L"*QnBookCreep", L"True"},
    {L"*QnBookCoverTray", L"Tray2"},
    {L"*QnOutputBin", L"Outbin1"}, // not a booklet key: never applied by the choice
};

// The host's defaults slot answers these values; keys without '*', as the host hands them.
std::function<void(FakeHost::Scenario&)> WithDefaults(const std::vector<KeyValue>& defaults)
{
    // The list is captured by value, because the returned function can run after the caller's list
    // is gone.
    return [defaults](FakeHost::Scenario& scenario) {
        scenario.withDefaultsSlot = true;
        // substr(1) drops the first character whatever it is, so "*QnBookCreep" is stored as
        // "QnBookCreep". An empty key would throw.
        for (const KeyValue& pair : defaults)
            scenario.ppdDefaults[pair.key.substr(1)] = pair.value;
    };
}

// Stands in for the layout panel: it counts and records calls for the tests to compare, while
// setting values and restoring backups still go to the real model.
class FakeWindow : public BookletChoiceWindow
{
public:
    explicit FakeWindow(long session) : m_session(session) {}

    void RefreshEverywhere(const CStdStr<wchar_t>& key) override { refreshed.push_back(key); }
    void SettingChanged() override { ++settingChanges; }
    // Answers true when a script entry with pairs was waiting. An empty script and an entry
    // without a value both mean Cancel, and a Cancel writes nothing.
    bool ResolveConflicts() override
    {
        ++dialogs;
        if (answers.empty())
            return false;
        // Copied before pop_front(), which destroys the entry in the queue.
        const std::optional<std::vector<KeyValue>> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        // Written one pair at a time in the script's order, with the results ignored, so a test
        // checks the outcome in the model itself.
        for (const KeyValue& pair : *answer)
            model().SetControlSetting(pair.key, pair.value);
        return true;
    }
    bool RestoreSettings(const JPSettingsBackup& memory) override
    {
        // Counted before the refusal, so a refused restore shows up in the count too.
        ++restores;
        if (refuseRestore)
            return false;
        // The real restore runs, and a conflict during it asks the same script, so it also adds to
        // `dialogs` and uses up an answer.
        return JPUIContainer::WriteBackupSettings(m_session, memory,
                                                  [this] { return ResolveConflicts(); });
    }
    void ResetScale() override {}
    void ShowChoice(int choice) override { shown.push_back(choice); }
    void ShowSummaries(const wxString& booklet, const wxString& gangup) override
    {
        // Replaced at each call, booklet first and gang-up second; `shown` and `refreshed` keep
        // their whole history instead.
        summaries = {booklet.ToStdWstring(), gangup.ToStdWstring()};
    }

    // The constraint dialog's answers in order: the resolved pairs it writes on OK, or nothing
    // for Cancel.
    std::deque<std::optional<std::vector<KeyValue>>> answers;
    // Stays in force until a test sets it back.
    bool refuseRestore = false;

    Texts refreshed;
    std::vector<int> shown;
    Texts summaries;
    int settingChanges = 0;
    int dialogs = 0;
    int restores = 0;

private:
    // Looked up from the session index at each call, so the window holds no pointer into the
    // session.
    QnControlInfo& model() const
    {
        return *GetControlData(static_cast<int32_t>(m_session))->GetControlInfo();
    }
    long m_session;
};

class BookletChoiceTest : public testing::Test
{
protected:
    // Can be called again within a test: emplace replaces the session, the window and the choice,
    // so counters and memories start empty. The session comes first, as the other two need its
    // index.
    void Open(int jobs, const std::vector<KeyValue>& defaults = UsualDefaults)
    {
        m_session.emplace(std::vector<std::wstring>{UIFixture("layout-panel.ppd")}, 1, L"KRD",
                          jobs, false, std::map<int32_t, FakeHost::Scenario::PreviewPage>{},
                          std::map<std::wstring, std::optional<std::wstring>>{}, std::wstring(),
                          WithDefaults(defaults));
        ASSERT_NE(m_session->Id(), -1);
        m_window.emplace(m_session->Id());
        m_choice.emplace(m_session->Id(), *m_window);
        // All jobs start out selected. A test that needs another selection changes it after Open.
        std::vector<int32_t> all;
        for (int32_t job = 0; job < jobs; ++job)
            all.push_back(job);
        Model().SetJobSelected(all);
    }
    long Id() const { return m_session->Id(); }
    QnControlInfo& Model() const { return *m_session->Session().GetControlInfo(); }
    BookletChoice& Choice() { return *m_choice; }
    FakeWindow& Window() { return *m_window; }

    // Each job's value of the key, in job order.
    void SetJobs(const std::wstring& key, const Texts& values)
    {
        // Values go to jobs 0, 1, 2 and so on, whatever is selected, and jobs beyond the list keep
        // theirs. With two jobs and one value, job 1 is untouched.
        for (std::size_t job = 0; job < values.size(); ++job)
            ASSERT_GE(Model().SetJobControlSetting(static_cast<int32_t>(job),
                                                   KeyValue(key, values[job])),
                      0)
                << testing::PrintToString(key + L" " + values[job]);
        // The writes above go to single jobs; this loads the key for the selected jobs, so that
        // the current setting follows them.
        Model().LoadSelectedJobsControls({key});
    }
    Texts Jobs(const std::wstring& key) const
    {
        std::vector<int32_t> jobs;
        // Reads the selected jobs and no others, so with nothing selected the result is empty and
        // a test has to use Current().
        Model().GetJobSelected(jobs);
        Texts values;
        for (int32_t job : jobs) {
            // The pair carries the key in and the value out.
            KeyValue pair(key, L"");
            Model().GetJobControlSetting(job, pair);
            values.push_back(pair.value);
        }
        return values;
    }
    std::wstring Current(const std::wstring& key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }
    // The window's jobs as they came in: values, then the memory of what is in force.
    void Loaded(const Texts& booklet, const Texts& creep)
    {
        // The values have to be in the jobs before UpdateBMSettings(), which remembers what it
        // finds at the call. A test that changes more keys afterwards calls it again.
        SetJobs(L"*QnRIPBooklet", booklet);
        SetJobs(L"*QnBookCreep", creep);
        Choice().UpdateBMSettings();
        Choice().SetRadioButton();
    }

private:
    // Members are destroyed in reverse order: the choice before the window it refers to, then the
    // session, and the preferences folder last, so it outlasts the session.
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
    std::optional<ModuleUISession> m_session;
    std::optional<FakeWindow> m_window;
    std::optional<BookletChoice> m_choice;
};

TEST(BookletChoiceValues, ChoiceIndexAndGangupOfEachValue)
{
    struct Case
    {
        const wchar_t* value;
        int choice;
        bool gangup;
    };
    // "False" gives 0, the booklet values give 1 and the rest give 2, even "" and "speed". Choice
    // 2 therefore does not prove a gang-up: IsGangup() compares with case and knows "Speed" but
    // not "speed".
    const Case cases[] = {
        {L"False", 0, false},       {L"TwoUp", 1, false},         {L"TwoUpRight", 1, false},
        {L"NestSaddleT", 1, false}, {L"PerfectTop", 1, false},    {L"WrapCoverBookL", 1, false},
        {L"Speed", 2, true},        {L"Double", 2, true},         {L"Special", 2, false},
        {L"speed", 2, false},       {L"", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        EXPECT_EQ(BookletChoice::GetBookletSelFromOptionKey(c.value), c.choice);
        EXPECT_EQ(BookletChoice::IsGangup(wxString(c.value)), c.gangup);
    }
    // The unknown setting is kept apart from unrecognised text: it gives -1, so no choice is taken
    // from it.
    EXPECT_EQ(BookletChoice::GetBookletSelFromOptionKey(GetUnknownSetting()), -1);
}

TEST_F(BookletChoiceTest, SettingNamesOfBookletsGangupsAndTheRest)
{
    Open(2);
    struct Case
    {
        Texts jobs;
        // Expected when job 0 is asked for by its index.
        std::wstring job0;
        // Expected for index -1, which stands for the value the selected jobs share. In the last
        // row job 0 alone is still "Saddle, Left Binding", while the mix of TwoUp and Speed gives
        // "None".
        std::wstring current;
    };
    const Case cases[] = {
        {{L"TwoUpRight", L"TwoUpRight"}, L"Saddle, Right Binding", L"Saddle, Right Binding"},
        {{L"NestSaddleT", L"NestSaddleT"}, L"Nested Saddle, Top Binding",
         L"Nested Saddle, Top Binding"},
        {{L"WrapCoverBookL", L"WrapCoverBookL"}, L"Perfect With Cover, Left Binding",
         L"Perfect With Cover, Left Binding"},
        {{L"Double", L"Double"}, L"Double & Cut", L"Double & Cut"},
        {{L"False", L"False"}, L"None", L"None"},
        {{L"TwoUp", L"Speed"}, L"Saddle, Left Binding", L"None"}, // mixed: no common value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.jobs));
        SetJobs(L"*QnRIPBooklet", c.jobs);
        EXPECT_EQ(BookletChoice::GetBookletUISettingName(Id(), 0).ToStdWstring(), c.job0);
        EXPECT_EQ(BookletChoice::GetBookletUISettingName(Id(), -1).ToStdWstring(), c.current);
    }
    // Relies on the last case above, which leaves the jobs mixed: without a common value the index
    // is -1, although the name reads "None".
    EXPECT_EQ(BookletChoice::GetBookletUISetting(Id(), -1), -1);
    EXPECT_EQ(BookletChoice::GetBookletSetting(Id(), 7), L""); // no such job
}

// Type and binding are joined as the language joins two items of a list.
TEST_F(BookletChoiceTest, TheBookletsNameJoinsTypeAndBindingAsTheLanguageDoes)
{
    Open(2);
    SetJobs(L"*QnRIPBooklet", {L"TwoUp", L"TwoUp"});
    // The separators differ: a comma and a space in English and German, "、" in Japanese and "，" in
    // Chinese. A fixed separator would fail the last two rows.
    const struct
    {
        wxLanguage language;
        const char* name; // UTF-8
    } cases[] = {
        {wxLANGUAGE_ENGLISH, "Saddle, Left Binding"},
        {wxLANGUAGE_GERMAN, "Rückstichheftung, Bindung links"},
        {wxLANGUAGE_JAPANESE, "中綴じ、左綴じ"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "骑马钉，左侧装订"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each language is set up afresh while the jobs keep
        // TwoUp.
        const ScopedStringTable table(c.language, TableSource::Shipped);
        EXPECT_EQ(BookletChoice::GetBookletUISettingName(Id(), 0).utf8_string(), c.name);
    }
}

TEST_F(BookletChoiceTest, BookletThenGangupThenBookletBringsBackEachJobsBookletKeys)
{
    Open(2);
    // Both jobs share the booklet value, which the memory needs to count, but differ in creep, so
    // the restore has to work job by job.
    Loaded({L"NestSaddleR", L"NestSaddleR"}, {L"True", L"False"});
    SetJobs(L"*QnBookCoverTray", {L"Tray3", L"Tray1"});
    // The trays were changed after Loaded() took its memory, so it is taken again to include them.
    Choice().UpdateBMSettings();

    // The gang-up memory is still empty, so the booklet keys go to the server's defaults and Speed
    // is written on top.
    ASSERT_TRUE(Choice().SelectBooklet(2));
    EXPECT_EQ(Jobs(L"*QnRIPBooklet"), (Texts{L"Speed", L"Speed"}));
    EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"})); // the server's defaults
    EXPECT_EQ(Jobs(L"*QnBookCoverTray"), (Texts{L"Tray2", L"Tray2"}));
    EXPECT_EQ(Window().shown.back(), 2);

    // The way back uses the booklet memory instead of defaults: creep returns as True and False,
    // not as the default True for both.
    ASSERT_TRUE(Choice().SelectBooklet(1));
    EXPECT_EQ(Jobs(L"*QnRIPBooklet"), (Texts{L"NestSaddleR", L"NestSaddleR"}));
    EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"False"}));
    EXPECT_EQ(Jobs(L"*QnBookCoverTray"), (Texts{L"Tray3", L"Tray1"}));
    EXPECT_EQ(Window().shown.back(), 1);
    // Each summary names its own remembered value, so the gang-up that was just left is still
    // named.
    EXPECT_EQ(Window().summaries, (Texts{L"Nested Saddle, Right Binding", L"Gang-up Speed"}));
    EXPECT_EQ(Window().refreshed.back(), L"*QnRIPBooklet");
    // One report for each successful SelectBooklet, however many keys it wrote.
    EXPECT_EQ(Window().settingChanges, 2);
}

TEST_F(BookletChoiceTest, AMemoryWhoseJobsDisagreeOrThatLacksJobsCountsAsEmpty)
{
    {
        Open(2);
        // Both values are booklets but not the same one, so neither is brought back. Creep was
        // False, so True afterwards shows that the defaults were used.
        Loaded({L"NestSaddleR", L"Perfect"}, {L"False", L"False"});
        ASSERT_TRUE(Choice().SelectBooklet(1));
        EXPECT_EQ(Jobs(L"*QnRIPBooklet"), (Texts{L"TwoUp", L"TwoUp"}));
        EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
    }
    {
        Open(2);
        // The memory is taken while job 0 alone is selected. With both jobs selected afterwards it
        // holds one value for two jobs, and its setting reads as unknown.
        Model().SetJobSelected({0});
        Loaded({L"NestSaddleR"}, {L"False"});
        Model().SetJobSelected({0, 1});
        EXPECT_TRUE(IsUnknownSetting(Choice().GetBMSetting(Choice().GetBookletSettings())));
        ASSERT_TRUE(Choice().SelectBooklet(1));
        EXPECT_EQ(Jobs(L"*QnRIPBooklet"), (Texts{L"TwoUp", L"TwoUp"}));
        EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
    }
}

TEST_F(BookletChoiceTest, TakingAChoiceWithNothingRememberedGivesItsDefaultValue)
{
    struct Case
    {
        int choice;
        Texts duplex;
        Texts booklet;
        Texts duplexAfter;
    };
    // Taking a booklet with LongEdge and ShortEdge mixed turns duplex off for both jobs. A duplex
    // value they share stays, and a gang-up leaves even the mix alone.
    const Case cases[] = {
        {1, {L"LongEdge", L"ShortEdge"}, {L"TwoUp", L"TwoUp"}, {L"False", L"False"}},
        {1, {L"LongEdge", L"LongEdge"}, {L"TwoUp", L"TwoUp"}, {L"LongEdge", L"LongEdge"}},
        {2, {L"LongEdge", L"ShortEdge"}, {L"Speed", L"Speed"}, {L"LongEdge", L"ShortEdge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Open(2);
        // Creep starts as False against a default of True, so the check below can tell that the
        // defaults were applied.
        Loaded({L"False", L"False"}, {L"False", L"False"});
        SetJobs(L"*QnDuplex", c.duplex);
        ASSERT_TRUE(Choice().SelectBooklet(c.choice));
        EXPECT_EQ(Jobs(L"*QnRIPBooklet"), c.booklet);
        EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
        EXPECT_EQ(Jobs(L"*QnDuplex"), c.duplexAfter);
        EXPECT_EQ(Window().shown.back(), c.choice);
    }
}

TEST_F(BookletChoiceTest, ARememberedValueOfTheOtherKindGivesTheDefaultsAndTheChoicesValue)
{
    struct Case
    {
        int choice;
        std::wstring remembered;
        Texts after;
    };
    const Case cases[] = {
        {1, L"Speed", {L"TwoUp", L"TwoUp"}},
        {2, L"NestSaddleR", {L"Speed", L"Speed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Open(2);
        Loaded({L"False", L"False"}, {L"False", L"False"});
        // A reference, so the assignment below replaces the choice's own memory and not a copy.
        JPSettingsBackup& memory =
            c.choice == 1 ? Choice().GetBookletSettings() : Choice().GetGangupSettings();
        // One equal value per job passes the checks on job count and agreement, so the kind of the
        // value is what rules this memory out. Its creep of False must not come back either.
        memory = {{L"*QnRIPBooklet", {c.remembered, c.remembered}},
                  {L"*QnBookCreep", {L"False", L"False"}}};
        ASSERT_TRUE(Choice().SelectBooklet(c.choice));
        EXPECT_EQ(Jobs(L"*QnRIPBooklet"), c.after);
        EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
    }
}

TEST_F(BookletChoiceTest, AValueNeitherBookletNorGangupShowsAsGangupButIsRememberedAsBooklet)
{
    Open(1);
    // "Special" is no gang-up for IsGangup(), so it lands in the booklet memory, although the
    // index for the shown choice is 2.
    Loaded({L"Special"}, {L"False"});
    EXPECT_EQ(Choice().GetShownChoice(), 2);
    EXPECT_EQ(Choice().GetBMSetting(Choice().GetBookletSettings()), L"Special");
    EXPECT_TRUE(Choice().GetGangupSettings().empty());
}

TEST_F(BookletChoiceTest, AConstrainedDefaultValueGoesToTheConstraintDialog)
{
    {
        SCOPED_TRACE("accepted");
        Open(1);
        Loaded({L"False"}, {L"False"});
        // Tabloid conflicts with TwoUp, so writing the choice's default value needs the dialog.
        SetJobs(L"*PageSize", {L"Tabloid"});
        // The script writes both pairs, as the dialog's OK would: the paper gives way and the
        // booklet value is set.
        Window().answers.push_back(
            std::vector<KeyValue>{{L"*PageSize", L"Letter"}, {L"*QnRIPBooklet", L"TwoUp"}});
        EXPECT_TRUE(Choice().SelectBooklet(1));
        EXPECT_EQ(Window().dialogs, 1);
        EXPECT_EQ(Current(L"*QnRIPBooklet"), L"TwoUp");
        EXPECT_EQ(Current(L"*PageSize"), L"Letter");
        EXPECT_EQ(Window().shown.back(), 1);
        EXPECT_FALSE(Choice().IsDialogOpen());
    }
    {
        SCOPED_TRACE("cancelled");
        Open(1);
        Loaded({L"Speed"}, {L"False"});
        SetJobs(L"*PageSize", {L"Tabloid"});
        // Read before the call, to compare with what is shown after the Cancel.
        const int shownBefore = Choice().GetShownChoice();
        Window().answers.push_back(std::nullopt);
        EXPECT_FALSE(Choice().SelectBooklet(1));
        EXPECT_EQ(Window().dialogs, 1);
        EXPECT_EQ(Window().shown.back(), shownBefore);
        // Cancel undoes the choice but not the defaults written before the dialog: creep was
        // loaded as False and is now True.
        EXPECT_EQ(Current(L"*QnBookCreep"), L"True"); // the defaults are back
        // A cancelled choice is not reported as a change.
        EXPECT_EQ(Window().settingChanges, 0);
    }
}

TEST_F(BookletChoiceTest, ARefusedRestoreShowsThePreviousChoiceAndStillAnswersTrue)
{
    Open(1);
    Loaded({L"TwoUp"}, {L"False"});
    ASSERT_TRUE(Choice().SelectBooklet(2));
    // Set after the gang-up was taken, so the refusal hits the way back to the remembered TwoUp.
    Window().refuseRestore = true;
    // True does not mean the restore worked. A caller that needs to know has to look at the shown
    // choice.
    EXPECT_TRUE(Choice().SelectBooklet(1));
    EXPECT_EQ(Window().restores, 1); // the empty gang-up memory needed no restore
    EXPECT_EQ(Window().shown.back(), Choice().GetShownChoice());
    EXPECT_EQ(Window().refreshed.back(), L"*QnRIPBooklet");
}

TEST_F(BookletChoiceTest, WithoutASelectedJobTheCurrentSettingTakesTheDefaults)
{
    Open(1);
    Model().SetJobSelected({});
    EXPECT_TRUE(IsUnknownSetting(Choice().GetBMSetting(Choice().GetBookletSettings())));
    ASSERT_TRUE(Choice().SelectBooklet(1));
    // Read through Current(), since Jobs() is empty without a selected job. TwoUp arrives although
    // there was no job to write it to.
    EXPECT_EQ(Current(L"*QnRIPBooklet"), L"TwoUp");
    EXPECT_EQ(Current(L"*QnBookCoverTray"), L"Tray2");
}

TEST_F(BookletChoiceTest, NormalPutsTheBookletKeysBackToTheServersDefaults)
{
    Open(2);
    Loaded({L"TwoUp", L"TwoUp"}, {L"False", L"False"});
    // Choice 0 has no memory of its own: "False" and the creep of True both come from the
    // defaults.
    ASSERT_TRUE(Choice().SelectBooklet(0));
    EXPECT_EQ(Jobs(L"*QnRIPBooklet"), (Texts{L"False", L"False"}));
    EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
    EXPECT_EQ(Window().shown.back(), 0);
    // The booklet just left is still named from its memory, although the jobs are now at "False".
    EXPECT_EQ(Window().summaries, (Texts{L"Saddle, Left Binding", L"None"}));
}

TEST_F(BookletChoiceTest, ADefaultTheJobsCannotTakeIsSetAloneAndFreesTheOutputTray)
{
    // These defaults replace the usual ones, so the booklet default is "Perfect" and no output
    // tray is given by the host.
    Open(2, {{L"*QnRIPBooklet", L"Perfect"}, {L"*QnBookCreep", L"True"}});
    Loaded({L"NestSaddleR", L"NestSaddleR"}, {L"False", L"False"});
    SetJobs(L"*PageSize", {L"Tabloid", L"Tabloid"});
    SetJobs(L"*QnOutputBin", {L"Outbin12", L"Outbin12"});
    // Disabling the option is what stops the jobs from taking the default along with the other
    // keys.
    ASSERT_EQ(Model().SetControlOptionEnabled(L"*QnRIPBooklet", L"Perfect", false), kModelResultOk);
    // Cleared so that the comparison below sees the reset's own refreshes.
    Window().refreshed.clear();
    Choice().ResetBookletControls();
    // The jobs cannot take "Perfect": the other defaults are set but not refreshed; "Perfect"
    // forbids Tabloid, so the output tray goes back to its default; "*QnRIPBooklet" is then
    // set by itself.
    EXPECT_EQ(Window().refreshed, (Texts{L"*QnOutputBin", L"*QnRIPBooklet"}));
    // Outbin12 was set above. The value it returns to is the description file's, as this session's
    // host defaults do not name the key.
    EXPECT_EQ(Current(L"*QnOutputBin"), L"Outbin1");
    // Creep was written although it is absent from the refreshed keys.
    EXPECT_EQ(Jobs(L"*QnBookCreep"), (Texts{L"True", L"True"}));
}

TEST_F(BookletChoiceTest, OneJobWithItsCoverFromOutputBin12TakesTheOutputTrayAway)
{
    struct Case
    {
        Texts trays;
        Texts covers;
        bool blocked;
    };
    // Tray and cover have to meet in the same job. In the second row job 0 has Outbin12 with its
    // cover on, which is enough even though job 1 has no cover; in the third both use Outbin12
    // without a cover, so nothing is blocked.
    const Case cases[] = {
        {{L"Tray1", L"Outbin12"}, {L"True", L"True"}, true},
        {{L"Outbin12", L"Tray2"}, {L"True", L"False"}, true},
        {{L"Outbin12", L"Outbin12"}, {L"False", L"False"}, false},
        {{L"Tray1", L"Tray2"}, {L"True", L"True"}, false},
    };
    Open(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.trays) + testing::PrintToString(c.covers));
        Model().SetJobSelected({0, 1});
        SetJobs(L"*QnBookCoverTray", c.trays);
        SetJobs(L"*QnBookCoverEnabled", c.covers);
        EXPECT_EQ(BookletChoice::IsOutputTrayBlocked(Id()), c.blocked);
    }
    // The selected jobs are the ones asked, so an empty selection answers false.
    Model().SetJobSelected({});
    EXPECT_FALSE(BookletChoice::IsOutputTrayBlocked(Id()));
}

TEST_F(BookletChoiceTest, TheGangupSummaryShowsAnAmpersandLiterally)
{
    Open(1);
    Loaded({L"Double"}, {L"False"});
    Choice().SetBookletSummary();
    // The toolkit's labels take a single "&" as a shortcut mark, so the summary doubles it, while
    // GetBookletUISettingName() gives "Double & Cut". The booklet memory is empty and reads
    // "None".
    EXPECT_EQ(Window().summaries, (Texts{L"None", L"Double && Cut"}));
}

} // namespace
