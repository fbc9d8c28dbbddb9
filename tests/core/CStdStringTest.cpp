/*
 * Checks the string class on replacing, comparing, formatting, assigning and searching text, and
 * the conversions between narrow and wide characters. Most tests walk a table of cases and trace
 * the inputs, so a failure names its row. Tests whose result depends on the character set first
 * switch LC_CTYPE through a ScopedLocale and stop if that locale is not available, while
 * StdCodeCvt is handed its locale as an argument.
 */
#include "CStdString.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

TEST(CStdStrReplace, ReplacesLeftToRightWithoutSearchingReplacedText)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* pattern;
        const wchar_t* replacement;
        int count;
        const wchar_t* result;
    };
    // The search goes on behind the inserted text. "aaaa" with "aa" to "a" therefore gives two
    // replacements and "aa", where searching again from the start would shrink it to "a"; "a" to
    // "ab" would never end. A null replacement deletes the pattern, and an empty or null pattern
    // matches nothing.
    const Case cases[] = {
        {L"aaaa", L"aa", L"a", 2, L"aa"},    {L"aa", L"a", L"ab", 2, L"abab"},
        {L"aaa", L"a", L"aa", 3, L"aaaaaa"}, {L"abcb", L"b", nullptr, 2, L"ac"},
        {L"abc", L"", L"x", 0, L"abc"},      {L"abc", nullptr, L"x", 0, L"abc"},
        {L"abc", L"q", L"x", 0, L"abc"},     {L"", L"a", L"b", 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " / " + testing::PrintToString(c.pattern));
        CStdStr<wchar_t> text(c.text);
        EXPECT_EQ(text.Replace(c.pattern, c.replacement), c.count);
        EXPECT_EQ(text, c.result);
    }
}

TEST(CStdStrCompareNoCase, SignFollowsTheFirstDifferenceIgnoringCase)
{
    // Matching the accented capitals with their small letters depends on the character type of the
    // current locale.
    ScopedLocale locale(LC_CTYPE, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    struct Case
    {
        const wchar_t* left;
        const wchar_t* right;
        int sign;
    };
    const Case cases[] = {
        {L"ABC", L"abd", -1}, {L"ABD", L"abd", 0}, {L"ab", L"abc", -1},
        {L"abc", L"AB", 1},   {L"", L"", 0},       {L"\u00C9t\u00E9", L"\u00E9T\u00C9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right));
        const int result = CStdStr<wchar_t>(c.left).CompareNoCase(c.right);
        // Only the sign of the result is compared, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(CStdStrFmt, GrowsPastItsFirstBufferInsteadOfTruncating)
{
    const std::wstring longArgument(5000, L'x');
    CStdStr<wchar_t> text(L"old");
    text.Fmt(L"[%ls] %d", longArgument.c_str(), -7);
    EXPECT_EQ(text, L"[" + longArgument + L"] -7");

    text.Fmt(L"%.02f", 2.5);
    EXPECT_EQ(text, L"2.50");
    // After a result of more than 5000 characters, a short one must not hold on to the large
    // storage.
    EXPECT_LT(text.capacity(), 64u) << "the result keeps the formatting buffer";
}

TEST(CStdStrFmt, AFailedConversionLeavesTheStringEmpty)
{
    ScopedLocale locale(LC_CTYPE, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    CStdStr<wchar_t> text(L"old");
    // In a wide format "%s" takes narrow text and converts it by the locale. The byte FF is never
    // valid in UTF-8, so formatting fails and the old text must not remain.
    text.Fmt(L"%s", "bad \xFF byte");
    EXPECT_EQ(text, L"");
}

TEST(CStdStrNarrowText, ConvertsThroughTheCurrentLocaleAndMarksBadBytes)
{
    ScopedLocale locale(LC_CTYPE, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    struct Case
    {
        const char* narrow;
        const wchar_t* wide;
    };
    // Each undecodable byte gets a mark of its own, so the first two bytes of an unfinished
    // three-byte character become two marks. The literal with FF is split because the "b" would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"", L""},
        {"caf\xC3\xA9", L"caf\u00E9"},
        {"a\xFF"
         "b",
         L"a\uFFFDb"},
        {"\xE2\x82", L"\uFFFD\uFFFD"},
        {"x\xE2\x82\xAC", L"x\u20AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.narrow));
        EXPECT_EQ(CStdStr<wchar_t>(c.narrow), c.wide);
        CStdStr<wchar_t> assigned(L"old");
        assigned = c.narrow;
        EXPECT_EQ(assigned, c.wide);
        std::wstring plain(L"old");
        ssasn(plain, c.narrow);
        EXPECT_EQ(plain, c.wide);
    }
}

TEST(CStdStrAssign, AcceptsTextFromItsOwnCharacters)
{
    CStdStr<wchar_t> text(L"hello world");
    // The source lies inside the string's own buffer, so it must not be overwritten or released
    // before it has been copied.
    text = text.c_str() + 6;
    EXPECT_EQ(text, L"world");
    // Appending may move the text to larger storage while the argument still points to the old
    // one.
    text += text.c_str();
    EXPECT_EQ(text, L"worldworld");
    EXPECT_EQ(text + L"!", L"worldworld!");
    EXPECT_EQ(text.Find(L"dw"), 4u);
    EXPECT_EQ(text.Find(L"q"), CStdStr<wchar_t>::npos);
}

TEST(StdCodeCvt, ConvertsWithTheGivenLocale)
{
    const std::locale utf8("en_US.UTF-8");
    wchar_t wide[8];
    EXPECT_EQ(std::wstring(StdCodeCvt(wide, "\xC3\xA9t\xFF", 4, utf8)), L"\u00E9t\uFFFD");

    char narrow[4];
    // The accented letter takes two bytes and "t" one, which leaves one of four for a euro sign
    // that needs three. The rest is zero, and the explicit length of 4 brings that zero into the
    // comparison.
    EXPECT_EQ(std::string(StdCodeCvt(narrow, L"\u00E9t\u20AC!", 4, utf8), 4),
              std::string("\xC3\xA9t\0", 4)); // the euro sign no longer fits
    EXPECT_EQ(std::string(StdCodeCvt(narrow, L"a\u00E9", 2, std::locale::classic()), 2), "a?");
}
