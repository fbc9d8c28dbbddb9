/*
 * Checks where the text of a divider tab lands on the page, first as plain arithmetic and then as
 * coordinates written into mixed media settings. The plain tests pass explicit numbers to
 * ComputeTabPosition and compare x and y. The fixture tests add tab settings to a job, run
 * CalculateTabPosition and read the *Coord properties back as "x:y" text. Both groups share one
 * reference point: 588:683 is the first of five cuts on a 612 x 792 page.
 */
#include "ScopedLocale.h"
#include "MixedMediaFixture.h"
#include "QnCustomPageSizeInfo.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A letter page (612 x 792 points) in five cuts with a 36-point indent, 12-point text and a
// 12-point margin, unless a case says otherwise.
struct PositionCase
{
    const char* what;
    int32_t rotation;
    int32_t alignment;
    int32_t lines;
    int32_t tab;
    bool firstToLast;
    int32_t x;
    int32_t y;
    // The sides come last with defaults so that a row can leave them out; only the landscape row
    // sets them.
    int32_t width = 612;
    int32_t height = 792;
};

} // namespace

TEST(TabPosition, ComputesTheTextPosition)
{
    // The indents leave 792 - 2 * 36 = 720 points, so each cut is 144 long. The first is centred
    // on 792 - 36 - 72 = 684, next to the expected 683, and the fifth lies 4 * 144 = 576 lower, at
    // 107. Tab 6 wraps round to the place of tab 1. A second line moves the text at 0 degrees by
    // half of its extra 14.4 points, from 675 to 682. The landscape row swaps the sides and
    // expects the same point, so the cuts follow the longer side.
    const PositionCase cases[] = {
        {"270 centre", 270, TabAlignCenter, 1, 1, true, 588, 683},
        {"0 left", 0, TabAlignLeft, 1, 1, true, 576, 675},
        {"90 right, two lines, tab 2", 90, TabAlignRight, 2, 2, true, 588, 597},
        {"last to first puts tab 1 last", 270, TabAlignCenter, 1, 1, false, 588, 107},
        {"tab 6 of 5 cuts starts the next bank", 270, TabAlignCenter, 1, 6, true, 588, 683},
        {"-90 is 270", -90, TabAlignCenter, 1, 1, true, 588, 683},
        {"450 is 90", 450, TabAlignRight, 2, 2, true, 588, 597},
        {"45 is 0", 45, TabAlignLeft, 1, 1, true, 576, 675},
        {"0 with two lines", 0, TabAlignLeft, 2, 1, true, 576, 682},
        {"180 centre", 180, TabAlignCenter, 1, 1, true, 588, 692},
        {"landscape page", 270, TabAlignCenter, 1, 1, true, 588, 683, 792, 612},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = -1;
        int32_t y = -1;
        // A refusal ends the test here, because x and y would hold no result to compare.
        ASSERT_TRUE(QnMixedMediaSettings::ComputeTabPosition(
            5, c.tab, c.width, c.height, c.alignment, c.rotation, x, y, /*fontSize=*/12,
            /*indent=*/36, c.firstToLast, /*margin=*/12, c.lines));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

// A refused call returns false and must leave both outputs alone. They start at -7, which no row
// expects as a position, so a stray write would show.
TEST(TabPosition, RefusesInputsOutOfRange)
{
    struct Case
    {
        const char* what;
        int32_t cuts;
        int32_t tab;
        int32_t width;
        int32_t alignment;
    };
    const Case cases[] = {
        {"no cuts", 0, 1, 612, TabAlignLeft}, {"negative cuts", -5, 1, 612, TabAlignLeft},
        {"tab 0", 5, 0, 612, TabAlignLeft},   {"alignment 3", 5, 1, 612, 3},
        {"alignment -1", 5, 1, 612, -1},      {"negative width", 5, 1, -1, TabAlignLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = -7;
        int32_t y = -7;
        EXPECT_FALSE(QnMixedMediaSettings::ComputeTabPosition(
            c.cuts, c.tab, c.width, 792, c.alignment, 270, x, y, 12, 36, true, 12, 1));
        EXPECT_EQ(x, -7);
        EXPECT_EQ(y, -7);
    }
}

// Only the return value is checked: the arithmetic has to cope with the ends of the int32_t range,
// where a plain negation of INT32_MIN or a sum of two large sides would overflow. A tab number of
// INT32_MIN is accepted, while tab 0 is refused above.
TEST(TabPosition, ExtremeInputsStayDefined)
{
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(QnMixedMediaSettings::ComputeTabPosition(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX,
                                                         TabAlignRight, INT32_MIN, x, y, INT32_MAX,
                                                         INT32_MIN, false, INT32_MIN, INT32_MAX));
}

namespace {

// Tabs over a custom page of 612 x 792 points: the margin of a custom size is 0.
class TabPositionFixture : public MixedMediaFixture
{
protected:
    TabPositionFixture() : settings(MakeSettings(1))
    {
        current()->SetTabSetProperties({{L"*PageSize", L"CustomPageSize0"},
                                        {L"*CustomPageSize", L"612.00 792.00"},
                                        {L"*QnMMTabOrder", L"FirstToLast"}});
    }

    // Looks the data up on each call. The tests also reach the same settings as job -1.
    MMSettingData* current() { return settings->GetSettingData(QnMixedMediaSettings::CurrentJob); }

    // Adds a tab to the job's settings with these properties over the tab defaults.
    void AddTab(int32_t job, const Pairs& given)
    {
        // Starts from the tab defaults and replaces a value in place when its key exists, so no
        // key appears twice. Only keys that the defaults lack are appended.
        Pairs properties;
        settings->GetTabPageInitSettings(properties);
        for (const KeyValue& pair : given) {
            const int index = StrUtl::FindKey(properties, pair.key.c_str(), false);
            if (index >= 0)
                properties[static_cast<size_t>(index)].value = pair.value;
            else
                properties.push_back(pair);
        }
        // The new tab gets the next page number, one more than the settings the job already has,
        // whatever their type.
        const int32_t page =
            static_cast<int32_t>(settings->GetSettingData(job)->GetSettingList().size()) + 1;
        ASSERT_EQ(
            settings->AddSettingToData(MMSettingTab, properties, StrFmt::GetTxt(page), true, job),
            kModelResultOk);
    }

    // Skips settings that are not tabs, so an index into the result counts tabs and not list
    // entries.
    std::vector<CStdStr<wchar_t>> Coords(int32_t job) const
    {
        std::vector<CStdStr<wchar_t>> coords;
        for (const QnMMSetting& setting : settings->GetSettingData(job)->GetSettingList()) {
            if (setting.GetType() == MMSettingTab)
                coords.push_back(StrUtl::GetValue(setting.GetProperties(), L"*Coord"));
        }
        return coords;
    }

    // As a member of the derived class it is destroyed before the members of the base fixture,
    // such as the model.
    std::unique_ptr<QnMixedMediaSettings> settings;
};

} // namespace

// The blank insert between the tabs takes no cut: the second tab is one cut on, at 683 - 144 =
// 539. The tab with alignment 5 gets no position and keeps its old text, yet it still uses up the
// third cut, so the last tab lands on the fourth.
TEST_F(TabPositionFixture, WritesTheCoordOfEveryTab)
{
    AddTab(-1, {});
    ASSERT_EQ(current()->AddSetting(MMSettingBlankInsert, {}, L"4", true), kModelResultOk);
    AddTab(-1, {{L"*Coord", L"1:1"}});
    AddTab(-1, {{L"*Align", L"5"}, {L"*Coord", L"kept"}});
    AddTab(-1, {{L"*Align", L"left"}, {L"*Rotation", L"0"}});

    settings->CalculateTabPosition(QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(Coords(-1),
              (std::vector<CStdStr<wchar_t>>{L"588:683", L"588:539", L"kept", L"576:231"}));
}

// Empty lines do not count, whether between line breaks or at the end: "A\n\nB\n" has two lines
// with text, but its expected offset is that of three. An empty text and "A\n" both give the place
// of a single line.
TEST_F(TabPositionFixture, CountsLinesThatHaveText)
{
    for (const wchar_t* text : {L"", L"A\n", L"A\nB", L"A\n\nB\n"})
        AddTab(-1, {{L"*Align", L"left"}, {L"*Rotation", L"0"}, {L"*Text", text}});
    current()->SetTotalCuts(1); // every tab at the same place
    settings->CalculateTabPosition(QnMixedMediaSettings::CurrentJob);
    // The whole long side is one position (text end 684): one line is offset 366 from it, two
    // lines (extent 26.4) 359, three lines (extent 40.8) 352.
    EXPECT_EQ(Coords(-1),
              (std::vector<CStdStr<wchar_t>>{L"576:318", L"576:318", L"576:325", L"576:332"}));
}

TEST_F(TabPositionFixture, IndentAndOrderComeFromTheGivenTabSet)
{
    AddTab(-1, {});
    struct Case
    {
        const char* what;
        Pairs tabSet;
        const wchar_t* coord;
    };
    // An indent of 72 leaves 648 points, or 129.6 for each cut, and centres the first on 792 - 72
    // - 64.8 = 655.2, next to the expected 654. A text that is no number gives the result of the
    // default indent. A missing order differs from an empty one: missing runs first to last, empty
    // runs last to first.
    const Case cases[] = {
        {"defaults", {}, L"588:683"},
        {"indent 72", {{L"*QnMMTabIndent", L"72"}}, L"588:654"},
        {"indent not a number", {{L"*QnMMTabIndent", L"wide"}}, L"588:683"},
        {"empty order runs last to first", {{L"*QnMMTabOrder", L""}}, L"588:107"},
        {"last to first", {{L"*QnMMTabOrder", L"LastToFirst"}}, L"588:107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This overload takes the tab set as an argument. The data's own set says FirstToLast, yet
        // the last two rows give 107, so the argument wins.
        settings->CalculateTabPosition(*current(), c.tabSet);
        EXPECT_EQ(Coords(-1).at(0), c.coord);
    }
}

// The job's own eight cuts are not used: they would be 720 / 8 = 90 long and centre the first tab
// on 711. The result 683 belongs to the five cuts of the current settings.
TEST_F(TabPositionFixture, JobsUseTheCurrentPageSizeAndCuts)
{
    AddTab(0, {});
    settings->GetSettingData(0)->SetTotalCuts(8);
    settings->GetSettingData(0)->SetTabSetProperties({{L"*PageSize", L"Letter"}});
    settings->CalculateTabPosition(0);
    EXPECT_EQ(Coords(0), (std::vector<CStdStr<wchar_t>>{L"588:683"}));
}

// A page size that is no option of the control gives no position, so CalculateTabPosition leaves
// *Coord as it was. Without the control even "*" has nothing to resolve to, and GetTabPosition
// fails.
TEST_F(TabPositionFixture, NamedPageSizesMustBeOptionsOfThePageSizeControl)
{
    AddTab(-1, {{L"*Coord", L"kept"}});
    current()->SetTabSetProperties({{L"*PageSize", L"B5"}});
    settings->CalculateTabPosition(QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(Coords(-1).at(0), L"kept");

    current()->SetTabSetProperties({{L"*PageSize", L"*"}});
    ASSERT_EQ(model->SetControlCurrentSetting(L"*PageSize", L"A4"), kModelResultOk);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_TRUE(settings->GetTabPosition(5, 1, 1, TabAlignCenter, 270, x, y, 12, 36, true))
        << "\"*\" is the control's current option";

    ASSERT_EQ(model->RemoveControl(L"*PageSize"), kModelResultOk);
    EXPECT_FALSE(settings->GetTabPosition(5, 1, 1, TabAlignCenter, 270, x, y, 12, 36, true));
}

TEST_F(TabPositionFixture, CustomSizesReadEitherDecimalSeparator)
{
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    struct Case
    {
        const wchar_t* text;
        bool read;
        int32_t width;
        int32_t height;
    };
    // Sizes are read in hundredths of a point: 8,5 becomes 850. A second part that is no number
    // reads as 0, but without the separating space the call fails and both outputs keep their -1.
    const Case cases[] = {
        {L"612.00 792.00", true, 61200, 79200},
        {L"8,5 11", true, 850, 1100},
        {L"612.5 x", true, 61250, 0},
        {L"612x792", false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(QnCustomPageSizeInfo::SetSetting(c.text, width, height, L"Point", L"Point", L" "),
                  c.read);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }

    AddTab(-1, {});
    current()->SetTabSetProperties(
        {{L"*PageSize", L"CustomPageSize0"}, {L"*CustomPageSize", L"612,00 792,00"}});
    settings->CalculateTabPosition(QnMixedMediaSettings::CurrentJob);
    EXPECT_EQ(Coords(-1).at(0), L"588:683");
}
