// The booklet cover rules without a window: dependent cover keys freed of constraints, the cover
// sides kept consistent with a tray or input type, the cover content choices a printer can
// print, and the names and pictures of the content choices. The page is a fake that keeps its
// "controls" as records and writes through the real model of tests/fixtures/ui/booklet-*.ppd.
#include "JobPagesSession.h"

#include "BookletCoverRules.h"
#include "BookletPageControls.h"

#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Texts = std::vector<std::wstring>;

// A page whose controls are records: what each shows, whether it is enabled, its options, how
// often it reloaded. Reading a control's setting reads the model unless `setting` overrides it.
class FakePage : public BookletPageControls
{
public:
    // The tests fill this record before calling the rules and read it back afterwards. Its
    // counters tell a reload or reset that happened from one that merely left the same value
    // behind.
    struct Control
    {
        std::wstring shown;
        std::wstring setting; // the control's value when not empty, else the model's
        bool enabled = true;
        // Starts at -1, which no test expects, so finding 0 or 1 here also proves that
        // SelectControl was called.
        long selection = -1;
        std::vector<std::wstring> options;
        int reloads = 0;
        int resets = 0;
    };

    explicit FakePage(QnControlInfo& model) : m_model(model) {}

    // Creates a default record on first use and returns the existing one after that. References
    // into a std::map stay valid while further controls are added.
    Control& Add(const std::wstring& key) { return controls[key]; }

    bool HasControl(const CStdStr<wchar_t>& key) const override { return controls.count(key) != 0; }
    CStdStr<wchar_t> GetShownText(const CStdStr<wchar_t>& key) const override
    {
        const auto control = controls.find(key);
        return control == controls.end() ? CStdStr<wchar_t>() : control->second.shown;
    }
    // Returns false when the page lacks the control, even if the model knows the key. Otherwise
    // the record's override wins, and the model is asked only when there is none.
    bool GetControlSetting(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value) const override
    {
        const auto control = controls.find(key);
        if (control == controls.end())
            return false;
        // An empty string means no override, so a test cannot use this field to pose a control
        // whose value is empty.
        if (!control->second.setting.empty()) {
            value = control->second.setting;
            return true;
        }
        return m_model.GetControlCurrentSetting(key, value) >= 0;
    }
    // A key without a control yields 0 and leaves neither a log entry nor a model change.
    // Otherwise the result is the model's own return code.
    long WriteControlSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value) override
    {
        if (!HasControl(key))
            return 0;
        // Logged before the model is asked, so a write that the model refuses still appears in the
        // list.
        writes.push_back(key + L"=" + value);
        // Drops the override, so that later reads of this control return what the model now holds
        // instead of the value the test planted.
        controls[key].setting.clear();
        return m_model.SetControlSetting(key, value);
    }
    // Copies the model's current value into the shown text. Tests that start with an empty text
    // can therefore detect a reload by comparing it with the model's value.
    void ReloadControl(const CStdStr<wchar_t>& key) override
    {
        if (!HasControl(key))
            return;
        Control& control = controls[key];
        ++control.reloads;
        CStdStr<wchar_t> value;
        m_model.GetControlCurrentSetting(key, value);
        control.shown = value;
    }
    void ResetControlItems(const CStdStr<wchar_t>& key) override
    {
        // The check comes before the lookup because operator[] would insert a record for a missing
        // key, and HasControl would then report a control that the test never added. The setters
        // below are guarded for the same reason.
        if (HasControl(key))
            ++controls[key].resets;
    }
    void EnableControl(const CStdStr<wchar_t>& key, bool enable) override
    {
        if (HasControl(key))
            controls[key].enabled = enable;
    }
    void SetControlOptions(const CStdStr<wchar_t>& key,
                           const std::vector<CStdStr<wchar_t>>& options) override
    {
        if (HasControl(key))
            controls[key].options.assign(options.begin(), options.end());
    }
    void ShowControlText(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& text) override
    {
        if (HasControl(key))
            controls[key].shown = text;
    }
    void SelectControl(const CStdStr<wchar_t>& key, long index) override
    {
        if (HasControl(key))
            controls[key].selection = index;
    }
    // Counts the call and gives the answer chosen by the test: true acts as the dialog's OK, false
    // as its Cancel.
    bool ResolveConstraint() override
    {
        ++dialogs;
        return dialogAnswer;
    }

    // Public so that tests can inspect records directly. Indexing it with a key that was not added
    // creates the control, so absent keys are better checked through HasControl or the model.
    std::map<std::wstring, Control> controls;
    std::vector<std::wstring> writes; // "key=value", in order
    int dialogs = 0;
    bool dialogAnswer = true;

private:
    QnControlInfo& m_model;
};

// Narrows character by character, which suits the ASCII keys and values used in failure messages
// but does not convert other text.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class BookletCoverRulesTest : public testing::Test
{
protected:
    // Builds the session first because the page and the rules both take a reference to its model,
    // and the rules also take the page. Calling it again replaces all three, so a loop that opens
    // per case starts each one with a fresh model and no controls.
    void Open(const char* fixture)
    {
        m_session = std::make_unique<JobPagesSession>(UIFixture(fixture));
        m_page = std::make_unique<FakePage>(Model());
        m_rules = std::make_unique<BookletCoverRules>(Model(), *m_page);
        Model().SetJobSelected({0});
        // The server's data names no installed options; the third tray is not installed.
        if (Model().FindQnControlFromKeyword(L"*QnTray3Unit") != nullptr)
            m_session->Set({{L"*QnTray3Unit", L"NotInstalled"}});
    }
    QnControlInfo& Model() const { return m_session->Model(); }
    FakePage& Page() const { return *m_page; }
    BookletCoverRules& Rules() const { return *m_rules; }
    // Sets the values of the job, as the window would.
    void Set(const std::vector<KeyValue>& settings) const
    {
        // Written in order with the constraints left as they are, so an earlier setting can decide
        // whether a later one is accepted. A failed assertion leaves only this helper; the calling
        // test is marked failed but carries on.
        for (const KeyValue& setting : settings)
            ASSERT_GE(Model().SetControlSetting(setting.key, setting.value), 0)
                << Narrow(setting.key + L" " + setting.value);
    }
    // Sets the current values whatever the constraints say, as a job may hold them.
    void Force(const std::vector<KeyValue>& settings) const
    {
        // The switch works per key, so only these six are freed. A test that forces a further key
        // has to add it here.
        const std::vector<CStdStr<wchar_t>> keys = {L"*QnRIPBooklet",    L"*QnBookCoverInType",
                                                    L"*QnBookCoverTray", L"*QnBookFrCover",
                                                    L"*QnBookBkCover",   L"*MediaType"};
        std::vector<bool> saved;
        Model().SetControlsConstraintEnabled(keys, saved, false);
        Set(settings);
        // Runs even when a write in Set fails, since the assertion returns from Set and not from
        // here. Without it the rules under test would meet a model whose constraints are still
        // off.
        Model().RestoreControlsConstraintEnabled(keys, saved);
    }
    std::wstring Current(const wchar_t* key) const
    {
        CStdStr<wchar_t> value;
        Model().GetControlCurrentSetting(key, value);
        return value;
    }

private:
    // Members are destroyed in reverse order, so the rules go before the page they refer to, and
    // the page before the session that owns the model. Keep this order.
    std::unique_ptr<JobPagesSession> m_session;
    std::unique_ptr<FakePage> m_page;
    std::unique_ptr<BookletCoverRules> m_rules;
};

const wchar_t* const InType = L"*QnBookCoverInType";
const wchar_t* const Tray = L"*QnBookCoverTray";

} // namespace

// The pair passed as target names the key to free and receives the value found for it. The given
// pair is only assumed while searching: the model keeps its old input type in each case.
TEST_F(BookletCoverRulesTest, SetConstraintFreeChoosesAFreeTargetValueOrLeavesItToTheDialog)
{
    struct Case
    {
        const char* name;
        KeyValue target;
        KeyValue given;
        const wchar_t* media;
        bool dialogAnswer;
        bool result;
        // The targets start with an empty value, so an empty string here means the call gave up
        // before choosing one.
        std::wstring targetAfter; // the pair's value afterwards
        std::wstring trayInModel;
        std::wstring inTypeInModel;
        int dialogs;
        int targetReloads;
    };
    // With MultiPageNoSpine given, Tray1 is forbidden and Tray2 is the first free option, so it is
    // written and its control reloaded once. With TwoPageSpread given, no tray is free and the
    // last one, PBTray, is tried. Heavyweight media makes the model refuse it: the pair then says
    // PBTray while the model stays at Tray1, and the dialog's answer becomes the result. Cancel
    // also skips the reload.
    const Case cases[] = {
        {"the installed options forbid the given value",
         {InType, L""},
         {Tray, L"Tray3"},
         L"Plain",
         true,
         false,
         L"",
         L"Tray1",
         L"SinglePageSpread",
         0,
         0},
        {"the target's value is already free",
         {Tray, L""},
         {InType, L"SinglePageSpread"},
         L"Plain",
         true,
         true,
         L"Tray1",
         L"Tray1",
         L"SinglePageSpread",
         0,
         0},
        {"the first free option is written",
         {Tray, L""},
         {InType, L"MultiPageNoSpine"},
         L"Plain",
         true,
         true,
         L"Tray2",
         L"Tray2",
         L"SinglePageSpread",
         0,
         1},
        {"no option is free: the last is written",
         {Tray, L""},
         {InType, L"TwoPageSpread"},
         L"Plain",
         true,
         true,
         L"PBTray",
         L"PBTray",
         L"SinglePageSpread",
         0,
         1},
        {"the last option is refused: the dialog's OK",
         {Tray, L""},
         {InType, L"TwoPageSpread"},
         L"Heavyweight",
         true,
         true,
         L"PBTray",
         L"Tray1",
         L"SinglePageSpread",
         1,
         1},
        {"the last option is refused: the dialog's Cancel",
         {Tray, L""},
         {InType, L"TwoPageSpread"},
         L"Heavyweight",
         false,
         false,
         L"PBTray",
         L"Tray1",
         L"SinglePageSpread",
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("booklet-pages.ppd");
        Set({{L"*MediaType", c.media}});
        Page().Add(Tray);
        Page().Add(InType);
        Page().dialogAnswer = c.dialogAnswer;
        // A copy, because the call writes the chosen value into the pair and the table is const.
        KeyValue target = c.target;
        EXPECT_EQ(Rules().SetConstraintFree(target, c.given), c.result);
        EXPECT_EQ(target.value, c.targetAfter);
        EXPECT_EQ(Current(Tray), c.trayInModel);
        EXPECT_EQ(Current(InType), c.inTypeInModel) << "the given value is the caller's to write";
        EXPECT_EQ(Page().dialogs, c.dialogs);
        EXPECT_EQ(Page().controls[c.target.key].reloads, c.targetReloads);
        // Checked after all six outcomes, including the early rejection and Cancel, so no return
        // path may leave a constraint switched off.
        EXPECT_TRUE(Model().GetControlConstraintEnabled(InType)) << "switches restored";
        EXPECT_TRUE(Model().GetControlConstraintEnabled(L"*QnBookFrCover"));
    }
}

TEST_F(BookletCoverRulesTest, AFreedInputTypeShowsInTheContentControls)
{
    Open("booklet-pages.ppd");
    // Fills the table of content names, which the rules need before they can translate an input
    // type into the text shown by CoverInput.
    Rules().SetCoverContentKeyValues();
    Page().Add(L"CoverInput").shown = L"As spread";
    Page().Add(L"CoverFor");
    // Moving from Tray2 to Tray1 makes MultiPageNoSpine invalid, so the input type has to change.
    // The page has no control for that key, which means the new value must reach the model without
    // the page's WriteControlSetting.
    Force({{Tray, L"Tray2"}, {InType, L"MultiPageNoSpine"}});
    KeyValue target(InType);
    ASSERT_TRUE(Rules().SetConstraintFree(target, KeyValue(Tray, L"Tray1")));
    EXPECT_EQ(Current(InType), L"PrePrinted") << "the first input type Tray1 allows";
    EXPECT_EQ(Page().controls[L"CoverInput"].shown, L"None(use insert)");
    // Index 1 goes with PrePrinted; of the four input types only SinglePageSpread selects 0.
    EXPECT_EQ(Page().controls[L"CoverFor"].selection, 1);
}

// Each case starts from Tray1 with MultiPageNoSpine and then applies one option. A side the option
// forbids goes to None and is disabled; a free side at None or unknown takes Side1 in front or
// Side2 at the back.
TEST_F(BookletCoverRulesTest, UpdateCoverKeysSetsForbiddenSidesToNoneAndFreeSidesToTheirSide)
{
    struct Case
    {
        const char* name;
        KeyValue option;
        std::wstring frontBefore; // the control's value; the marker stands for unknown
        std::wstring front;
        bool frontEnabled;
        std::wstring back;
        bool backEnabled;
    };
    const std::wstring unknown = GetUnknownSetting();
    const Case cases[] = {
        {"tray 2 forbids the back's inside",
         {Tray, L"Tray2"},
         L"None",
         L"Side1",
         true,
         L"None",
         false},
        {"a pre-printed cover has no sides",
         {InType, L"PrePrinted"},
         L"None",
         L"None",
         false,
         L"None",
         false},
        {"free sides at None become their sides",
         {InType, L"MultiPageNoSpine"},
         L"None",
         L"Side1",
         true,
         L"Side2",
         true},
        {"an unknown free side becomes its side",
         {InType, L"MultiPageNoSpine"},
         unknown,
         L"Side1",
         true,
         L"Side2",
         true},
        {"a free side with a value keeps it",
         {InType, L"MultiPageNoSpine"},
         L"Both",
         L"Both",
         true,
         L"Side2",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("booklet-pages.ppd");
        // The pair Tray1 and MultiPageNoSpine breaks a constraint, so it has to be forced. The
        // unknown marker is kept out of the model, which gets None instead; only the control's
        // override carries it.
        Force({{Tray, L"Tray1"},
               {InType, L"MultiPageNoSpine"},
               {L"*QnBookFrCover", c.frontBefore == unknown ? L"None" : c.frontBefore}});
        Page().Add(L"*QnBookFrCover").setting = c.frontBefore;
        Page().Add(L"*QnBookBkCover");
        // The option needs its own control, otherwise its write would be dropped and neither the
        // last log entry nor the reset count could be checked.
        Page().Add(c.option.key);
        Rules().UpdateCoverKeys(c.option);
        EXPECT_EQ(Current(L"*QnBookFrCover"), c.front);
        EXPECT_EQ(Page().controls[L"*QnBookFrCover"].enabled, c.frontEnabled);
        // The shown text starts empty and the expected values never are, so a match proves that
        // the control was reloaded.
        EXPECT_EQ(Page().controls[L"*QnBookFrCover"].shown, c.front) << "reloaded";
        EXPECT_EQ(Current(L"*QnBookBkCover"), c.back);
        EXPECT_EQ(Page().controls[L"*QnBookBkCover"].enabled, c.backEnabled);
        ASSERT_FALSE(Page().writes.empty());
        EXPECT_EQ(Page().writes.back(), c.option.key + L"=" + c.option.value)
            << "the option's own control writes last";
        EXPECT_EQ(Page().controls[c.option.key].resets, 1);
    }
}

// With only the front control present, the log holds a single write. The tray stays at Tray1
// because even the option itself is written through its control.
TEST_F(BookletCoverRulesTest, UpdateCoverKeysWritesNothingForKeysThePageLacks)
{
    Open("booklet-pages.ppd");
    Force({{Tray, L"Tray1"}, {InType, L"MultiPageNoSpine"}});
    Page().Add(L"*QnBookFrCover");
    Rules().UpdateCoverKeys(KeyValue(Tray, L"Tray2"));
    EXPECT_EQ(Page().writes, (Texts{L"*QnBookFrCover=Side1"}));
    EXPECT_EQ(Current(Tray), L"Tray1");
    EXPECT_EQ(Current(L"*QnBookBkCover"), L"None");
}

TEST_F(BookletCoverRulesTest, ContentChoicesLoseWhatTheTypeOrEveryUsableTrayForbids)
{
    struct Case
    {
        const char* fixture;
        std::vector<KeyValue> settings;
        Texts choices;
    };
    // The same fixture gives different lists as the settings change: booklet-cover-trays.ppd
    // offers two choices at first, but only the insert once the type is WrapCoverBookL.
    const Case cases[] = {
        {"booklet-cover-trays.ppd", {}, {L"None(use insert)", L"As spread"}},
        {"booklet-cover-trays.ppd",
         {{InType, L"PrePrinted"}, {L"*QnRIPBooklet", L"WrapCoverBookL"}},
         {L"None(use insert)"}},
        {"booklet-no-cover-tray.ppd",
         {},
         {L"None(use insert)", L"As separate pages", L"As spread"}},
        {"booklet-pages.ppd",
         {{L"*QnRIPBooklet", L"NestSaddleL"}},
         {L"None(use insert)", L"As separate pages", L"As spread"}},
        {"booklet-pages.ppd",
         {{InType, L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUp"}},
         {L"None(use insert)", L"As separate pages"}},
    };
    for (const Case& c : cases) {
        // Fixtures repeat in the table, so the last setting's value is appended to tell the
        // failing case apart.
        SCOPED_TRACE(c.fixture +
                     (c.settings.empty() ? std::string() : Narrow(c.settings.back().value)));
        Open(c.fixture);
        Set(c.settings);
        Rules().SetCoverContentKeyValues();
        // This choice is in all five expected lists, so the shown text never vanishes and no
        // replacement disturbs the settings.
        Page().Add(L"CoverInput").shown = L"None(use insert)";
        Rules().SetCoverContentItemFreeConstraints();
        EXPECT_EQ(Page().controls[L"CoverInput"].options, c.choices);
    }
}

TEST_F(BookletCoverRulesTest, AVanishedContentChoiceIsReplacedByTheFirstFreeOne)
{
    Open("booklet-cover-trays.ppd");
    Rules().SetCoverContentKeyValues();
    Page().Add(L"CoverInput").shown = L"As spread";
    Rules().SetCoverContentItemFreeConstraints();
    EXPECT_EQ(Current(InType), L"SinglePageSpread");
    EXPECT_EQ(Page().controls[L"CoverInput"].shown, L"As spread") << "survived: nothing written";

    // This name is missing from the fixture's choices, so the second call falls back to the first
    // one left, None(use insert), and changes the model's input type to match.
    Page().controls[L"CoverInput"].shown = L"As separate pages";
    Rules().SetCoverContentItemFreeConstraints();
    EXPECT_EQ(Current(InType), L"PrePrinted");
    EXPECT_EQ(Page().controls[L"CoverInput"].shown, L"None(use insert)");
}

TEST_F(BookletCoverRulesTest, ContentNamesMapToInputTypesAndAsSpreadKeepsATwoPageSpread)
{
    struct Case
    {
        const char* name;
        const wchar_t* current; // "*QnBookCoverInType"
        const wchar_t* choice;
        std::wstring key;
        int picture;
    };
    // As spread covers two input types. It keeps TwoPageSpread when that is current and gives
    // SinglePageSpread in the other cases. An unknown name yields an empty key and, like the
    // insert, picture -1.
    const Case cases[] = {
        {"none", L"SinglePageSpread", L"None(use insert)", L"PrePrinted", -1},
        {"separate pages", L"TwoPageSpread", L"As separate pages", L"MultiPageNoSpine", 82},
        {"spread over a single spread", L"SinglePageSpread", L"As spread", L"SinglePageSpread", 83},
        {"spread over a two-page spread", L"TwoPageSpread", L"As spread", L"TwoPageSpread", 83},
        {"spread over pre-printed", L"PrePrinted", L"As spread", L"SinglePageSpread", 83},
        {"spread over separate pages", L"MultiPageNoSpine", L"As spread", L"SinglePageSpread", 83},
        {"an unknown name", L"SinglePageSpread", L"Glued on", L"", -1},
    };
    Open("booklet-pages.ppd");
    Rules().SetCoverContentKeyValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forced because TwoPageSpread has no free tray in this fixture, so an ordinary write
        // could be refused.
        Force({{InType, c.current}});
        EXPECT_EQ(Rules().GetCoverContentSettingFromUISetting(c.choice), c.key);
        EXPECT_EQ(Rules().GetCoverContentPicture(c.choice, /*perfectDocPageSpine=*/false),
                  c.picture);
    }
    // The spine flag changes the picture for separate pages from 82 to 84.
    EXPECT_EQ(Rules().GetCoverContentPicture(L"As separate pages", true), 84);
}

TEST_F(BookletCoverRulesTest, TheContentControlsShowTheModelsInputType)
{
    struct Case
    {
        const wchar_t* inType;
        std::wstring shown;
        long coverFor;
    };
    // The reverse mapping loses detail: both spreads show the same text, and only the CoverFor
    // selection, 0 or 1, tells them apart.
    const Case cases[] = {
        {L"PrePrinted", L"None(use insert)", 1},
        {L"MultiPageNoSpine", L"As separate pages", 1},
        {L"SinglePageSpread", L"As spread", 0},
        {L"TwoPageSpread", L"As spread", 1},
    };
    Open("booklet-pages.ppd");
    Rules().SetCoverContentKeyValues();
    Page().Add(L"CoverInput");
    Page().Add(L"CoverFor");
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.inType));
        Force({{InType, c.inType}});
        Rules().SetCoverContentUISettings();
        EXPECT_EQ(Page().controls[L"CoverInput"].shown, c.shown);
        EXPECT_EQ(Page().controls[L"CoverFor"].selection, c.coverFor);
    }
}

TEST_F(BookletCoverRulesTest, ContentChoicesFollowTheModelsInputTypes)
{
    struct Case
    {
        const char* fixture;
        bool available;
        Texts names;
    };
    const Case cases[] = {
        {"booklet-pages.ppd", true, {L"None(use insert)", L"As separate pages", L"As spread"}},
        {"booklet-no-cover-tray.ppd",
         true,
         {L"None(use insert)", L"As separate pages", L"As spread"}},
        {"booklet-one-cover-input.ppd", false, {L"None(use insert)", L"", L""}},
        {"booklet-small.ppd", false, {L"", L"", L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Open(c.fixture);
        // Asked before the table is filled, so availability must not depend on
        // SetCoverContentKeyValues having run.
        EXPECT_EQ(Rules().IsCoverContentAvailable(), c.available);
        Rules().SetCoverContentKeyValues();
        // Four items are kept although three names are listed. Choices the printer lacks become
        // empty strings and are not erased, so the positions of the others do not shift.
        ASSERT_EQ(Rules().GetCoverContentItems().size(), 4u) << "blanked items keep their place";
        std::vector<CStdStr<wchar_t>> names;
        Rules().GetCoverContentNames(names);
        EXPECT_EQ(Texts(names.begin(), names.end()), c.names);
    }
}
