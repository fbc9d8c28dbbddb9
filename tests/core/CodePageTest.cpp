/*
 * Checks the two conversion functions between wide text and a code page, for UTF-8 and for the
 * charset of the current locale. Tables pair an input and a destination size with the text that
 * must come out, covering malformed input and destinations that are too small. Other code pages
 * must leave the destination as it was.
 */
#include "CodePage.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// The destination size counts wide characters and includes the terminating zero, so "abcd" into 3
// gives "ab".
struct DecodeCase
{
    uint32_t codePage;
    const char* bytes;
    int32_t destSize;
    const wchar_t* text;
};

// The destination size counts bytes here, again with the terminating zero.
struct EncodeCase
{
    uint32_t codePage;
    const wchar_t* text;
    int32_t destSize;
    const char* bytes;
};

} // namespace

TEST(MultiByteToWideChar, DecodesWithinTheDestinationAndMarksBadBytes)
{
    ScopedLocale locale(LC_CTYPE, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    const DecodeCase cases[] = {
        {CodePageUtf8, "caf\xC3\xA9", 8, L"caf\u00E9"},
        {CodePageUtf8,
         "a\xFF"
         "b\xC3",
         8, L"a\uFFFDb\uFFFD"},
        {CodePageUtf8, "\xC0\x80", 8, L"\uFFFD\uFFFD"},           // overlong
        {CodePageUtf8, "\xED\xA0\x80", 8, L"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {CodePageUtf8, "abcd", 3, L"ab"},
        {CodePageUtf8, "abcd", 1, L""},
        {CodePageLocal, "caf\xC3\xA9", 8, L"caf\u00E9"},
        {CodePageLocal, "x\xFFy", 8, L"x\uFFFDy"},
        {CodePageLocal, "\xC3\xA9\xC3\xA9", 2, L"\u00E9"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << testing::PrintToString(c.bytes)
                                        << " into " << c.destSize);
        // The array is left unfilled, so the comparison below also relies on the function writing
        // the terminator. No case may give a size above 8.
        wchar_t dest[8];
        const int32_t count = myMultiByteToWideChar(c.codePage, 0, c.bytes, -1, dest, c.destSize);
        EXPECT_EQ(std::wstring(dest), c.text);
        // The returned count leaves out the terminator: 2 for "ab" in a destination of 3.
        EXPECT_EQ(count, static_cast<int32_t>(std::wcslen(c.text)));
    }
}

TEST(MultiByteToWideChar, WritesNothingForOtherCodePagesOrNoDestination)
{
    wchar_t dest[4] = {L'k', L'\0'};
    EXPECT_EQ(myMultiByteToWideChar(1252, 0, "abc", 3, dest, 4), 0);
    // The earlier content is still there, so an unsupported code page does not even write an empty
    // string.
    EXPECT_EQ(std::wstring(dest), L"k");
    EXPECT_EQ(myMultiByteToWideChar(CodePageUtf8, 0, "abc", 3, nullptr, 4), 0);
    EXPECT_EQ(myMultiByteToWideChar(CodePageUtf8, 0, nullptr, 0, dest, 4), 0);
}

TEST(WideCharToMultiByte, TruncatesAtWholeCharactersWithinTheDestination)
{
    ScopedLocale locale(LC_CTYPE, "en_US.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    // The letter "a" takes one byte, the euro sign three and the terminator one. A size of 5
    // therefore just holds the text, while 4 drops the whole euro sign instead of cutting it
    // apart. A lone surrogate is encoded as the replacement character.
    const EncodeCase cases[] = {
        {CodePageUtf8, L"a\u20AC", 8, "a\xE2\x82\xAC"},
        {CodePageUtf8, L"a\u20AC", 5, "a\xE2\x82\xAC"},
        {CodePageUtf8, L"a\u20AC", 4, "a"},
        {CodePageUtf8, L"\xD800x", 8, "\xEF\xBF\xBDx"},
        {CodePageUtf8, L"abc", 1, ""},
        {CodePageLocal, L"\u00E9\u00E9", 8, "\xC3\xA9\xC3\xA9"},
        {CodePageLocal, L"\u00E9\u00E9", 4, "\xC3\xA9"},
        {CodePageLocal, L"ab", 2, "a"},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << testing::PrintToString(c.text)
                                        << " into " << c.destSize);
        char dest[16];
        // The filling makes a write behind the given size visible. The largest size is 8, so the
        // byte checked at dest[c.destSize] stays inside the 16.
        std::fill(std::begin(dest), std::end(dest), 'X');
        myWideCharToMultiByte(c.codePage, 0, c.text, -1, dest, c.destSize, nullptr, nullptr);
        EXPECT_EQ(std::string(dest), c.bytes);
        EXPECT_EQ(dest[c.destSize], 'X') << "wrote past the destination";
    }
}

TEST(WideCharToMultiByte, MarksCharactersTheLocaleLacks)
{
    // The "C" locale has no accented letters, so the character is replaced by a question mark and
    // the conversion goes on with the "b".
    ScopedLocale locale(LC_CTYPE, "C");
    ASSERT_TRUE(locale.IsSet());
    char dest[8] = "old";
    myWideCharToMultiByte(CodePageLocal, 0, L"a\u00E9b", -1, dest, 8, nullptr, nullptr);
    EXPECT_EQ(std::string(dest), "a?b");
    myWideCharToMultiByte(437, 0, L"zzz", -1, dest, 8, nullptr, nullptr);
    // Code page 437 is not handled, so the result of the previous call must still be there.
    EXPECT_EQ(std::string(dest), "a?b");
}
