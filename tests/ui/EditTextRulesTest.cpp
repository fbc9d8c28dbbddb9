// The rules of the text entry of free-text options: field size and kind, filter from flags, the
// validator in Japanese and Chinese UIs, the minimum length and the entries it leaves alone.
#include "EditTextRules.h"
#include "TextEntryRules.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <set>
#include <string>

namespace {

// Fixed text metrics in place of measured ones, so the expected sizes can be worked out by hand
// and do not depend on a font.
constexpr int CharWidth = 7;
constexpr int CharHeight = 15;
constexpr int ScrollBar = 12;

} // namespace

TEST(EditTextField, SizeAndKindFollowTheLimitTheMaskAndTheWideBit)
{
    struct Case
    {
        const char* what;
        int limit;
        bool password;
        int style;
        long kind;
        wxSize size;
    };
    // From a limit of 32 on, a plain field turns multiline, six lines high: 6 * 15 = 90, and 180 +
    // 12 wide for the scroll bar. Style 65793 is 257 plus 65536; with that bit the field stays on
    // one line, 32 * 7 = 224 wide. A password stays on one line at any limit here, and a limit of
    // 0 gives the short field.
    const Case cases[] = {
        {"limit 31", 31, false, 257, 0, wxSize(180, -1)},
        {"limit 32", 32, false, 257, wxTE_MULTILINE, wxSize(180 + ScrollBar, 6 * CharHeight)},
        {"limit 32, wide bit", 32, false, 65793, 0, wxSize(32 * CharWidth, -1)},
        {"no limit", 0, false, 257, 0, wxSize(180, -1)},
        {"password of 40", 40, true, 257, wxTE_PASSWORD, wxSize(40 * CharWidth, -1)},
        {"password of 31", 31, true, 257, wxTE_PASSWORD, wxSize(180, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditTextField field =
            ChooseEditTextField(c.limit, c.password, c.style, CharWidth, CharHeight, ScrollBar);
        EXPECT_EQ(field.style, c.kind);
        EXPECT_EQ(field.size, c.size);
    }
}

TEST(EditTextField, FilterFollowsTheFlagsFirstMatchFirst)
{
    struct Case
    {
        std::set<std::wstring> flags;
        long filter;
    };
    // The pairs show the precedence: "Alpha" wins over "LCD" when both are set, and "Numeric"
    // gives a different filter with each of the two. "Password" is not a filter flag and leaves 0.
    const Case cases[] = {
        {{L"Numeric", L"Alpha"}, 4}, {{L"Numeric", L"LCD"}, 8},
        {{L"Alpha", L"LCD"}, 2},     {{L"LCD"}, 64},
        {{L"Password"}, 0},
    };
    for (const Case& c : cases) {
        // The rule asks for flags by name through a callback, so a plain set can answer here.
        const long filter =
            FilterFromFlags([&](const wchar_t* flag) { return c.flags.count(flag) != 0; });
        EXPECT_EQ(filter, c.filter) << c.flags.size() << " flags";
    }
}

TEST(EditTextField, AJapaneseOrChineseUIKeepsOnlyTheCharacterListValidator)
{
    for (const wxLanguage language :
         {wxLANGUAGE_JAPANESE, wxLANGUAGE_CHINESE, wxLANGUAGE_CHINESE_TRADITIONAL}) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(UsesTextValidator(language, FilterAlpha));
        EXPECT_FALSE(UsesTextValidator(language, FilterNumeric));
        EXPECT_FALSE(UsesTextValidator(language, FilterAlphaNumeric));
        EXPECT_TRUE(UsesTextValidator(language, FilterIncludeCharList));
    }
    // The counterpart: other languages do get the validator, but only if there is a filter to
    // apply.
    EXPECT_TRUE(UsesTextValidator(wxLANGUAGE_GERMAN, FilterAlpha));
    EXPECT_FALSE(UsesTextValidator(wxLANGUAGE_ENGLISH, FilterNone));
    EXPECT_EQ(ToValidatorStyle(FilterNumeric), wxFILTER_DIGITS) << "digits only, as the field";
    EXPECT_EQ(ToValidatorStyle(FilterIncludeCharList), wxFILTER_INCLUDE_CHAR_LIST);
}

TEST(EditTextField, MinimumLengthIsTheTokensTrailingDigits)
{
    EXPECT_EQ(MinimumLengthOf("MinLength4"), 4);
    EXPECT_EQ(MinimumLengthOf("MinLength12"), 12);
    EXPECT_EQ(MinimumLengthOf("MinLength"), 0);
    // Twenty digits do not fit an int; the result is 0, the same as for a token without digits.
    EXPECT_EQ(MinimumLengthOf("MinLength99999999999999999999"), 0) << "no overflow";
}

TEST(EditTextField, OnlyAnEntryEqualToTheDefaultIsUnchangedInUITypeOne)
{
    EXPECT_TRUE(IsUnchangedEntry("", "", false));
    EXPECT_FALSE(IsUnchangedEntry("a", " ", false));
    EXPECT_TRUE(IsUnchangedEntry("abcd", "abcd", true));
    // Both texts have one character, so a comparison of lengths alone would wrongly take the entry
    // for the default.
    EXPECT_FALSE(IsUnchangedEntry("a", " ", true)) << "as long as the default, yet changed";
    EXPECT_FALSE(IsUnchangedEntry("", " ", true));
}

TEST(EditTextField, CharacterListsHoldEachCodeOnce)
{
    wxArrayString list;
    GetConsecutiveListOfChars(&list, L'x', L'z');
    // A range whose start lies after its end adds nothing, so the list still holds just x, y and
    // z.
    GetConsecutiveListOfChars(&list, L'b', L'a');
    EXPECT_EQ(list, wxArrayString(3, std::vector<wxString>{"x", "y", "z"}.data()));
    const wxArrayString lcd = LcdCharacterList();
    // The letters begin at index 4, after the signs, which leaves 62 entries from "a" to "9", as
    // many as there are small letters, capitals and digits.
    ASSERT_EQ(lcd.size(), 66u);
    EXPECT_EQ(lcd[0], "_");
    EXPECT_EQ(lcd[3], ".");
    EXPECT_EQ(lcd[4], "a");
    EXPECT_EQ(lcd.Last(), "9");
    EXPECT_EQ(lcd.Index(" "), wxNOT_FOUND);
}
