/*
 * Checks conversion between bytes in a named encoding and wide text in both directions, the UTF-16
 * external form with and without a byte order mark, the reading of integers, and the null state.
 * Each test builds its own strings, so the tests share nothing and can run in any order.
 */
#include "CFString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CFString, ReadsEveryEncodingAPPDCanName)
{
    struct Case
    {
        TextEncoding encoding;
        const char* bytes;
        const wchar_t* text;
    };
    // In the Shift JIS row the bytes 82 A0 give one character and the 5C after them gives a
    // backslash, so double and single bytes are mixed in one string.
    const Case cases[] = {
        {TextEncodings::MacRoman, "\x8e\xa5", L"\u00e9\u2022"},
        {TextEncodings::IsoLatin1, "R\xe9sum\xe9", L"R\u00e9sum\u00e9"},
        {TextEncodings::IsoLatin2, "\xb1\xe6", L"\u0105\u0107"},
        {TextEncodings::IsoLatin5, "\xfd\xde", L"\u0131\u015e"},
        {TextEncodings::WindowsLatin1, "\x80\x93", L"\u20ac\u201c"},
        {TextEncodings::ShiftJis, "\x82\xa0\x5c", L"\u3042\\"},
        {TextEncodings::Utf8, "\xe2\x82\xac", L"\u20ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "encoding " << c.encoding);
        const CFString string = CFString::FromBytes(c.bytes, c.encoding);
        EXPECT_EQ(string.Text(), c.text);
        EXPECT_EQ(string.ToBytes(c.encoding).value_or("<none>"), c.bytes);
    }
}

TEST(CFString, InvalidBytesBecomeReplacementCharacters)
{
    // FF gives one U+FFFD, and the cut-off sequence E2 82 gives two, one for each byte. The
    // literal is split after \xff because the hex escape would otherwise take in the b.
    EXPECT_EQ(CFString::FromUtf8("a\xff" "b\xe2\x82").Text(), L"a\ufffd" L"b\ufffd\ufffd");
    EXPECT_EQ(CFString::FromBytes("\x82", TextEncodings::ShiftJis).Text(), L"\ufffd");
    EXPECT_TRUE(CFString::FromBytes("abc", TextEncodings::Unknown).IsNull());
}

TEST(CFString, BytesFailWhereTheEncodingLacksACharacter)
{
    EXPECT_FALSE(CFString(L"\u3042").ToBytes(TextEncodings::IsoLatin1).has_value());
    EXPECT_EQ(CFString(L"\u3042").ToBytes(TextEncodings::Utf8).value_or(""), "\xe3\x81\x82");
}

TEST(CFString, ExternalRepresentationRoundTrips)
{
    const CFString text(L"A\u00e9\U0001F600");
    const std::vector<uint8_t> external = text.ExternalRepresentation();
    // Two bytes of mark, two each for A and U+00E9, and four for U+1F600, which needs a surrogate
    // pair.
    ASSERT_EQ(external.size(), 2u + 2 + 2 + 4);
    uint16_t mark;
    std::memcpy(&mark, external.data(), 2);
    EXPECT_EQ(mark, 0xFEFF);  // host order
    EXPECT_EQ(CFString::FromExternalRepresentation(external.data(), external.size()), text);

    const uint8_t bigEndian[] = {0x00, 'h', 0x00, 'i', 0xD8};  // no mark, odd last byte
    EXPECT_EQ(CFString::FromExternalRepresentation(bigEndian, sizeof bigEndian).Text(), L"hi");
    // The mark FF FE selects little-endian, so 00 D8 reads as D800, a high surrogate. The x after
    // it is no low surrogate, so only the D800 is replaced and the x is kept.
    const uint8_t loneSurrogate[] = {0xFF, 0xFE, 0x00, 0xD8, 'x', 0x00};
    EXPECT_EQ(CFString::FromExternalRepresentation(loneSurrogate, sizeof loneSurrogate).Text(),
              L"\ufffdx");
    EXPECT_TRUE(CFString::FromExternalRepresentation(nullptr, 4).IsNull());
}

TEST(CFString, IntValueReadsTheLeadingNumber)
{
    EXPECT_EQ(CFString(L"  -12x").IntValue(), -12);
    EXPECT_EQ(CFString(L"+7").IntValue(), 7);
    EXPECT_EQ(CFString(L"x7").IntValue(), 0);
    EXPECT_EQ(CFString(L"-99999999999").IntValue(), INT32_MIN);
    EXPECT_EQ(CFString().IntValue(), 0);
}

TEST(CFString, NullDiffersFromEmpty)
{
    EXPECT_TRUE(CFString().IsNull());
    EXPECT_FALSE(CFString(L"").IsNull());
    EXPECT_NE(CFString(), CFString(L""));
    EXPECT_EQ(CFString(), CFString());
}
