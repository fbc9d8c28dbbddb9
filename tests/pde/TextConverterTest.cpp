/*
 * Tests how PPD text becomes display names and UTF-8. Text passes through two stages: hex
 * substrings such as <41> are turned into bytes, then the bytes are converted from the encoding
 * that the PPD's language keywords name. LanguagePPD supplies those keywords without a file, and
 * DisplayName and Dehexed each wrap one stage or the whole path. Convert works in place and can
 * change the converter's source encoding, so the order of calls on one converter matters.
 */
#include "TextConverter.h"

#include "CString.h"
#include "MacStatus.h"
#include "PPDX.h"
#include "PPDXResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A PPD whose language keywords a test sets directly.
class LanguagePPD : public PPDX
{
public:
    LanguagePPD(const char* version, const char* encoding)
    {
        m_languageVersion = version;
        m_languageEncoding = encoding;
    }
    // Does nothing, since the constructor has already set the two keywords that these tests need.
    void Parse() override {}
};

std::wstring DisplayName(const char* encoding, const char* text)
{
    const LanguagePPD ppd("English", encoding);
    TextConverter converter(ppd);
    return converter.ConvertToCFString(text, std::strlen(text)).Text();
}

std::string Dehexed(const char* text, std::size_t* written = nullptr)
{
    // Decoding never lengthens the text, so its own length plus a terminator is enough. The '#'
    // filling makes a missing terminator visible as extra characters in the result.
    std::string output(std::strlen(text) + 1, '#');
    const std::size_t count = TextConverter::DehexBufferFill(text, output.data());
    if (written)
        *written = count;
    return output.c_str();
}

} // namespace

TEST(DehexBufferFill, DecodesValidHexSubstrings)
{
    struct Case
    {
        const char* text;
        const char* result;
    };
    // A substring is decoded when it holds a non-zero, even number of hex digits, white space not
    // counted: <41 42> gives "AB". Otherwise it is copied with its brackets. In "<<41>" the first
    // '<' stays as text and the second opens the substring.
    const Case cases[] = {
        {"ABC<41 42>D", "ABCABD"},
        {"x<41>y", "xAy"},
        {"<41><42>", "AB"},
        {"<4\t1>", "A"},
        {"<4\t1\n>", "A"},     // white space anywhere between the digits
        {"< 41 >", "A"},
        {"x<4>y", "x<4>y"},      // an odd number of digits
        {"<414 >", "<414 >"},
        {"x<>y", "x<>y"},
        {"<4g>", "<4g>"},
        {"<41", "<41"},
        {"<41>x<zz>y<42>", "Ax<zz>yB"}, // a '<' that opens no substring stays
        {"a>b<41>", "a>bA"},
        {"<<41>", "<A"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dehexed(c.text), c.result);
    }
    std::size_t written = 0;
    Dehexed("ABC<41 42>D", &written);
    // "ABCABD" has six characters; the count of 7 includes the terminator.
    EXPECT_EQ(written, 7u);
}

TEST(TextConverter, NamesEveryLanguageEncoding)
{
    struct Case
    {
        const char* name;
        TextEncoding encoding;
    };
    // Names match by exact case, so "isolatin1" is unknown.
    const Case cases[] = {
        {"ISOLatin1", TextEncodings::IsoLatin1},   {"ISOLatin2", TextEncodings::IsoLatin2},
        {"ISOLatin5", TextEncodings::IsoLatin5},   {"JIS83-RKSJ", TextEncodings::ShiftJis},
        {"MacStandard", TextEncodings::MacRoman},  {"WindowsANSI", TextEncodings::WindowsLatin1},
        {"isolatin1", TextEncodings::Unknown},     {"None", TextEncodings::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextConverter::LanguageStringToEncoding(c.name), c.encoding) << c.name;
    EXPECT_EQ(TextConverter::LanguageStringToEncoding(nullptr), TextEncodings::Unknown);

    testing::internal::CaptureStdout();
    EXPECT_EQ(TextConverter::LanguageStringToEncoding("UTF-8"), TextEncodings::Utf8);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CFStringGetMostCompatibleMacStringEncoding theEncoding = 8000100 (134217984)\n");
}

TEST(TextConverter, MakesDisplayNamesInThePPDsEncoding)
{
    EXPECT_EQ(DisplayName("ISOLatin1", "R\xe9sum\xe9"), L"R\u00e9sum\u00e9");
    EXPECT_EQ(DisplayName("MacStandard", "\x8e"), L"\u00e9");
    EXPECT_EQ(DisplayName("WindowsANSI", "\x80"), L"\u20ac");
    EXPECT_EQ(DisplayName("ISOLatin2", "\xb1"), L"\u0105");
    EXPECT_EQ(DisplayName("ISOLatin5", "\xfd"), L"\u0131");
    // Shift-JIS uses two bytes for each of these characters, so four bytes make two.
    EXPECT_EQ(DisplayName("JIS83-RKSJ", "\x97\x70\x8e\x86"), L"\u7528\u7d19");
    // The hex digits are decoded before the encoding is applied: 82 and A0 become two bytes that
    // together form one character.
    EXPECT_EQ(DisplayName("JIS83-RKSJ", "<82A0>"), L"\u3042");
    EXPECT_EQ(DisplayName("ISOLatin1", "<e9>t<E9>"), L"\u00e9t\u00e9");
    EXPECT_EQ(DisplayName("None", "caf\xc3\xa9"), L"caf\u00e9");  // unknown encodings are UTF-8
    // A lone 0xE9 is not valid UTF-8 and becomes the replacement character instead of failing the
    // whole text.
    EXPECT_EQ(DisplayName("None", "bad\xe9"), L"bad\ufffd");

    const LanguagePPD ppd("English", "ISOLatin1");
    TextConverter converter(ppd);
    // Null input gives an empty string, not a null one, so the two checks below are different.
    const CFString none = converter.ConvertToCFString(nullptr, 0);
    EXPECT_FALSE(none.IsNull());
    EXPECT_TRUE(none.IsEmpty());
}

TEST(TextConverter, ConvertsInPlaceToTheOutputEncoding)
{
    // Japanese is on the exception list, so the PPD's ISOLatin1 is believed and 0xE9 stays e
    // acute; compare the French case below.
    const LanguagePPD japanese("Japanese", "ISOLatin1");
    TextConverter trusted(japanese);
    ASSERT_TRUE(trusted.ValidConverter());
    char text[16] = "caf\xe9<21>";
    EXPECT_EQ(trusted.Convert(text, sizeof text), 0);
    EXPECT_STREQ(text, "caf\xc3\xa9!");

    // Languages outside the exception list have high-bit text taken as Mac Roman from then on.
    const LanguagePPD french("French", "ISOLatin1");
    TextConverter converter(french);
    char french1[16] = "\xe9t\xe9";
    EXPECT_EQ(converter.Convert(french1, sizeof french1), 0);
    EXPECT_STREQ(french1, "\xc3\x88t\xc3\x88");  // Mac Roman 0xE9 is E grave
    EXPECT_EQ(converter.GetSourceEncoding(), TextEncodings::MacRoman);

    // Relies on the switch to Mac Roman above, where 0x8E is e acute. Three of them need six UTF-8
    // bytes, but only three fit beside the terminator, so one whole character remains and the half
    // of the second is dropped.
    char small[4] = "\x8e\x8e\x8e";
    EXPECT_EQ(converter.Convert(small, sizeof small), 0);
    EXPECT_STREQ(small, "\xc3\xa9");  // cut to size - 1 bytes, not inside a character

    char empty[4] = "";
    EXPECT_EQ(converter.Convert(empty, sizeof empty), TextConversionNoInput);
    EXPECT_EQ(converter.Convert(nullptr, 8), MacStatus::ParamErr);
}

TEST(TextConverter, WithoutConverterConvertDoesNothing)
{
    const LanguagePPD unknown("English", "None");
    TextConverter converter(unknown);
    // Convert then returns 0 and leaves the bytes alone, whereas ConvertToCFString reads text of
    // an unknown encoding as UTF-8.
    EXPECT_FALSE(converter.ValidConverter());
    char text[8] = "\xe9";
    EXPECT_EQ(converter.Convert(text, sizeof text), 0);
    EXPECT_STREQ(text, "\xe9");

    TextConverter unmappable(TextEncodings::Utf8, TextEncodings::IsoLatin1);
    char japanese[16] = "\xe3\x81\x82";
    EXPECT_EQ(unmappable.Convert(japanese, sizeof japanese), MacStatus::TextUnmappableErr);
    // The character has no place in Latin-1, and on that error the caller's buffer keeps its old
    // contents.
    EXPECT_STREQ(japanese, "\xe3\x81\x82");
}

TEST(TextConverter, CStringsOfDisplayNames)
{
    char buffer[8];
    EXPECT_TRUE(TextConverter::CFStringToCstring(CFString(L"\u00e9t\u00e9"), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "\xc3\xa9t\xc3\xa9");
    // Text that does not fit is not cut. The call returns false and puts a fixed message in the
    // buffer, itself cut to seven characters and a terminator.
    EXPECT_FALSE(TextConverter::CFStringToCstring(CFString(L"much too long"), buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Transla");
    // A character beyond U+FFFF takes four UTF-8 bytes.
    EXPECT_STREQ(*CFStringToCString(CFString(L"\U0001F600")), "\xf0\x9f\x98\x80");
}

TEST(TextConverter, HexLanguageExceptions)
{
    // These languages keep the encoding named in the PPD for high-bit text. The match is by exact
    // case, as "japanese" below shows.
    for (const char* language : {"Japanese", "ChineseTrad", "ChineseSimp", "Chinese", "Korean",
                                 "Czech", "Russian", "Bulg", "Estonian", "Greek", "Hungarian",
                                 "Latvian", "Lithuanian", "Polish", "Romanian", "Slovak",
                                 "Slovenian"})
        EXPECT_TRUE(TextConverter::IsException(language)) << language;
    EXPECT_FALSE(TextConverter::IsException("English"));
    EXPECT_FALSE(TextConverter::IsException("japanese"));
}
