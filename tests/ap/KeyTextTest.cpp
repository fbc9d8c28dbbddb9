// Server keys and texts as wide text, the mixed-media key families and the server encodings'
// character sets.
#include "comm/CComm_Concord.h"
#include "jobs/MixedMediaKeys.h"
#include "ScopedLocale.h"
#include "text/ServerEncodings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace quarn_ap_internal_framework;

// Pins down how server bytes become wide text and how names are classified.
// ConvertConcordKeyToUnicode looks for the UTF-8 byte order mark anywhere in its input: with a
// mark the text is read as UTF-8, without one the named server encoding applies. The remaining
// tests cover the plain conversion, the two key predicates and the character set behind each
// encoding name. Each is a table of inputs with expected results, traced per row.
TEST(KeyText, MarkedTextIsUtf8AndOtherTextTakesTheServerEncoding)
{
    ScopedLocale locale(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    struct Case
    {
        const char* text;
        const wchar_t* encoding;
        const wchar_t* expected;
    };
    // The three mark bytes come out as the six letters EFBBBF wherever they stand, so A, mark, B
    // gives AEFBBBFB. Input that cannot be converted gives an empty text, not a partial one.
    const Case cases[] = {
        {"A\357\273\277B", L"ISO8859_1", L"AEFBBBFB"},
        {"\357\273\277caf\xC3\xA9\357\273\277", L"ISO8859_1", L"EFBBBFcaf\u00E9EFBBBF"},
        {"A\xEF\xBB", L"ISO8859_1", L"A\u00EF\u00BB"}, // no whole mark: the server encoding
        {"A\xEF\xBB", L"GBK", L""},                    // the locale's UTF-8 rejects it
        {"\357\273\277caf\xE9", L"ISO8859_1", L""},    // marked, but not UTF-8
        {"", L"ISO8859_1", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        // The old content shows that empty and rejected input clear the output instead of leaving
        // it as it was.
        CStdStr<wchar_t> out = L"old";
        CComm_Concord::ConvertConcordKeyToUnicode(c.text, out, c.encoding);
        EXPECT_EQ(out, c.expected);
    }
    CStdStr<wchar_t> out = L"old";
    CComm_Concord::ConvertConcordKeyToUnicode(nullptr, out, L"UTF8");
    EXPECT_EQ(out, L"");
}

TEST(KeyText, Iso8859TextDoesNotDependOnTheLocale)
{
    // A lone E9 byte is incomplete UTF-8, so a conversion through the second locale would fail on
    // it.
    for (const char* name : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(name);
        ScopedLocale locale(LC_CTYPE, name);
        ASSERT_TRUE(locale.IsSet());
        EXPECT_EQ(CComm_Concord::ConvertcharToString("caf\xE9", L"ISO8859_1"), L"caf\u00E9");
    }
    ScopedLocale locale(LC_CTYPE, "de_DE.UTF-8");
    EXPECT_EQ(CComm_Concord::ConvertcharToString("caf\xC3\xA9", L"UTF8"), L"caf\u00E9")
        << "other names go through the locale";
}

TEST(MixedMediaKeys, BelongByPrefixOrExactName)
{
    struct Case
    {
        const wchar_t* key;
        bool mixedMedia;
    };
    // Prefixes count only at the start and in their exact case, so XRangeNum12 and rangenum1 fail.
    // Chapters and ChaptersOn match as whole names, which is why ChaptersX does not.
    const Case cases[] = {
        {L"RangeNum12", true}, {L"RangeProp3", true},   {L"MM_A1_Media", true},
        {L"Chapters", true},   {L"ChaptersOn", true},   {L"SubsetFinishing", true},
        {L"QnMMInUse", true},  {L"XRangeNum12", false}, {L"ChaptersX", false},
        {L"chapters", false},  {L"rangenum1", false},   {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(IsMixedMediaKey(c.key), c.mixedMedia);
    }
}

TEST(MixedMediaKeys, TabTextKeysHoldTheMarkAndEndInTextOfAnyCase)
{
    struct Case
    {
        const wchar_t* key;
        bool tabText;
    };
    // Both conditions must hold: MM_A lacks the ending, Tab_TEXT lacks the mark, and MM_A1_TEXTS
    // goes on after the ending.
    const Case cases[] = {
        {L"MM_A1_text", true}, {L"MM_A1_TEXT", true},   {L"xMM_A2_Text", true}, {L"MM_A", false},
        {L"Tab_TEXT", false},  {L"MM_A1_TEXTS", false}, {L"MM_A_TEXT", true},   {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        EXPECT_EQ(CComm_Concord::IsMMTabTextKey(c.key), c.tabText);
    }
}

TEST(ServerEncodings, EachNameHasItsCharacterSetAndOthersAreMacRoman)
{
    struct Case
    {
        const char* name;
        const char* charset;
    };
    // Names match in exact case: utf8 falls back to MACINTOSH although UTF8 is known.
    const Case cases[] = {
        {"ISO8859_1", "ISO-8859-1"}, {"UTF8", "UTF-8"},     {"SJIS", "CP932"}, {"GBK", "CP936"},
        {"Big5", "MACINTOSH"},       {"utf8", "MACINTOSH"}, {"", "MACINTOSH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(ServerEncodingCharset(c.name), c.charset);
        // Widening char by char is enough because these names are ASCII. Names that fall back to
        // MACINTOSH are still returned as given.
        const std::wstring name(c.name, c.name + std::strlen(c.name));
        EXPECT_EQ(ServerEncodingName(c.name), name) << "the system knows the character set";
    }
}

} // namespace
