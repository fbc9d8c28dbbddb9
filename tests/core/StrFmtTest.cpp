#include "StrFmt.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string Bytes(std::initializer_list<unsigned char> values)
{
    return std::string(values.begin(), values.end());
}

} // namespace

TEST(StrFmtGetTxt, WritesPlainDecimals)
{
    EXPECT_EQ(StrFmt::GetTxt(0), L"0");
    EXPECT_EQ(StrFmt::GetTxt(-12), L"-12");
    EXPECT_EQ(StrFmt::GetTxt(INT_MIN), L"-2147483648");
    EXPECT_EQ(StrFmt::GetTxt(1234567L), L"1234567");
}

TEST(StrFmtGetNumber, ReadsTheLocaleDecimalSeparator)
{
    struct Case
    {
        const char* locale;
        const wchar_t* text;
        double number;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", L"1,5", 1.5},   {"en_US.UTF-8", L"1,5", 1.0},
        {"en_US.UTF-8", L"1.5", 1.5},   {"de_DE.UTF-8", L"  -2,25mm", -2.25},
        {"fr_FR.UTF-8", L"3,75", 3.75}, {"en_US.UTF-8", L"abc", 99.0},
        {"en_US.UTF-8", L"", 99.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + testing::PrintToString(c.text));
        ScopedLocale locale(LC_NUMERIC, c.locale);
        ASSERT_TRUE(locale.IsSet());
        double number = 99.0;
        StrFmt::GetNumber(c.text, number);
        EXPECT_DOUBLE_EQ(number, c.number);
        float single = 99.0f;
        StrFmt::GetNumber(c.text, single);
        EXPECT_FLOAT_EQ(single, static_cast<float>(c.number));
    }
}

TEST(StrFmtUtf8Encoder, EncodesEveryValueInOneToSixBytes)
{
    struct Case
    {
        std::wstring text;
        bool keepMark;
        std::string bytes;
    };
    const Case cases[] = {
        {L"A", false, "A"},
        {L"\u00E9", false, Bytes({0xC3, 0xA9})},
        {L"\u20AC", false, Bytes({0xE2, 0x82, 0xAC})},
        {std::wstring{0x1F600}, false, Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {std::wstring{0xD800}, false, Bytes({0xED, 0xA0, 0x80})},
        {std::wstring{0x200000}, false, Bytes({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {std::wstring{0x7FFFFFFF}, false, Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF})},
        {std::wstring{static_cast<wchar_t>(0x80000041)}, false, "A"},
        {std::wstring{0xEF, 0xBB, 0xBF, L'A'}, true, Bytes({0xEF, 0xBB, 0xBF, 0x41})},
        {std::wstring{0xEF, 0xBB, 0xBF}, true, Bytes({0xC3, 0xAF, 0xC2, 0xBB, 0xC2, 0xBF})},
        {std::wstring{0xEF, 0xBB, 0xBF, L'A'}, false,
         Bytes({0xC3, 0xAF, 0xC2, 0xBB, 0xC2, 0xBF, 0x41})},
        {L"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(StrFmt::String2string(c.text, c.keepMark), c.bytes);
    }
}

TEST(StrFmtUtf8Encoder, EncodesTextsLongerThanItsBufferWhole)
{
    const std::wstring pattern = {L'a', 0xE9, 0x20AC, 0x1F600, 0x7FFFFFFF, L'b', L'c', L'd'};
    std::wstring text;
    std::string expected;
    for (std::size_t i = 0; i < 3001; ++i) {
        const wchar_t c = pattern[i % pattern.size()];
        text += c;
        expected += StrFmt::String2string(std::wstring(1, c), false);
    }
    EXPECT_EQ(StrFmt::String2string(text, false), expected);
}

// Each kind of character the scan reports, at every place of a nine-character text: in each
// lane of the groups of four and in the rest.
TEST(StrFmtUtf8Scan, ReportsEachKindOfCharacterWhereverItStands)
{
    struct Case
    {
        const char* name;
        wchar_t c;
        bool StrFmt::Utf8Scan::*flag;
    };
    const Case cases[] = {
        {"NUL", L'\0', &StrFmt::Utf8Scan::hasNul},
        {"surrogate", 0xDC00, &StrFmt::Utf8Scan::hasSurrogate},
        {"negative", static_cast<wchar_t>(0x80000041), &StrFmt::Utf8Scan::hasNegative},
        {"probe", L'E', &StrFmt::Utf8Scan::hasProbe},
    };
    // Around the surrogates: U+D7FF and U+E000.
    const std::wstring plain = {L'a', 0xE9,   0x20AC, 0x1F600, 0x7FFFFFFF,
                                L'b', 0xE000, L'c',   0xD7FF};
    const StrFmt::Utf8Scan none = StrFmt::ScanString2string(plain, L'E');
    EXPECT_EQ(none.bytes, StrFmt::String2string(plain, false).size());
    EXPECT_FALSE(none.hasNul || none.hasSurrogate || none.hasNegative || none.hasProbe);
    for (const Case& c : cases) {
        for (std::size_t at = 0; at < plain.size(); ++at) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            std::wstring text = plain;
            text[at] = c.c;
            const StrFmt::Utf8Scan scan = StrFmt::ScanString2string(text, L'E');
            EXPECT_TRUE(scan.*c.flag);
            EXPECT_EQ(scan.hasNul + scan.hasSurrogate + scan.hasNegative + scan.hasProbe, 1);
            EXPECT_EQ(scan.bytes, StrFmt::String2string(text, false).size());
        }
    }
}

TEST(StrFmtUtf8Decoder, DecodesWholeInputOrNothing)
{
    struct Case
    {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {Bytes({0x61, 0xE2, 0x82, 0xAC}), L"a\u20AC"},
        {Bytes({0xC0, 0x80}), L""},       // overlong
        {Bytes({0xE0, 0x80, 0xAF}), L""}, // overlong
        {Bytes({0xE2, 0x82}), L""},       // cut off
        {Bytes({0x80}), L""},             // lone continuation byte
        {Bytes({0x61, 0x62, 0xFF}), L""}, // 0xFF
        {Bytes({0xE2, 0x28, 0xAC}), L""}, // missing continuation byte
        {"0123456789abcdefgh\x80", L""},  // fault after a run of ASCII
        {"0123456789abcdefgh", L"0123456789abcdefgh"},
        {"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(StrFmt::string2String(c.bytes), c.text);
    }
}

// The ASCII runs are scanned a word and 32 bytes at a time: a fault or a character at any offset
// of texts around those sizes must still be found, by the validator, the decoder and the ASCII
// test alike.
TEST(StrFmtUtf8Decoder, FindsEachByteAboveAsciiAtEveryOffset)
{
    struct Case
    {
        std::string bytes;
        bool isUtf8;
    };
    const Case inserts[] = {
        {Bytes({0x80}), false},            // lone continuation byte
        {Bytes({0xFF}), false},            // 0xFF
        {Bytes({0xC0, 0xAF}), false},      // overlong
        {Bytes({0xE2, 0x82}), false},      // cut off, or followed by ASCII
        {Bytes({0xC3, 0xA9}), true},       // U+00E9
        {Bytes({0xE2, 0x82, 0xAC}), true}, // U+20AC
    };
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::string ascii(length, 'x');
        ASSERT_TRUE(StrFmt::IsAscii(ascii));
        ASSERT_EQ(StrFmt::string2String(ascii), std::wstring(length, L'x'));
        for (std::size_t offset = 0; offset <= length; ++offset) {
            for (const Case& insert : inserts) {
                const std::string bytes =
                    ascii.substr(0, offset) + insert.bytes + ascii.substr(offset);
                SCOPED_TRACE(testing::PrintToString(bytes));
                EXPECT_FALSE(StrFmt::IsAscii(bytes));
                EXPECT_EQ(StrFmt::IsUtf8(bytes), insert.isUtf8);
                EXPECT_EQ(StrFmt::string2String(bytes).size(), insert.isUtf8 ? length + 1 : 0);
            }
        }
    }
}

// A well-formed sequence whose value is no Unicode character decodes to one U+FFFD, by the whole
// decoder and by the one-character decoder the UTF-8 lexer uses; the largest character and the
// noncharacters stay.
TEST(StrFmtUtf8Decoder, ReplacesValuesOutsideUnicode)
{
    struct Case
    {
        std::string bytes;
        wchar_t c;
    };
    const Case cases[] = {
        {Bytes({0xED, 0xA0, 0x80}), 0xFFFD},                   // U+D800
        {Bytes({0xED, 0xBF, 0xBF}), 0xFFFD},                   // U+DFFF
        {Bytes({0xF4, 0x90, 0x80, 0x80}), 0xFFFD},             // U+110000
        {Bytes({0xF7, 0xBF, 0xBF, 0xBF}), 0xFFFD},             // U+1FFFFF
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), 0xFFFD},       // five bytes
        {Bytes({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), 0xFFFD}, // six bytes
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), 0x10FFFF},
        {Bytes({0xED, 0x9F, 0xBF}), 0xD7FF},
        {Bytes({0xEE, 0x80, 0x80}), 0xE000},
        {Bytes({0xEF, 0xBF, 0xBE}), 0xFFFE},
        {Bytes({0xEF, 0xBF, 0xBF}), 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(StrFmt::string2String("a" + c.bytes + "b"), std::wstring({L'a', c.c, L'b'}));
        const std::string within = "a" + c.bytes;
        EXPECT_EQ(StrFmt::DecodeUtf8At(within, 1), std::make_pair(c.c, c.bytes.size()));
    }
}

// A malformed sequence reads as its lead byte, one byte long, so that a reader moves on.
TEST(StrFmtUtf8Decoder, DecodesAMalformedCharacterAsItsLeadByte)
{
    const std::string cases[] = {
        Bytes({0xC0, 0x80}), Bytes({0xE2, 0x82}),       Bytes({0x80}),
        Bytes({0xFF}),       Bytes({0xE2, 0x28, 0xAC}),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(StrFmt::DecodeUtf8At(bytes, 0),
                  std::make_pair(static_cast<wchar_t>(static_cast<unsigned char>(bytes[0])),
                                 std::size_t{1}));
    }
}

// Every sequence length is written; what decodes back is the Unicode text, each value beyond it
// as U+FFFD.
TEST(StrFmtUtf8, RoundTripsEverySequenceLength)
{
    const std::wstring text = {L'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0x3FFFFFF, 0x7FFFFFFF, L'z'};
    const std::wstring unicode = {L'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0xFFFD, 0xFFFD, L'z'};
    EXPECT_EQ(StrFmt::String2string(text, false).size(), 1 + 2 + 3 + 4 + 4 + 5 + 6 + 1u);
    EXPECT_EQ(StrFmt::string2String(StrFmt::String2string(text, false)), unicode);
}
