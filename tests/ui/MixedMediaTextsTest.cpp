// The texts people read about mixed-media settings, over tests/fixtures/ui/mixed-media-control.ppd.
#include "JobPagesSession.h"
#include "MixedMediaTexts.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"
#include "UILanguageManager.h"

#include <gtest/gtest.h>

namespace {

// Turns the string into a std::wstring, which the test framework can compare with a literal and
// print when a check fails.
std::wstring Text(const CStdStr<wchar_t>& text)
{
    return text;
}

} // namespace

TEST(MixedMediaTexts, DescriptionsOfEveryKindInPageAndSheetMode)
{
    struct Case
    {
        enumMMSettingType kind;
        const wchar_t* range;
        bool sheets;
        const wchar_t* text;
    };
    // A caret before the pages means before them and one after means after them, while -1 is the
    // last page. So "^5" reads "Blank before 5" and "3^,-1^" reads "Blank after 3,last page". Tabs
    // keep -1 as a number, and a kind without its own wording gives a bare range back unchanged.
    const Case cases[] = {
        {MMSettingFrontCover, L"1", false, L"Front Cover"},
        {MMSettingBackCover, L"-1", false, L"Back Cover"},
        {MMSettingPageRange, L"3-4,7", false, L"3-4,7"},
        {MMSettingPageRange, L"12-15", true, L"12-15"},
        {MMSettingBlankInsert, L"^5", false, L"Blank before 5"},
        {MMSettingBlankInsert, L"5^,9^", false, L"Blank after 5,9"},
        {MMSettingBlankInsert, L"-1^", false, L"Blank after last page"},
        {MMSettingBlankInsert, L"-1^", true, L"Blank after last sheet"},
        {MMSettingBlankInsert, L"^12-15", false, L"Blank before 12-15"},
        {MMSettingBlankInsert, L"3^,-1^", false, L"Blank after 3,last page"},
        {MMSettingTab, L"^2", false, L"Tab before 2"},
        {MMSettingTab, L"2^", false, L"Tab after 2"},
        {MMSettingTab, L"-1^", false, L"Tab after -1"},
        {MMSettingNone, L"3-4", false, L"3-4"},
        {MMSettingNone, L"-1", false, L"-1"},
        {MMSettingNone, L"^-1", false, L"Before last page"},
        {MMSettingNone, L"-1^", true, L"After last sheet"},
        {MMSettingNone, L"12-15^", false, L"After 12-15"},
        {MMSettingTabSet, L"^4", false, L"Before 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.range)) + " kind " +
                     std::to_string(c.kind) + (c.sheets ? " sheets" : " pages"));
        // Descriptions need no model, so null is passed; ValueName below is tested with a real one
        // because it looks up option names and the unit.
        EXPECT_EQ(Text(MixedMediaTexts(nullptr, c.sheets).Description(c.kind, c.range)), c.text);
    }
}

// "Before" and "After" were glued before the pages, in the English word order: Japanese read
// "前 12-15" and Chinese "之前 12-15".
TEST(MixedMediaTexts, BeforeAndAfterPagesReadInTheLanguagesWordOrder)
{
    struct Case
    {
        // The language whose string table is loaded; both texts are then read for the same pages,
        // so only the wording around "12-15" differs.
        wxLanguage language;
        const char* before; // of "12-15"; UTF-8
        const char* after;
    };
    const Case cases[] = {
        {wxLANGUAGE_JAPANESE, "12-15 の前", "12-15 の後"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "在 12-15 之前", "在 12-15 之后"},
        {wxLANGUAGE_FINNISH, "Ennen kohtaa 12-15", "Kohdan 12-15 jälkeen"},
        {wxLANGUAGE_GERMAN, "Vor 12-15", "Nach 12-15"},
    };
    for (const Case& c : cases) {
        // Asserted, because without the table the comparisons below would only test the texts of
        // some other language.
        ASSERT_TRUE(UILanguageManager::LoadStringTable(DECK_BUILD_LIBRARY_DIR "/lib", c.language));
        // Made only once the table is loaded, so the texts are read in this language.
        const MixedMediaTexts texts(nullptr, /*sheetMode=*/false);
        // Converted to UTF-8, the encoding of the expected strings, so that Japanese and Chinese
        // compare byte for byte.
        EXPECT_EQ(wxString(texts.Description(MMSettingNone, L"^12-15")).utf8_string(), c.before);
        EXPECT_EQ(wxString(texts.Description(MMSettingNone, L"12-15^")).utf8_string(), c.after);
        // The table is loaded through a static call and outlives the loop body, so it is removed
        // here; otherwise the other tests, which expect English, could read the last language.
        UILanguageManager::DeleteStringTable();
    }
}

TEST(MixedMediaTexts, OnlyAWholeMinusOneItemBecomesTheLastPage)
{
    struct Case
    {
        const wchar_t* range;
        const wchar_t* replaced;
    };
    // A match needs "-1" to stand alone between separators, carets or the ends of the text. So
    // "3;-1^" becomes "3;L^", while "1-10", "-12" and "4-1" contain the same two characters as
    // part of a range or a longer number and stay as they are.
    const Case cases[] = {
        {L"-1", L"L"},       {L"^-1", L"^L"},     {L"-1^", L"L^"},     {L"3,-1", L"3,L"},
        {L"3;-1^", L"3;L^"}, {L"-1,4", L"L,4"},   {L"12-15", L"12-15"}, {L"1-10", L"1-10"},
        {L"-12", L"-12"},    {L"4-1", L"4-1"},    {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.range)));
        // A one-letter replacement shows exactly which characters were exchanged and that carets
        // and separators around them survive.
        EXPECT_EQ(Text(MixedMediaTexts::ReplaceLastPage(c.range, L"L")), c.replaced);
    }
}

TEST(MixedMediaTexts, ValueNamesOfProperties)
{
    JobPagesSession session(UIFixture("mixed-media-control.ppd"));
    const QnControlInfo& model = session.Model();
    const MixedMediaTexts texts(&model, /*sheetMode=*/false);
    struct Case
    {
        const wchar_t* key;
        // A std::wstring and not a pointer, because one value and one text are put together at run
        // time.
        std::wstring value;
        std::wstring text;
    };
    // An option the model knows gives its display name, as Tray2 gives "Tray 2". An unheard-of
    // value or key comes back as written, a measurement gets the model's default unit, and the
    // unknown setting gives an empty text. A page range reads like a description without a kind,
    // so "^-1" becomes "Before last page".
    const Case cases[] = {
        {L"*QnMediaType", L"*", L"Document Setting"},
        {L"*QnMediaType", L"Color", L"Colour"},
        {L"*InputSlot", L"Tray2", L"Tray 2"},
        {L"*Rotation", L"270", L"270"},
        {L"*Align", L"center", L"center"},
        {L"*QnMMTabIndent", L"12", L"12 " + std::wstring(model.GetDefaultUnit())},
        {L"*QnMediaType", L"Unheard", L"Unheard"},
        {L"*NoSuchKey", L"Value", L"Value"},
        {L"*QnMediaType", GetUnknownSetting(), L""},
        {L"PageRange", L"^-1", L"Before last page"},
        {L"PageRange", L"3-4", L"3-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key) + L"=" + c.value));
        EXPECT_EQ(Text(texts.ValueName(c.key, c.value)), c.text);
    }
}

TEST(MixedMediaTexts, NamesOfMixedMediaKeys)
{
    struct Case
    {
        const wchar_t* key;
        bool sheets;
        const wchar_t* name; // null: not a mixed-media key
    };
    // Only the page range has a separate name for sheets among these cases. Keys are matched by
    // case, so "front" is not known although "Front" is.
    const Case cases[] = {
        {L"Front", false, L"Front Cover"},
        {L"Back", true, L"Back Cover"},
        {L"PageRange", false, L"Page Range"},
        {L"PageRange", true, L"Sheet Range"},
        {L"Chapters", false, L"Chapters"},
        {L"SubsetFinishing", false, L"Define Each Chapter As A Separate Finishing Set"},
        {L"*PageSize", false, nullptr},
        {L"front", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        // Filled beforehand, so the last check can tell that an unknown key leaves the caller's
        // string alone instead of clearing it.
        CStdStr<wchar_t> name = L"untouched";
        const bool known = MixedMediaTexts(nullptr, c.sheets).UIName(c.key, name);
        EXPECT_EQ(known, c.name != nullptr);
        EXPECT_EQ(Text(name), c.name != nullptr ? c.name : L"untouched");
    }
}

TEST(MixedMediaTexts, RangeMessagesForEveryCodeInPageAndSheetMode)
{
    struct Case
    {
        ERR_RANGECODE code;
        const char* pages;
        const char* sheets;
    };
    // Only the bad separator and the overlap mention pages or sheets; the other messages are the
    // same in both modes. A valid range has no error text and gives "Undefined!", as do 6 and -1,
    // which lie outside the named codes.
    const Case cases[] = {
        {RangeValid, "Undefined!", "Undefined!"},
        {RangeEmpty, "Bad range", "Bad range"},
        {RangeBadCharacter, "Bad range", "Bad range"},
        {RangeBadSeparator, "Invalid Page Number", "Invalid Sheet Number"},
        {RangeReversed, "Bad range", "Bad range"},
        {RangeOverlap, "Page Defined Twice or More.", "Sheet Defined Twice or More."},
        {6, "Undefined!", "Undefined!"},
        {-1, "Undefined!", "Undefined!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(MixedMediaTexts(nullptr, false).PageRangeErrorMessage(c.code), c.pages);
        EXPECT_EQ(MixedMediaTexts(nullptr, true).PageRangeErrorMessage(c.code), c.sheets);
    }
}
