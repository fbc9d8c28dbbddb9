/*
 * Checks the decoding of bytes in a named charset into a wide buffer of limited size. The directly
 * decoded Latin-1 text is compared with what the converter makes of the same 256 bytes, so the two
 * ways cannot drift apart.
 */
#include "Charset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string EveryByte()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

std::wstring Decode(const char* charset, const std::string& bytes, std::size_t capacity)
{
    std::wstring text(capacity, L'#');
    // The returned count becomes the length, so a count that is too high would expose the "#"
    // filling.
    text.resize(DecodeCharset(charset, bytes, text.data(), capacity));
    return text;
}

} // namespace

// "ISO-8859-1" is decoded without a converter; "LATIN1" names the same charset to iconv.
TEST(DecodeCharset, DecodesLatin1AsTheConverterDoes)
{
    const std::string bytes = EveryByte();
    // The sizes lie below, at and above the 256 characters produced, including no room at all.
    for (const std::size_t capacity :
         {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{256}, std::size_t{300}}) {
        SCOPED_TRACE(capacity);
        const std::wstring direct = Decode("ISO-8859-1", bytes, capacity);
        EXPECT_EQ(direct, Decode("LATIN1", bytes, capacity));
        EXPECT_EQ(direct.size(), std::min<std::size_t>(capacity, 256));
    }
    EXPECT_EQ(Decode("ISO-8859-1", "caf\xE9", 8), L"caf\u00E9");
}

TEST(DecodeCharset, MarksBytesTheCharsetLacksAndKnowsNoUnknownCharset)
{
    EXPECT_EQ(Decode("UTF-8", std::string("a\xFF") + "b", 8), L"a\uFFFDb");
    // An unknown charset name yields no characters.
    EXPECT_EQ(Decode("NO-SUCH-CHARSET", "abc", 8), L"");
}
