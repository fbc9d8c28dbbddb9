// The maker's statements: control blocks by scope and flags, option lists, notes, ranges, groups,
// sub-groups and the model's lists.

#include "ModelDump.h"
#include "ModelFixtures.h"
#include "QnGroupControl.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

namespace {

// The first line of a control's dump (its identity, type, flags and state), or "<no control>".
std::string Headline(const QnControlInfo& model, const std::wstring& keyword)
{
    const std::string dump = DumpControl(model, keyword);
    // Without a line break find returns npos, and substr then hands back the whole text.
    return dump.substr(0, dump.find('\n'));
}

// In job management scope the three blocks flagged Command are read and the two without it are
// not. Driver scope also reads the blocks without Command but drops *QuarnUI, and only there does
// DriverUserDisplayHidden mark its control hidden. Both controls flagged UIRadio have type 16.
TEST(ReaderBlocks, ScopeAndFlagsDecideWhichBlocksAreRead)
{
    struct Case
    {
        CTRL_SCOPE scope;
        const wchar_t* keyword;
        const char* headline;
    };
    const Case cases[] = {
        {ScopeJobManagement, L"*RadioOnly", "<no control>"},
        {ScopeJobManagement, L"*CommandRadio",
         "  *CommandRadio \"Command Radio\" options type 16 group \"FPLayout\" flags "
         "\"Command|UIRadio\""},
        {ScopeJobManagement, L"*QuarnUI",
         "  *QuarnUI \"Quarn UI\" options type 1 group \"FPLayout\" flags \"Command\""},
        {ScopeJobManagement, L"*DriverHidden",
         "  *DriverHidden \"Driver Hidden\" options type 2 group \"FPLayout\" flags "
         "\"Command|DriverUserDisplayHidden\""},
        {ScopeJobManagement, L"*NoFlags", "<no control>"},
        {ScopeDriver, L"*RadioOnly",
         "  *RadioOnly \"Radio Only\" options type 16 group \"FPLayout\" flags \"UIRadio\""},
        {ScopeDriver, L"*CommandRadio",
         "  *CommandRadio \"Command Radio\" options type 16 group \"FPLayout\" flags "
         "\"Command|UIRadio\""},
        {ScopeDriver, L"*QuarnUI", "<no control>"},
        {ScopeDriver, L"*DriverHidden",
         "  *DriverHidden \"Driver Hidden\" options type 2 group \"FPLayout\" flags "
         "\"Command|DriverUserDisplayHidden\" [hidden]"},
        {ScopeDriver, L"*NoFlags",
         "  *NoFlags \"No Flags\" options type 1 group \"FPLayout\" flags \"\""},
    };
    // One file is loaded in both scopes, so a headline that differs between the two models can
    // only come from the scope.
    const auto krd = LoadModelFixture("reader/scope-flags.ppd", ScopeJobManagement);
    const auto driver = LoadModelFixture("reader/scope-flags.ppd", ScopeDriver);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)) + " in scope " +
                     std::to_string(c.scope));
        EXPECT_EQ(Headline(c.scope == ScopeDriver ? *driver : *krd, c.keyword), c.headline);
    }
}

TEST(ReaderBlocks, BlockShapes)
{
    const auto model = LoadModelFixture("reader/block-shapes.ppd");
    // No group: no option list, but a range.
    EXPECT_EQ(Headline(*model, L"*Ungrouped"), "<no control>");
    EXPECT_EQ(Headline(*model, L"*UngroupedRange"),
              "  *UngroupedRange \"Ungrouped Range\" value type 3 group \"\" flags \"Command\"");
    // After a callback only an option list is read.
    EXPECT_EQ(Headline(*model, L"*CallbackRange"), "<no control>");
    // A default that names no option; the second block of the keyword changes nothing.
    EXPECT_EQ(DumpControl(*model, L"*OddDefault"),
              "  *OddDefault \"Odd Default\" options type 1 group \"FPJobInfo\" flags \"Command\"\n"
              "    ppd default \"Missing\" \"\"\n"
              "    option \"A\" \"First\"\n"
              "    option \"B\" \"Second\"\n");
    EXPECT_EQ(Headline(*model, L"*WrongKind"), "<no control>");
    // An empty text means that no constraint refers to something the model lacks.
    EXPECT_EQ(model->CheckConstraintLinks(), "");
}

TEST(ReaderBlocks, OptionListsOfTheKitchenSink)
{
    // The lists are compared as vectors, so the order of the options counts as well as their keys.
    const auto model = LoadModelFixture("kitchen-sink.ppd");
    // The query statement and its "*End" add no option.
    EXPECT_EQ(OptionKeys(*model, L"*PageSize"),
              (std::vector<std::wstring>{L"Letter", L"A4", L"Tabloid", L"CustomPageSize0"}));
    // An invocation over several lines, then "*End", is one option.
    EXPECT_EQ(OptionKeys(*model, L"*QnStapleMode"),
              (std::vector<std::wstring>{L"None", L"TopLeft", L"DualLeft"}));
    // A control declared PickMany still answers as pick-one.
    EXPECT_EQ(model->GetControlUIType(L"*QnStapleMode"), UITypePickOne); // PickMany
    EXPECT_EQ(OptionKeys(*model, L"*QnFold"),
              (std::vector<std::wstring>{L"None", L"HalfFold"})); // *BeginUI ... *EndUI
}

TEST(ReaderNotes, FlagsLimitAndDefault)
{
    const auto model = LoadModelFixture("reader/job-notes.ppd");
    // In job management scope Command is appended to the note's own flags: empty flags give " |
    // Command", and Hidden gives "Hidden | Command".
    EXPECT_EQ(DumpControl(*model, L"*QnNote1"),
              "  *QnNote1 \"Note 1\" note type 6 group \"FPQnNotes\" flags \" | Command\"\n"
              "    ppd default \"\" \"\"\n"
              "    limit 64\n");
    EXPECT_EQ(DumpControl(*model, L"*QnNote2"),
              "  *QnNote2 \"Note 2\" note type 6 group \"FPQnNotes\" flags \"Hidden | Command\"\n"
              "    ppd default \"first line\\nsecond line\" \"\"\n"
              "    limit 64\n");
    // Neither the limit of 64 nor the default text of the note above carries over to this one.
    EXPECT_EQ(DumpControl(*model, L"*QnNote3"),
              "  *QnNote3 \"Note 3\" note type 6 group \"FPQnNotes\" flags \" | Command\"\n"
              "    ppd default \"\" \"\"\n"
              "    limit 0\n");
    // The statement after a note without default is read by the statement loop.
    EXPECT_EQ(StrUtl::GetValue(model->GetSpecialOptions(), L"*AfterNote"), L"Read");
    // Nothing after the last note: it is complete all the same.
    EXPECT_EQ(DumpControl(*model, L"*QnNote4"),
              "  *QnNote4 \"Note 4\" note type 6 group \"FPQnNotes\" flags \" | Command\"\n"
              "    ppd default \"\" \"\"\n"
              "    limit 32\n");

    // Driver scope shows the flags without an added Command and puts the note in no group, where
    // job management uses FPQnNotes.
    const auto driver = LoadModelFixture("reader/driver-notes.ppd", ScopeDriver);
    EXPECT_EQ(Headline(*driver, L"*QnNote"),
              "  *QnNote \"Note\" note type 6 group \"\" flags \"Hidden|Alpha\"");
}

TEST(ReaderRanges, StepsPrecisionAndUnits)
{
    const auto model = LoadModelFixture("reader/ranges.ppd");
    struct Case
    {
        const wchar_t* keyword;
        const char* range;
    };
    // Values are whole numbers scaled by ten to the power of the precision: 125..250 with
    // precision 2 stands for 1.25..2.50. A value not set is held as the minimum minus 1, so 124
    // for that range and 0 for 1..9. The file's default is kept apart as text: *NoPrecision lists
    // 200 there while its default is 124. The integer range ends up with step 1, the decimal one
    // keeps step 0.
    const Case cases[] = {
        {L"*IntStepZero", "    ppd default \"3\" \"\"\n"
                          "    range 1..9 step 1 precision 0 unit \"\" default 0 current 0\n"},
        {L"*FloatStepZero", "    ppd default \"10\" \"\"\n"
                            "    range 5..15 step 0 precision 1 unit \"\" default 4 current 4\n"},
        {L"*NoPrecision", "    ppd default \"200\" \"\"\n"
                          "    range 125..250 step 25 precision 2 unit \"\" default 124 current "
                          "124\n"},
        // Millimetres, held as thousandths of a point: 10 mm is 28.346 points; the values not
        // set stay the minimum - 1.
        {L"*Margin", "    ppd default \"5\" \"\"\n"
                     "    range 0..28346 step 1 precision 3 unit \"MM\" default -1 current -1\n"},
    };
    for (const Case& c : cases) {
        const std::string dump = DumpControl(*model, c.keyword);
        // Leaves out the headline. If there were no line break, npos + 1 would wrap to 0 and the
        // whole text would be compared, so the failure shows what came instead.
        EXPECT_EQ(dump.substr(dump.find('\n') + 1), c.range)
            << testing::PrintToString(std::wstring(c.keyword));
    }
    EXPECT_EQ(model->GetControlUIType(L"*Margin"), UITypeUnitValue);
}

TEST(ReaderRanges, DecimalRangeWithoutPrecisionTakesTheNextLinesText)
{
    const auto model = LoadModelFixture("reader/float-range-swallows.ppd");
    // Looks only for the range's numbers, which show that *Gamma itself is still read: 1.25 to
    // 2.50 in steps of 0.25.
    EXPECT_NE(DumpControl(*model, L"*Gamma").find("range 125..250 step 25 precision 2"),
              std::string::npos);
    // *Lost is the price of the text taken by the range, and *Kept shows that the reader finds its
    // way back afterwards.
    EXPECT_EQ(Headline(*model, L"*Lost"), "<no control>");
    EXPECT_NE(Headline(*model, L"*Kept"), "<no control>");
}

TEST(ReaderGroups, GroupsAndSubGroups)
{
    const auto model = LoadModelFixture("reader/sub-groups.ppd");
    std::vector<KeyValue> subGroups;
    model->GetSubGroups(L"FPFinishing", subGroups); // lists the sub-groups that show a control
    // This has to be an ASSERT, because the next check reads the first entry, which must exist.
    ASSERT_EQ(subGroups.size(), 1u);
    EXPECT_EQ(subGroups[0].key, L"QnSGStaple");
    EXPECT_EQ(model->GetSubGroupBoxFlags(L"FPFinishing", L"QnSGStaple"), L"Box");
    // Counts the group's own list too, as GetSubGroups filters its answer and could hide a second
    // sub-group.
    EXPECT_EQ(model->GetGroupControl().GetGroupList()[0].subGroups.size(), 1u); // no QnSGPunch
    EXPECT_TRUE(model->ControlHasSubGroup(L"*Staple", L"QnSGStaple"));

    const auto kitchenSink = LoadModelFixture("kitchen-sink.ppd");
    EXPECT_FALSE(kitchenSink->FindGroup(L"QnScrollPane"));
}

TEST(ReaderLists, SpecialOptionsKeyValuesShortcutsAndFeedDirections)
{
    using Pair = std::pair<std::wstring, std::wstring>;
    // Pairs of strings compare with == and gtest can print them. The order of the list is kept, so
    // the checks below cover it too.
    const auto toPairs = [](const std::vector<KeyValue>& list) {
        std::vector<Pair> pairs;
        for (const KeyValue& pair : list)
            pairs.emplace_back(pair.key, pair.value);
        return pairs;
    };
    const auto krd = LoadModelFixture("reader/model-lists.ppd", ScopeJobManagement);
    EXPECT_TRUE(krd->IsCorvane()); // the first of two entries counts
    EXPECT_EQ(toPairs(krd->GetQuarnKeyValues()),
              (std::vector<Pair>{{L"QnMixedMediaInsertion", L"KRD"}, {L"QnHideTabs", L"driver"}}));
    // The scope changes the first shortcut, *num copies here and *Qn_COPIES in the driver, and
    // leaves the second alone.
    EXPECT_EQ(krd->GetShortcuts(), (std::vector<CStdStr<wchar_t>>{L"*num copies", L"*Duplex"}));
    EXPECT_EQ(toPairs(krd->GetPaperFeedDirections()),
              (std::vector<Pair>{{L"A4", L"1"}, {L"A3", L"0"}}));
    // The list above holds this key with the value "driver", yet the lookup by key answers empty
    // in this scope. The driver model below gets the value.
    EXPECT_EQ(krd->GetAttrValueString(L"QnHideTabs"), L"");

    const auto driver = LoadModelFixture("reader/model-lists.ppd", ScopeDriver);
    EXPECT_EQ(driver->GetShortcuts(), (std::vector<CStdStr<wchar_t>>{L"*Qn_COPIES", L"*Duplex"}));
    EXPECT_EQ(driver->GetAttrValueString(L"QnHideTabs"), L"driver");

    // With convertPPD true the first key reads QnEnableMixedMediaInsertion, where the job
    // management model above has QnMixedMediaInsertion.
    QnControlInfo converting(/*convertPPD=*/true, true, ScopeJobManagement, PdlPostScript,
                             LanguageDefault);
    const std::string path = ModelFixturePath("reader/model-lists.ppd");
    // A failed load ends the test here, before the first entry of the list is read.
    ASSERT_EQ(converting.LoadFile(CStdStr<wchar_t>(path.c_str())), kModelResultOk);
    EXPECT_EQ(converting.GetQuarnKeyValues()[0].key, L"QnEnableMixedMediaInsertion");
}

} // namespace
