#include "PPDXTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

const TokenDelimiters* const Sets[] = {
    &Delimiters::MainKeyword, &Delimiters::OptionKeyword,        &Delimiters::TranslationString,
    &Delimiters::FlagKeyword, &Delimiters::Constraint,           &Delimiters::EndofLine,
    &Delimiters::RangeString, &Delimiters::SpecialOptionKeyword,
};

std::size_t StopByByte(const std::string& text, const TokenDelimiters& delimiters)
{
    std::size_t at = 0;
    while (at < text.size() && !delimiters.Stops(text[at]))
        ++at;
    return at;
}

// Lines that end a token in every way the tokenizer knows: at a blank, a tab or a colon, at the
// end, at a line end or a NUL, at 255 bytes, and on either side of a word boundary.
std::vector<std::string> Lines()
{
    std::vector<std::string> lines = {
        "",
        "*PageSize A4",
        "A4",
        " lead",
        "\ttab",
        ":colon",
        "key:value",
        "a b",
        "abc\r\ndef",
        "abc\rdef",
        "abc\ndef",
        "\r\nx",
        "\xE9t\xE9 x",
        "a\x01"
        "b c",
        "*Default\x7F:x",
    };
    lines.push_back(std::string("ab\0cd ef", 8));
    lines.push_back(std::string("\0ab", 3));
    for (std::size_t length : {7, 8, 9, 15, 16, 17, 254, 255, 256, 300}) {
        lines.push_back(std::string(length, 'k'));
        lines.push_back(std::string(length, 'k') + " next");
        lines.push_back(std::string(length, 'k') + ":next");
    }
    return lines;
}

void ExpectSameStream(const PPDStream& actual, const PPDStream& expected)
{
    EXPECT_EQ(actual.Position(), expected.Position());
    EXPECT_EQ(actual.Status(), expected.Status());
}

} // namespace

// The word-at-a-time screen must find the very byte the byte-by-byte test finds, whatever the
// byte, wherever it stands, and past bytes that look like stops but are not.
TEST(StopAt, FindsTheFirstByteTheSetStopsAt)
{
    for (const TokenDelimiters* set : Sets) {
        for (int byte = 0; byte < 256; ++byte) {
            for (std::size_t position = 0; position < 18; ++position) {
                for (const char decoy : {'x', '\x01', '\x80', '!'}) {
                    std::string text(24, 'x');
                    text[position] = static_cast<char>(byte);
                    if (position >= 2)
                        text[position - 2] = decoy;
                    SCOPED_TRACE(testing::Message() << "byte " << byte << " at " << position
                                                    << " decoy " << int(decoy));
                    ASSERT_EQ(StopAt(text.data(), text.size(), *set), StopByByte(text, *set));
                }
            }
        }
    }
}

// The tokens taken where they stand are the tokenizer's tokens, and the stream goes where the
// tokenizer takes it.
TEST(InPlaceTokens, TakeWhatTheTokenizerTakes)
{
    for (const std::string& line : Lines()) {
        SCOPED_TRACE(testing::PrintToString(line));
        {
            PPDStream stream(line.data(), line.size());
            PPDStream expectedStream(stream);
            char copied[kLineSizeLimit];
            const std::string_view keyword = NextKeyword(stream, copied);
            char token[kLineSizeLimit];
            std::size_t length = 0;
            const bool read =
                PPDX::NextToken(expectedStream, token, Delimiters::MainKeyword, true, length);
            EXPECT_EQ(keyword, read ? std::string_view(token, length) : std::string_view());
            ExpectSameStream(stream, expectedStream);
        }
        {
            PPDStream stream(line.data(), line.size());
            PPDStream expectedStream(stream);
            char buffer[kLineSizeLimit];
            std::string_view view;
            const bool found = NextBlankSeparated(stream, buffer, view);
            char token[kLineSizeLimit];
            expectedStream.SkipWhiteSpace();
            std::size_t length = 0;
            const bool read =
                PPDX::NextToken(expectedStream, token, Delimiters::Constraint, true, length);
            EXPECT_EQ(found, read && length > 0);
            EXPECT_EQ(view, std::string_view(token, length));
            ExpectSameStream(stream, expectedStream);
        }
    }
}
