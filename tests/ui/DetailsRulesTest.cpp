// The details list's rules without a window: the real model of
// tests/fixtures/ui/details-panel.ppd with three held jobs, and a scripted window that answers
// the booklet name, margin texts and display forms and records what it is asked to refresh.
#include "ModuleUISession.h"

#include "DetailsRules.h"

#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<CStdStr<wchar_t>>;

// Answers come from public fields, so a test can change one condition between two calls of the
// rules. Calls that return nothing leave their trace in loads and refreshed.
class ScriptedWindow : public DetailsWindow
{
public:
    // A window has a frame here exactly when groups is filled. Clearing groups therefore switches
    // the rules to the path without a frame as well as emptying the list.
    bool HasFrame() const override { return !groups.empty(); }
    void GetUIGroups(std::vector<KeyValue>& out) override { out = groups; }
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override
    {
        // Looks up with find because operator[] would insert an empty label and make the next
        // query for that key succeed. On failure name keeps whatever the caller put in it.
        const auto found = labels.find(key);
        if (found == labels.end())
            return kModelResultFailed;
        name = found->second;
        return kModelResultOk;
    }
    std::optional<CStdStr<wchar_t>> GetBookletName(int32_t job) override
    {
        if (!hasLayoutPanel)
            return std::nullopt;
        // The job number is part of the text, so a comparison also proves which job the rules
        // asked about.
        return CStdStr<wchar_t>(L"Booklet of job ") + std::to_wstring(job);
    }
    std::optional<CStdStr<wchar_t>> GetMarginText(const CStdStr<wchar_t>&,
                                                  const CStdStr<wchar_t>& value) override
    {
        // The key is ignored, so any option asked about gets a margin text while the flag is on;
        // the rules have to pick the right options themselves. The value is not converted: 36
        // becomes "36 mm".
        if (!hasMarginControl)
            return std::nullopt;
        return value + L" mm";
    }
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>&, const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t) override
    {
        // The prefix marks text that went through this call: Plain becomes "shown Plain". An empty
        // value stays empty, so it cannot be told apart from a text the rules cleared themselves.
        text = value.empty() ? value : CStdStr<wchar_t>(L"shown " + value);
        return kModelResultOk;
    }
    // Only counts the request and loads nothing into the model; a test that needs loaded values
    // goes through Select, which calls the model directly.
    void LoadSelectedJobs() override { ++loads; }
    void RefreshCell(const CStdStr<wchar_t>& key, int32_t job) override
    {
        // Records key and job as "key@job" in call order, duplicates included, so a test can
        // compare the whole sequence.
        refreshed.push_back(key + L"@" + std::to_wstring(job));
    }

    std::vector<KeyValue> groups;
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> labels;
    bool hasLayoutPanel = true;
    bool hasMarginControl = true;
    int loads = 0;
    std::vector<std::wstring> refreshed;
};

// A file of the test program's own, removed when the program ends.
class PlainBookletFile
{
public:
    // Takes charge of the path only; the file itself is written by the caller. Removal at the end
    // also copes with a file that was never created.
    explicit PlainBookletFile(std::filesystem::path path) : m_path(std::move(path)) {}
    ~PlainBookletFile()
    {
        // The overload with an error code reports a failed removal without throwing. An exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    // One object owns the path. With a copy, the first of the two to be destroyed would delete the
    // file under the other.
    PlainBookletFile(const PlainBookletFile&) = delete;
    PlainBookletFile& operator=(const PlainBookletFile&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    const std::filesystem::path m_path;
};

// The fixture without its booklet maker 3 line, written once per test into the test's folder.
std::wstring WithoutBookletMaker3()
{
    const std::string source = FixturesDir() + "/ui/details-panel.ppd";
    std::ifstream in(source);
    std::ostringstream text;
    std::string line;
    while (std::getline(in, line)) {
        // Drops a line if the name occurs anywhere in it and passes the others on unchanged. Each
        // kept line is ended with a newline, the last one too.
        if (line.find("QnBookletMaker3") == std::string::npos)
            text << line << '\n';
    }
    // A function static is built on the first call and destroyed at program exit, so the path
    // outlives each fixture that opens it. Later calls reuse the same path.
    static const PlainBookletFile target(std::filesystem::path(testing::TempDir()) /
                                         "details-panel-plain-booklet.ppd");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed to a session. Opening it truncates, so repeated calls do not
    // pile up text.
    std::ofstream(target.Path()) << text.str();
    return target.Path().wstring();
}

class DetailsRulesTest : public testing::Test
{
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can pass another device description.
    explicit DetailsRulesTest(const std::wstring& device = UIFixture("details-panel.ppd"))
        : session({device}, 1, L"KRD", 3), rules(session.Id(), window)
    {}

    QnControlInfo& Model() { return *session.Session().GetControlInfo(); }
    void SetJob(int32_t job, const wchar_t* key, const CStdStr<wchar_t>& value)
    {
        // ASSERT leaves only this helper, not the calling test, which runs on after a failed
        // setting. A negative result counts as failure.
        ASSERT_GE(Model().SetJobControlSetting(job, KeyValue(key, value)), 0) << key;
    }
    CStdStr<wchar_t> JobValue(int32_t job, const wchar_t* key)
    {
        // EXPECT is used below because ASSERT returns without a value and does not compile in a
        // function that returns one. The setting starts with an empty value that the model fills
        // in.
        KeyValue setting(key, L"");
        EXPECT_GE(Model().GetJobControlSetting(job, setting), 0) << key;
        return setting.value;
    }
    // The job alone is selected and loaded, as for an edit in the details list.
    void Select(int32_t job)
    {
        // The selection has to be set first, as the load takes no job of its own.
        Model().SetJobSelected({job});
        Model().LoadSelectedJobs();
    }
    void Disable(int32_t job, const wchar_t* key)
    {
        ASSERT_GE(Model().SetJobControlEnabled(job, key, false), 0) << key;
    }

    // The order of these three members matters: rules is built from the session's id and the
    // window, so both must be declared before it. Destruction runs the other way, so rules goes
    // first.
    ModuleUISession session;
    ScriptedWindow window;
    DetailsRules rules;
};

class PlainBookletRulesTest : public DetailsRulesTest
{
protected:
    // The argument is evaluated before the base constructor runs, so the reduced file is complete
    // when the session opens it.
    PlainBookletRulesTest() : DetailsRulesTest(WithoutBookletMaker3()) {}
};

TEST_F(DetailsRulesTest, EditPermissionFollowsTheFirstMatchingRule)
{
    const CStdStr<wchar_t> mixedMedia = Model().GetMixedMediaKey();
    ASSERT_FALSE(mixedMedia.empty());
    // The booklet rows below hold for booklet maker 3; without it the booklet keys follow the rule
    // tested in BookletKeysNeedABookletValue.
    ASSERT_TRUE(rules.IsBookletMaker3());
    SetJob(1, L"*QnImageFlag", L"False");
    SetJob(2, L"*QnImageFlag", L"True");
    Disable(2, L"*QnImageBackY");
    Disable(2, L"*MediaType");
    // The disabled switch still holds True, and *QnImageFrontX of job 2 is expected to be
    // editable: the offsets depend on the switch's value, not on whether the switch itself may be
    // edited.
    Disable(2, L"*QnImageFlag");

    struct Case
    {
        const wchar_t* what;
        CStdStr<wchar_t> key;
        int32_t job;
        // Passed in by the caller and not derived from the job. *QnDuplex of job 0 shows the
        // difference: refused with true, allowed with false.
        bool bookletJob;
        bool allowed;
    };
    const Case cases[] = {
        {L"booklet job: mixed media", mixedMedia, 0, true, false},
        {L"booklet job: a layout option", L"*QnDuplex", 0, true, false},
        {L"booklet job: an image-shift option of the layout", L"*QnImageFrontX", 2, true, false},
        {L"booklet job: the booklet itself", L"*QnRIPBooklet", 0, true, true},
        {L"booklet job: other group, enabled", L"*MediaType", 0, true, true},
        {L"booklet job: other group, disabled", L"*MediaType", 2, true, false},
        {L"image-shift switch, off", L"*QnImageFlag", 1, false, true},
        {L"image-shift switch, disabled", L"*QnImageFlag", 2, false, false},
        {L"offset with the switch off", L"*QnImageFrontX", 1, false, false},
        {L"offset with the switch on", L"*QnImageFrontX", 2, false, true},
        {L"offset with the switch on, disabled", L"*QnImageBackY", 2, false, false},
        {L"the booklet", L"*QnRIPBooklet", 0, false, true},
        {L"any other option", L"*QnDuplex", 0, false, true},
        {L"any other option, disabled", L"*MediaType", 2, false, false},
        {L"no such option", L"*QnNothing", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.what)));
        EXPECT_EQ(rules.IsAllowedToEdit(c.key, c.job, c.bookletJob), c.allowed);
    }
}

// With the value False the creep is locked, with TwoUp it is open. The booklet option stays
// editable at False, since otherwise a booklet could not be switched on again.
TEST_F(PlainBookletRulesTest, BookletKeysNeedABookletValue)
{
    ASSERT_FALSE(rules.IsBookletMaker3());
    SetJob(0, L"*QnRIPBooklet", L"False");
    SetJob(1, L"*QnRIPBooklet", L"TwoUp");
    EXPECT_FALSE(rules.IsAllowedToEdit(L"*QnBookCreep", 0, false));
    EXPECT_TRUE(rules.IsAllowedToEdit(L"*QnBookCreep", 1, false));
    EXPECT_TRUE(rules.IsAllowedToEdit(L"*QnRIPBooklet", 0, false));
}

// The number of options decides between a list and the other kind: *PageSize gets the list arrow,
// *MediaType with its two options does not. Mixed media is the one row that opens a dialog.
TEST_F(DetailsRulesTest, ArrowTypeByControl)
{
    struct Case
    {
        CStdStr<wchar_t> key;
        int arrow;
    };
    const Case cases[] = {
        {Model().GetMixedMediaKey(), DetailsRules::DialogArrow},
        {L"*QnImageUnit", DetailsRules::ListArrow},
        {L"*MediaType", DetailsRules::OtherArrow}, // two options: radio buttons
        {L"*PageSize", DetailsRules::ListArrow},
        {L"*QnImageFrontX", DetailsRules::OtherArrow},
        {L"*QnImageFlag", DetailsRules::OtherArrow},
        {L"*QnJobPassword", DetailsRules::OtherArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(rules.GetControlArrowType(c.key), c.arrow);
    }
}

TEST_F(DetailsRulesTest, DisplayTextSteps)
{
    SetJob(0, L"*QnJobPassword", L"secret7");
    SetJob(1, L"*QnJobPassword", L"");
    // The marker must be caught before the window is asked for a display form, or the cell would
    // show it behind the "shown " prefix instead of staying blank.
    SetJob(1, L"*MediaType", GetUnknownSetting());
    // The margin text has to win over the display form: the expected result is "36 mm", where the
    // later step would give "shown 36".
    SetJob(2, L"*QnEdgeMargin", L"36");

    struct Case
    {
        const wchar_t* what;
        int32_t job;
        CStdStr<wchar_t> key;
        std::wstring text;
        int32_t result;
    };
    const Case cases[] = {
        {L"booklet name of booklet maker 3", 2, L"*QnRIPBooklet", L"Booklet of job 2",
         kModelResultOk},
        {L"unknown-setting marker", 1, L"*MediaType", L"", kModelResultOk},
        {L"margin control's text", 2, L"*QnEdgeMargin", L"36 mm", kModelResultOk},
        {L"password masked to its length", 0, L"*QnJobPassword", L"*************", kModelResultOk},
        {L"empty password", 1, L"*QnJobPassword", L"", kModelResultOk},
        {L"display form", 0, L"*MediaType", L"shown Plain", kModelResultOk},
        {L"no such option", 0, L"*QnNothing", L"", kModelResultFailed},
        {L"no such job", 7, L"*MediaType", L"", kModelResultFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.what)));
        // Starts with old text so that the rows expecting an empty string prove the output is
        // cleared, also when the call fails for an unknown option or for job 7.
        CStdStr<wchar_t> text = L"left over";
        EXPECT_EQ(rules.GetJobControlUISetting(c.job, c.key, text), c.result);
        EXPECT_EQ(std::wstring(text), c.text);
    }
}

TEST_F(DetailsRulesTest, DisplayTextOfPageRangeAndCustomSizeComeFromTheModel)
{
    CStdStr<wchar_t> text;
    ASSERT_EQ(rules.GetJobControlUISetting(0, L"*QnPageRange", text), kModelResultOk);
    // There is no "shown " prefix, so the text did not come from the scripted window.
    EXPECT_EQ(std::wstring(text), L"All pages");

    const CStdStr<wchar_t> custom = Model().GetCustomPageSizeOptionKey();
    ASSERT_FALSE(custom.empty());
    SetJob(1, L"*PageSize", custom);
    ASSERT_EQ(rules.GetJobControlUISetting(1, L"*PageSize", text), kModelResultOk);
    CStdStr<wchar_t> expected;
    // The expected text is built from job 1's own custom size by the model, which keeps the
    // wording and number format out of this test.
    ASSERT_TRUE(Model().GetCustomPageSizeDisplayString(KeyValue(L"*PageSize", custom), expected,
                                                       Model().GetCustomPageSizeSetting(1), 1));
    // Without this check two empty strings would compare equal below and prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(std::wstring(text), std::wstring(expected));
}

TEST_F(DetailsRulesTest, BookletNameWithoutLayoutPanelFallsBackToTheDisplayForm)
{
    // The window now answers nullopt for the booklet name, so the rules must go on to the display
    // form instead of returning an empty or failed text.
    window.hasLayoutPanel = false;
    SetJob(0, L"*QnRIPBooklet", L"TwoUp");
    CStdStr<wchar_t> text;
    ASSERT_EQ(rules.GetJobControlUISetting(0, L"*QnRIPBooklet", text), kModelResultOk);
    EXPECT_EQ(std::wstring(text), L"shown TwoUp");
}

TEST_F(DetailsRulesTest, GroupsLeaveOutTheDetailsAboutAndPrinterGroups)
{
    // FPSummary appears twice because each occurrence has to go, not just the first. Of the six
    // entries two remain, in the window's order.
    window.groups = {{L"FPSummary", L"Summary"}, {L"FPMedia", L"Media"},
                     {L"FPAbout", L"About"},     {L"FPLayout", L"Layout"},
                     {L"FPSummary", L"Summary"}, {L"FPPrinterStatus", L"Printer"}};
    std::vector<KeyValue> groups;
    rules.GetGroups(groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(std::wstring(groups[0].key), L"FPMedia");
    EXPECT_EQ(std::wstring(groups[1].key), L"FPLayout");

    // Emptying the list also takes the frame away, so the groups now have to come from elsewhere.
    // They must still not be empty and must still leave FPSummary out.
    window.groups.clear();
    rules.GetGroups(groups);
    for (const KeyValue& group : groups)
        EXPECT_NE(std::wstring(group.key), L"FPSummary");
    EXPECT_FALSE(groups.empty());
}

TEST_F(DetailsRulesTest, BookletMaker3CollapsesTheBookletKeysIntoOneRow)
{
    Keys keys;
    rules.GetUIGroupControlKeys(L"FPLayout", keys);
    ASSERT_FALSE(keys.empty());
    // The collapsed row is the last of the group and occurs once, even though the description has
    // several booklet keys.
    EXPECT_EQ(std::wstring(keys.back()), L"*QnRIPBooklet");
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnRIPBooklet")), 1);
    for (const CStdStr<wchar_t>& key : keys)
        EXPECT_NE(std::wstring(key), L"*QnBookCreep");
    // Other layout options such as the image offsets must survive; only the booklet keys are
    // folded together.
    EXPECT_TRUE(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnImageFrontX")));
}

TEST_F(PlainBookletRulesTest, EveryBookletKeyIsARowOfItsOwn)
{
    // Here the creep has a row beside the booklet, the reverse of the booklet maker 3 case. The
    // count of one also excludes a second, collapsed row being added.
    Keys keys;
    rules.GetUIGroupControlKeys(L"FPLayout", keys);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnBookCreep")), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnRIPBooklet")), 1);
}

TEST_F(DetailsRulesTest, RowsSkipHiddenOptionsAndCarryNamesFlagsAndArrows)
{
    ASSERT_GE(Model().SetControlHidden(L"*QnSecret", true), 0);
    window.groups = {{L"FPMedia", L"Media"}};
    // The label ends in a colon as in a dialog, and the row is expected without it: "Media Type:"
    // becomes "Media Type".
    window.labels[L"*MediaType"] = L"Media Type:";
    std::vector<KeyValue> rows;
    std::vector<bool> rerip;
    std::vector<int> arrows;
    rules.GetGroupControls(L"FPJobInfo", rows, rerip, arrows);
    for (const KeyValue& row : rows)
        EXPECT_NE(std::wstring(row.key), L"*QnSecret");

    rules.GetGroupControls(L"FPMedia", rows, rerip, arrows);
    // The three vectors are parallel: index i describes the same row in each. The sizes are
    // checked first because the indexing below is not range-checked.
    ASSERT_EQ(rows.size(), rerip.size());
    ASSERT_EQ(rows.size(), arrows.size());
    std::map<std::wstring, std::size_t> row;
    for (std::size_t i = 0; i < rows.size(); ++i)
        row[rows[i].key] = i;
    // The count has to come before the lookup: operator[] would add an absent key with index 0 and
    // the test would then examine the wrong row.
    ASSERT_TRUE(row.count(L"*MediaType"));
    EXPECT_EQ(std::wstring(rows[row[L"*MediaType"]].value), L"Media Type");
    EXPECT_TRUE(rerip[row[L"*MediaType"]]);
    ASSERT_TRUE(row.count(L"*PageSize"));
    EXPECT_FALSE(rerip[row[L"*PageSize"]]);
    const std::wstring mixedMedia = Model().GetMixedMediaKey();
    ASSERT_TRUE(row.count(mixedMedia));
    EXPECT_EQ(arrows[row[mixedMedia]], DetailsRules::DialogArrow);
}

// Offsets are hundredths of a point: 1250 is 12.5 points.
TEST_F(DetailsRulesTest, ImageAlignCopiesFrontOffsetsToTheBackNegatingX)
{
    SetJob(1, L"*QnImageFrontX", L"1250");
    SetJob(1, L"*QnImageFrontY", L"300");
    // Job 0 is not selected and serves as the control: its 7 must still be there after job 1's
    // offsets are copied.
    SetJob(0, L"*QnImageBackX", L"7");
    Model().SetJobSelected({1});
    Keys keys = {L"*QnImageAlign"};
    rules.HandleSpecialKeys(L"*QnImageAlign", 1, keys);
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageBackX")), L"-1250");
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageBackY")), L"300");
    EXPECT_EQ(std::wstring(JobValue(0, L"*QnImageBackX")), L"7");
    // One cell is refreshed for each offset written, X before Y, and only for the job that
    // changed.
    EXPECT_EQ(window.refreshed,
              (std::vector<std::wstring>{L"*QnImageBackX@1", L"*QnImageBackY@1"}));
}

TEST_F(DetailsRulesTest, AnOffsetFollowsItsSiblingOnlyWhenBackFollowsFront)
{
    Select(2);
    SetJob(2, L"*QnImageFrontX", L"1250");
    SetJob(2, L"*QnImageBackX", L"1");
    // With alignment off, the back offset keeps its 1 although the front one is 1250.
    SetJob(2, L"*QnImageAlign", L"False");
    Keys keys = {L"*QnImageFrontX"};
    rules.HandleSpecialKeys(L"*QnImageFrontX", 2, keys);
    EXPECT_EQ(std::wstring(JobValue(2, L"*QnImageBackX")), L"1");

    // Setting the value does not copy anything by itself; the next HandleSpecialKeys call does. It
    // turns 1250 into -1250 for X, while Y keeps its sign.
    SetJob(2, L"*QnImageAlign", L"True");
    rules.HandleSpecialKeys(L"*QnImageFrontX", 2, keys);
    EXPECT_EQ(std::wstring(JobValue(2, L"*QnImageBackX")), L"-1250");
    SetJob(2, L"*QnImageFrontY", L"300");
    rules.HandleSpecialKeys(L"*QnImageFrontY", 2, keys);
    EXPECT_EQ(std::wstring(JobValue(2, L"*QnImageBackY")), L"300");
    // Unlike the unit and the switch, an offset does not add its sibling to the caller's keys.
    EXPECT_EQ(keys, Keys{L"*QnImageFrontX"});
}

TEST(DetailsOffsets, NegatedTextLeavesNonNumbersAlone)
{
    struct Case
    {
        std::wstring value;
        std::wstring negated;
    };
    // A leading minus is dropped rather than doubled, so -3 becomes 3. Zero keeps its exact text,
    // with no "-0.00", and an empty value or the unknown marker comes back unchanged.
    const Case cases[] = {
        {L"12.5", L"-12.5"}, {L"-3", L"3"},
        {L"0", L"0"},        {L"0.00", L"0.00"},
        {L"", L""},          {std::wstring(GetUnknownSetting()), std::wstring(GetUnknownSetting())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EQ(std::wstring(DetailsRules::NegatedOffset(c.value)), c.negated);
    }
}

TEST_F(DetailsRulesTest, ImageUnitAppendsTheSizeKeysOnce)
{
    // *QnImageFrontY is in the list beforehand, so it keeps its place and only the other three
    // offsets are appended, in a fixed order.
    Keys keys = {L"*QnImageUnit", L"*QnImageFrontY"};
    rules.HandleSpecialKeys(L"*QnImageUnit", 0, keys);
    EXPECT_EQ(keys, (Keys{L"*QnImageUnit", L"*QnImageFrontY", L"*QnImageFrontX", L"*QnImageBackX",
                          L"*QnImageBackY"}));
}

TEST_F(DetailsRulesTest, ImageFlagOffRestoresTheDescriptionDefaults)
{
    Select(1);
    // The values must differ from the defaults before the switch is handled, or a restore could
    // not be told from no change.
    SetJob(1, L"*QnImageAlign", L"True");
    SetJob(1, L"*QnImageFrontX", L"5");
    SetJob(1, L"*QnImageFlag", L"True");
    Keys keys = {L"*QnImageFlag"};
    rules.HandleSpecialKeys(L"*QnImageFlag", 1, keys);
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageAlign")), L"True");

    SetJob(1, L"*QnImageFlag", L"False");
    // The same key list is passed a second time, so the counts below also show that two rounds
    // leave no duplicates and that the changed key stays in front.
    rules.HandleSpecialKeys(L"*QnImageFlag", 1, keys);
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageAlign")), L"False");
    CStdStr<wchar_t> frontDefault;
    // The expected offset is read from the model, so the test holds whatever default the
    // description gives.
    ASSERT_GE(Model().GetControlPPDDefault(L"*QnImageFrontX", frontDefault), 0);
    EXPECT_EQ(std::wstring(JobValue(1, L"*QnImageFrontX")), std::wstring(frontDefault));
    EXPECT_EQ(keys.front(), CStdStr<wchar_t>(L"*QnImageFlag"));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnImageAlign")), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnImageBackY")), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnImageFlag")), 1);
}

TEST_F(DetailsRulesTest, PermissionDependentsOfAChangedOption)
{
    const CStdStr<wchar_t> mixedMedia = Model().GetMixedMediaKey();
    EXPECT_EQ(rules.GetAllowEditDependents(L"*QnImageFlag"),
              (Keys{L"*QnImageAlign", L"*QnImageUnit", L"*QnImageFrontX", L"*QnImageFrontY",
                    L"*QnImageBackX", L"*QnImageBackY"}));
    // Alignment affects just the four offsets; the unit depends on the switch but not on
    // alignment.
    EXPECT_EQ(rules.GetAllowEditDependents(L"*QnImageAlign"),
              (Keys{L"*QnImageFrontX", L"*QnImageFrontY", L"*QnImageBackX", L"*QnImageBackY"}));
    // With booklet maker 3 the booklet and its creep are left out, while the layout options and,
    // last, mixed media are listed: those are the keys IsAllowedToEdit refuses for a booklet job.
    const Keys booklet = rules.GetAllowEditDependents(L"*QnRIPBooklet");
    EXPECT_EQ(std::count(booklet.begin(), booklet.end(), CStdStr<wchar_t>(L"*QnRIPBooklet")), 0);
    EXPECT_EQ(std::count(booklet.begin(), booklet.end(), CStdStr<wchar_t>(L"*QnBookCreep")), 0);
    EXPECT_EQ(std::count(booklet.begin(), booklet.end(), CStdStr<wchar_t>(L"*QnDuplex")), 1);
    ASSERT_FALSE(booklet.empty());
    EXPECT_EQ(booklet.back(), mixedMedia);
    // An option without dependents of its own does not uniformly give an empty list: *MediaType
    // names itself here, while *PageSize gives none in the watermark test.
    EXPECT_EQ(rules.GetAllowEditDependents(L"*MediaType"), Keys{L"*MediaType"});
}

TEST_F(PlainBookletRulesTest, BookletChangeRecomputesTheBookletKeys)
{
    EXPECT_EQ(rules.GetAllowEditDependents(L"*QnRIPBooklet"), Keys{L"*QnBookCreep"});
    SetJob(1, L"*QnRIPBooklet", L"False");
    // Each entry pairs a key with its new permission. The job's value must be stored before the
    // call, as the answer is computed from it: False locks the creep, TwoUp opens it.
    const auto off = rules.GetAllowEditAfterChange(L"*QnRIPBooklet", 1);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_FALSE(off[0].second);
    SetJob(1, L"*QnRIPBooklet", L"TwoUp");
    EXPECT_TRUE(rules.GetAllowEditAfterChange(L"*QnRIPBooklet", 1)[0].second);
}

TEST_F(DetailsRulesTest, PermissionRefreshUsesTheJobsOwnBookletSettingCellsTheCurrentOne)
{
    // The current setting and job 1's own setting disagree on purpose, so each result below shows
    // which of the two was used.
    ASSERT_GE(Model().SetControlCurrentSetting(L"*QnRIPBooklet", L"False"), 0);
    SetJob(1, L"*QnRIPBooklet", L"TwoUp");
    EXPECT_FALSE(rules.IsBookletJobOfCells());
    EXPECT_TRUE(rules.IsBookletJobOfJob(1));
    const auto after = rules.GetAllowEditAfterChange(L"*QnRIPBooklet", 1);
    for (const auto& [key, allowed] : after) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        EXPECT_FALSE(allowed);
    }
    std::vector<CStdStr<wchar_t>> texts;
    std::vector<bool> locked;
    std::vector<bool> allowEdit;
    // For the same job the cells go by the current setting, which is False. *QnDuplex therefore
    // stays editable here although the refresh after a change refused it.
    rules.GetJobGroupSettings(1, L"FPLayout", texts, locked, allowEdit);
    Keys keys;
    rules.GetUIGroupControlKeys(L"FPLayout", keys);
    ASSERT_EQ(texts.size(), keys.size());
    ASSERT_EQ(allowEdit.size(), keys.size());
    const auto duplex = std::find(keys.begin(), keys.end(), CStdStr<wchar_t>(L"*QnDuplex"));
    // The iterator must be valid before its distance from the start is used as an index into
    // allowEdit, which runs parallel to keys.
    ASSERT_NE(duplex, keys.end());
    EXPECT_TRUE(allowEdit[static_cast<std::size_t>(duplex - keys.begin())]);
    EXPECT_EQ(locked, std::vector<bool>(keys.size(), false));
}

TEST_F(DetailsRulesTest, JobIndexFollowsTheChooser)
{
    struct Step
    {
        bool reset;
        int choice;
        int index;
    };
    // Choices count from 1 and 0 means no job, so choice 2 gives index 1. The steps build on each
    // other: resetting to 2 keeps index 1, resetting to 3 does not match it and clears it to -1. A
    // negative choice clears it too.
    const Step steps[] = {
        {false, 0, -1}, {false, 2, 1}, {true, 2, 1},    {true, 3, -1},
        {false, 1, 0},  {true, 0, -1}, {false, -4, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.reset ? "reset " : "set ") << s.choice);
        if (s.reset)
            rules.ResetJobIndex(s.choice);
        else
            rules.SetJobIndex(s.choice);
        EXPECT_EQ(rules.GetJobIndex(), s.index);
    }
}

TEST_F(DetailsRulesTest, AColumnWithoutAJobNeverReachesTheModel)
{
    Model().SetJobSelected({0, 1, 2});
    // With three jobs the valid columns are 0 to 2, so -1 and 3 lie just outside on either side
    // and 40 lies far beyond.
    for (const int column : {-1, 3, 40}) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(rules.GetColumnJob(column));
        EXPECT_FALSE(rules.SetJobSelected(column, 3));
        std::vector<int32_t> selected;
        Model().GetJobSelected(selected);
        // Checked after each column, because a refused call must not narrow the selection on the
        // way to failing.
        EXPECT_EQ(selected, (std::vector<int32_t>{0, 1, 2}));
    }
    EXPECT_EQ(rules.GetJobIndex(), -1);
    EXPECT_EQ(window.loads, 0);
}

TEST_F(DetailsRulesTest, LoadingAColumnSavesAndRestoresTheSelection)
{
    Model().SetJobSelected({0, 1, 2});
    // With several columns the selection shrinks to the one job, its index is kept and the window
    // is asked to load once.
    ASSERT_TRUE(rules.SetJobSelected(1, 3));
    std::vector<int32_t> selected;
    Model().GetJobSelected(selected);
    EXPECT_EQ(selected, std::vector<int32_t>{1});
    EXPECT_EQ(rules.GetJobIndex(), 1);
    EXPECT_EQ(window.loads, 1);

    rules.RestoreJobSelection();
    // The selection is narrowed again although no second load is requested, so the restore that
    // follows has to bring back all three jobs once more.
    ASSERT_TRUE(rules.SetJobSelected(1, 3)); // the same job is loaded already
    EXPECT_EQ(window.loads, 1);
    rules.RestoreJobSelection();
    Model().GetJobSelected(selected);
    EXPECT_EQ(selected, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DetailsRulesTest, OneColumnLeavesTheSelectionAlone)
{
    Model().SetJobSelected({2});
    // A single column sets the index to 0 but neither narrows the selection nor asks for a load.
    ASSERT_TRUE(rules.SetJobSelected(0, 1));
    EXPECT_EQ(rules.GetJobIndex(), 0);
    std::vector<int32_t> selected;
    Model().GetJobSelected(selected);
    EXPECT_EQ(selected, std::vector<int32_t>{2});
    rules.RestoreJobSelection();
    Model().GetJobSelected(selected);
    // Restoring after a single column does not give {2} back but selects job 0, so the pair of
    // calls is not neutral here as it is with several columns.
    EXPECT_EQ(selected, std::vector<int32_t>{0});
    EXPECT_EQ(window.loads, 0);
}

} // namespace

namespace {

// The driver window's colour device, whose model offers watermark colour.
class WatermarkRulesTest : public testing::Test
{
protected:
    QnControlInfo& Model() { return *session.Session().GetControlInfo(); }

    ModuleUISession session{{UIFixture("watermark-color.ppd")}, 3, L"Driver", 2};
    ScriptedWindow window;
    // Needs the two members above it, which are initialised first because they are declared first.
    DetailsRules rules{session.Id(), window};
};

TEST_F(WatermarkRulesTest, FirstPageOnlyFollowsTheWatermarkNotItsOwnState)
{
    ASSERT_TRUE(Model().IsWatermarkColorSupported());
    const CStdStr<wchar_t> firstPage = L"*Qn_WATERMARK_FIRSTPAGEONLY";
    // Disabled once for all rows. The row with watermark 1 still expects the option to be
    // editable, so its own enabled state is not consulted, unlike that of *MediaType in the first
    // test.
    ASSERT_GE(Model().SetJobControlEnabled(1, firstPage, false), 0);
    struct Case
    {
        const wchar_t* what;
        CStdStr<wchar_t> watermark;
        bool allowed;
    };
    // Only a definite watermark opens the option: 0 means none, and the unknown marker is treated
    // the same way although it is not 0.
    const Case cases[] = {
        {L"no watermark", L"0", false},
        {L"a watermark, the option disabled", L"1", true},
        {L"jobs differ", GetUnknownSetting(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.what)));
        ASSERT_GE(Model().SetJobControlSetting(1, KeyValue(L"*Qn_WATERMARK", c.watermark)), 0);
        EXPECT_EQ(rules.IsAllowedToEdit(firstPage, 1, false), c.allowed);
    }
    EXPECT_EQ(rules.GetAllowEditDependents(L"*Qn_WATERMARK"), Keys{firstPage});
    EXPECT_TRUE(rules.GetAllowEditDependents(L"*PageSize").empty());
}

} // namespace
