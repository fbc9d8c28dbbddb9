/*
 * Pins the exact results of the C string helpers, above all at their limits: full buffers, numbers
 * out of range, null and empty input. Results that arrive on the heap are held in a HeapText,
 * which releases them with free. Replaced wraps _replace so that a test can compare its result,
 * null included, as a std::string.
 */
#include "PPDXInterface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct FreeDeleter
{
    void operator()(char* text) const { std::free(text); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

std::string Replaced(const char* text, const char* search, const char* with)
{
    HeapText result(_replace(text, search, with));
    // A std::string must not be built from a null pointer, so a null result becomes a marker text.
    return result ? std::string(result.get()) : std::string("<null>");
}

} // namespace

TEST(StringUtilities, PascalStringsRoundTripAndCutAt255Bytes)
{
    unsigned char pascal[PPDXPascalStringBytes];
    char text[PPDXPascalStringBytes];
    ctoPStr("ABC.PPD", pascal);
    EXPECT_EQ(pascal[0], 7);
    EXPECT_STREQ(ptoCStr(pascal, text), "ABC.PPD");

    // The length sits in the first byte, which holds at most 255, so 300 characters are cut to
    // 255.
    const std::string longText(300, 'x');
    ctoPStr(longText.c_str(), pascal);
    EXPECT_EQ(pascal[0], 255);
    EXPECT_EQ(std::string(ptoCStr(pascal, text)), std::string(255, 'x'));
}

TEST(StringUtilities, NumbersToAndFromText)
{
    char number[PPDXNumberStringBytes];
    EXPECT_STREQ(num2String(INT_MIN, number), "-2147483648");
    char real[PPDXFloatStringBytes];
    // Four decimals in a field of nine characters: three blanks and "2.5000". The next value has
    // some 300 digits and is cut to the buffer, less its terminator.
    EXPECT_STREQ(float2String(real, 2.5), "   2.5000");
    EXPECT_EQ(std::string(float2String(real, 1e300)).size(), PPDXFloatStringBytes - 1u);

    EXPECT_EQ(string2Number("  -42abc"), -42);
    EXPECT_EQ(string2Number("x1"), 0);
    EXPECT_EQ(string2Number("99999999999"), INT_MAX);
    EXPECT_EQ(string2Number(nullptr), 0);

    EXPECT_EQ(wtoi(L"123 copies"), 123);
    EXPECT_EQ(wtoi(L"-7"), -7);
    EXPECT_EQ(wtoi(L"99999999999"), INT_MAX);
    EXPECT_EQ(wtoi((std::wstring(150, L' ') + L"5").c_str()), 0);  // only 150 characters count
}

TEST(StringUtilities, DeleteCharRange)
{
    struct Case
    {
        const char* text;
        int from;
        int to;
        const char* result;
        int returned;
    };
    // Both ends of the range are removed: 1 to 3 takes "bcd" out of "abcdef". An end beyond the
    // text is cut to it, while equal, reversed or outside bounds change nothing and return 6, the
    // text's length.
    const Case cases[] = {
        {"abcdef", 1, 3, "adef", 1},
        {"abcdef", 2, 2, "abcdef", 6},
        {"abcdef", 9, 12, "abcdef", 6},
        {"abcdef", 4, 99, "abcd", 1},
        {"abcdef", 3, 1, "abcdef", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.from << ".." << c.to);
        // The function edits in place, so it needs a writable copy of the literal.
        char text[16];
        std::strcpy(text, c.text);
        EXPECT_EQ(deleteCharRangeInStr(text, c.from, c.to), c.returned);
        EXPECT_STREQ(text, c.result);
    }
}

TEST(StringUtilities, SmallHelpers)
{
    const char* text = "a=b=c";
    EXPECT_EQ(findChar(text, '='), text + 1);
    EXPECT_EQ(findChar(text, 'x'), nullptr);
    EXPECT_EQ(findChar(nullptr, 'x'), nullptr);

    HeapText dashes(newInitalizedCString(3, '-'));
    EXPECT_STREQ(dashes.get(), "---");
    EXPECT_EQ(newInitalizedCString(-1, '-'), nullptr);

    EXPECT_FALSE(validateRangeValues("12ab345", 2));
    EXPECT_TRUE(validateRangeValues("12ab34", 2));
    EXPECT_TRUE(validateRangeValues("", 0));
}

TEST(StringUtilities, ReplaceRestartsAfterEveryReplacement)
{
    EXPECT_EQ(Replaced("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(Replaced("aab", "ab", "b"), "b");  // each replacement makes the next occurrence
    EXPECT_EQ(Replaced("abc", "x", "y"), "abc");
    EXPECT_EQ(Replaced("abc", "", "y"), "abc");
}

TEST(StringUtilities, ReplaceEndsWhereRestartingWouldNot)
{
    // Searching again from the start would find the new "a" forever, yet this case must end with
    // each "a" replaced once.
    EXPECT_EQ(Replaced("a.a", "a", "aa"), "aa.aa");
    testing::internal::CaptureStdout();
    // "aab" becomes "abbaa", then "bbaabaa": an "ab" is always left, so the call gives up with
    // null and a message.
    EXPECT_EQ(Replaced("aab", "ab", "bbaa"), "<null>");  // grows without end
    EXPECT_EQ(Replaced("a", nullptr, "b"), "<null>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Insufficient memory available\nNot enough arguments\n");
}
