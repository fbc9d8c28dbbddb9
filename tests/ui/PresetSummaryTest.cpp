// The preset chooser's summary lines, its time stamps and its entry rules, over the model's
// template store; no display needed.
#include "PresetsSession.h"

#include "JPPresets.h"
#include "JPTabPresets.h"

#include "StringTables.h"
#include "UIBase.h"

#include <algorithm>

namespace {

std::vector<std::wstring> Lines(const wxArrayString& lines)
{
    std::vector<std::wstring> out;
    for (const wxString& line : lines)
        out.push_back(line.ToStdWstring());
    return out;
}

// Reads the summary of a stored preset and drops the fonts, for tests that look at the text alone.
std::vector<std::wstring> Summary(JPPresetBase& presets, const wxString& name)
{
    wxArrayString lines;
    std::map<int, wxFont> fonts;
    presets.GetPresetSettings(name, lines, fonts, TemplatePreset);
    return Lines(lines);
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    // The whole line must match, including the three spaces that indent a setting.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(PresetSummary, SettingLinesHaveOneColonAfterTheName)
{
    EXPECT_EQ(JPPresetBase::GetSettingString("Copies", "2"), "   Copies: 2");
    // A name that already ends in a colon does not get a second one, and an empty value still
    // leaves the colon and the space after it.
    EXPECT_EQ(JPPresetBase::GetSettingString("Copies:", "2"), "   Copies: 2");
    EXPECT_EQ(JPPresetBase::GetSettingString("Notes", ""), "   Notes: ");
}

TEST(PresetSummary, ListsEveryGroupWithItsSettingsAndTheMixedMediaAfterTheMediaGroup)
{
    PresetsSession session;
    // The first list holds the preset's plain settings, the second one entry of its mixed media.
    // The same media type appears in both, so the summary has to show it twice, once in each
    // group.
    session.AddPreset(L"Mixed",
                      {{L"*Duplex", L"DuplexNoTumble"}, {L"*MediaType", L"Gloss"},
                       {L"*NotAnOption", L"x"}},
                      {{L"PageRange", L"1-2"}, {L"*MediaType", L"Gloss"}});
    JPPresets presets(session.Id(), "", true);
    wxArrayString lines;
    std::map<int, wxFont> fonts;
    presets.GetPresetSettings("Mixed", lines, fonts, TemplatePreset);

    // The model keeps every mixed-media list with its chapters first; "*NotAnOption" belongs to
    // no group.
    const std::vector<std::wstring> expected = {
        L"Job Info Settings:",    L"",
        L"Media Settings:",       L"   Media Type: Gloss",
        L"",                      L"Mixed Media Settings",
        L"   MM Chapters: ",      L"   MM SubsetFinishing: ",
        L"   MM PageRange: 1-2",  L"   Media Type: Gloss",
        L"   Page Size: ",        L"",
        L"Layout Settings:",      L"   Two-Sided: Long Edge",
        L"",                      L"Finishing Settings:"};
    // The complete list is compared, so the order of the groups, the blank line between them and
    // the headings of groups without settings are all fixed here.
    EXPECT_EQ(Lines(lines), expected);
    // Headings in the bold heading font, the lines after them in the UI font.
    for (int heading : {0, 2, 5, 12, 15}) {
        // The numbers are line indexes: the mixed media heading, for example, is the sixth line
        // and so has index 5.
        SCOPED_TRACE(heading);
        ASSERT_EQ(fonts.count(heading), 1u);
        EXPECT_EQ(fonts[heading].GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(fonts[heading].GetPointSize(), 13);
        ASSERT_EQ(fonts.count(heading + 1), 1u);
        EXPECT_NE(fonts[heading + 1].GetWeight(), wxFONTWEIGHT_BOLD);
    }
}

// Without a window, or in a window without a mixed-media control, the chapter lines still
// name their settings for people, in the module's language, never by their keys.
TEST(PresetSummary, ChapterLinesAreNamedWithoutTheMixedMediaControl)
{
    const struct
    {
        wxLanguage language;
        const char* chapters; // UTF-8
        const char* subsets;
    } cases[] = {
        {wxLANGUAGE_ENGLISH, "   Chapters: 3,7",
         "   Define Each Chapter As A Separate Finishing Set: True"},
        {wxLANGUAGE_GERMAN, "   Kapitel: 3,7",
         "   Jedes Kapitel als eigenen Weiterverarbeitungssatz festlegen: True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapters);
        // The table has to be in place before the session and the presets are made, and it lasts
        // until the end of this pass, so the next language starts afresh.
        const ScopedStringTable table(c.language, TableSource::Shipped);
        PresetsSession session(1, /*withWindow=*/false);
        session.AddPreset(L"Chapters", {{L"*MediaType", L"Gloss"}},
                          {{L"Chapters", L"3,7"}, {L"SubsetFinishing", L"True"}});
        JPPresets presets(session.Id(), "", true);
        std::vector<std::string> lines;
        for (const std::wstring& line : Summary(presets, "Chapters"))
            lines.push_back(wxString(line).utf8_string());
        // Compared as UTF-8, as the expected texts are written. Only the setting names change with
        // the language; the value "True" stays as stored.
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.chapters) != lines.end());
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.subsets) != lines.end());
    }
}

TEST(PresetSummary, ShowsAnImageShiftInItsUnit)
{
    struct Case
    {
        std::vector<KeyValue> settings;
        std::vector<std::wstring> finishing; // the group's lines
    };
    // Shifts are stored in hundredths of a point: 3600 is 36 points, and in millimetres 36 / 72 *
    // 25.4 = 12.7. Without a unit the number is shown in points and no unit line appears. Negative
    // shifts keep their sign, -50 giving -0.5.
    const Case cases[] = {
        {{{L"*QnImageFrontX", L"3600"}, {L"*QnImageUnit", L"Point"}},
         {L"Finishing Settings:", L"   Unit: Points", L"   Front X: 36"}},
        {{{L"*QnImageFrontX", L"3600"}}, {L"Finishing Settings:", L"   Front X: 36"}},
        // The model lists the unit before the shifts: it still converts them.
        {{{L"*QnImageFrontX", L"3600"}, {L"*QnImageUnit", L"MM"}},
         {L"Finishing Settings:", L"   Unit: Millimetres", L"   Front X: 12.7"}},
        {{{L"*QnImageUnit", L"Inch"}}, {L"Finishing Settings:", L"   Unit: Inches"}},
        {{{L"*QnImageFrontX", L"-50"}}, {L"Finishing Settings:", L"   Front X: -0.5"}},
    };
    for (const Case& c : cases) {
        PresetsSession session;
        session.AddPreset(L"Shift", c.settings);
        JPPresets presets(session.Id(), "", true);
        const std::vector<std::wstring> lines = Summary(presets, "Shift");
        const auto group = std::find(lines.begin(), lines.end(), L"Finishing Settings:");
        // Finishing is the last group, so everything from its heading to the end belongs to it. If
        // the heading were missing, the range would be empty and the comparison would fail.
        EXPECT_EQ(std::vector<std::wstring>(group, lines.end()), c.finishing)
            << testing::PrintToString(c.settings.front().value);
    }
}

TEST(PresetSummary, ShowsACustomPageSizeOnOneLine)
{
    PresetsSession session;
    session.AddPreset(L"Custom", {{L"*PageSize", QnControlInfo::GetCustomPageSizeOptionKey()},
                                  {L"*CustomPageSize", L"612.00 792.00"}});
    JPPresets presets(session.Id(), "", true);
    const std::vector<std::wstring> lines = Summary(presets, "Custom");
    const auto media = std::find(lines.begin(), lines.end(), L"Media Settings:");
    // Heading, size and blank line must exist before they are indexed. A missing heading gives a
    // distance of 0 and stops the test here.
    ASSERT_GE(lines.end() - media, 3);
    // A reverse search limited to position 0 asks whether the line starts with this text.
    EXPECT_EQ(media[1].rfind(L"   Page Size: ", 0), 0u) << media[1];
    EXPECT_NE(media[1].find(L"612"), std::wstring::npos) << media[1];
    EXPECT_EQ(media[2], L"") << "the size is no line of its own";
}

TEST(PresetSummary, DropsHiddenSettingsButKeepsTheirGroupsHeading)
{
    PresetsSession session;
    session.AddPreset(L"Hidden", {{L"*QnStaple", L"TopLeft"}, {L"*MediaType", L"Gloss"}});
    // Hidden only after the preset was stored with the setting, so it is the summary that must
    // leave it out.
    session.Model().SetControlHidden(L"*QnStaple", true);
    JPPresets presets(session.Id(), "", true);
    const std::vector<std::wstring> lines = Summary(presets, "Hidden");
    ASSERT_FALSE(lines.empty());
    // The staple was the group's only setting, so its heading ends up as the last line.
    EXPECT_EQ(lines.back(), L"Finishing Settings:");
    EXPECT_TRUE(Contains(lines, L"   Media Type: Gloss"));
}

TEST(PresetSummary, APresetOfTheCurrentSettingsShowsNoPassword)
{
    PresetsSession session;
    ASSERT_EQ(session.Model().SetControlCurrentSetting(L"*QnJobPassword", L"hush4711"),
              kModelResultOk);
    ASSERT_EQ(session.Model().SetControlCurrentSetting(L"*QnNotes1", L"visible note"),
              kModelResultOk);
    JPPresets presets(session.Id(), "", true);
    // No settings are handed over, so the preset takes the model's current ones, including the two
    // set above.
    presets.CreatePreset("Current");
    const std::vector<std::wstring> lines = Summary(presets, "Current");
    // The note proves that the current settings did reach the summary; without it, an empty
    // summary would also show no password.
    EXPECT_TRUE(Contains(lines, L"   Notes: visible note"));
    for (const std::wstring& line : lines)
        EXPECT_EQ(line.find(L"hush4711"), std::wstring::npos) << line;
}

TEST(PresetSummary, ATabPresetBeginsWithItsNumberOfTabs)
{
    PresetsSession session;
    JPTabPresets presets(session.Id(), "");
    // The tab presets store what m_settings holds, so it has to be filled before CreatePreset.
    presets.m_settings = {{L"TotalCuts", L"5"}, {L"PageRange", L"3"}, {L"*MediaType", L"Gloss"}};
    presets.CreatePreset("Five tabs");
    wxArrayString lines;
    std::map<int, wxFont> fonts;
    presets.GetPresetSettings("Five tabs", lines, fonts, TemplatePreset);
    const std::vector<std::wstring> expected = {L"   Number of tabs in a set: 5",
                                                L"   MM PageRange: 3", L"   Media Type: Gloss"};
    EXPECT_EQ(Lines(lines), expected);
    // A tab preset's summary has no group headings, so there is no line that needs a font of its
    // own.
    EXPECT_TRUE(fonts.empty());
}

TEST(PresetTimeStamps, AreSecondsSince1970UpTo2038)
{
    struct Case
    {
        std::time_t now;
        const char* stamp;
    };
    // The largest signed 32-bit number, 2147483647, is itself already refused, so the last usable
    // second is 2147483646. Times before 1970 give "-1" as well.
    const Case cases[] = {
        {0, "0"},
        {1700000000, "1700000000"},
        {2147483646, "2147483646"},
        {2147483647, "-1"},       // 2038-01-19 03:14:07 UTC
        {4102444800, "-1"},       // 2100
        {-86400, "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JPPresetBase::MakeTimeStamp(c.now), c.stamp) << c.now;
    // The stamp for an unusable time is shown as an empty text, not as a date.
    EXPECT_EQ(UIBase::ConvertDateTimeToLocalFormat("-1"), "") << "no Last Modified";
}

TEST(PresetEntries, PresetsFollowTheFixedEntries)
{
    PresetsSession session;
    JPPresets withDefault(session.Id(), "", true);
    JPTabPresets tabs(session.Id(), "");
    struct Case
    {
        int index;
        bool withDefault;
        bool tabs;
    };
    // With the default entry the presets start at index 3, and in the tab chooser at 2, so index 2
    // tells the two apart. An index of -1, no selection, is never a preset.
    const Case cases[] = {{-1, false, false}, {0, false, false}, {1, false, false},
                          {2, false, true},   {3, true, true},   {7, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(withDefault.IsPresetSelected(c.index), c.withDefault) << c.index;
        EXPECT_EQ(tabs.IsPresetSelected(c.index), c.tabs) << c.index;
    }
}
