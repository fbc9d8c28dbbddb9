/*
 * Turns bytes into base64 text and back. The encoder works on groups of three bytes, which become
 * four characters of six bits each; the decoder shifts six bits per character into an accumulator
 * and takes out a byte as soon as eight are there. EncodePrintable and DecodePrintable wrap them
 * for a whole buffer and replace the caller's output, whereas the two classes append to it.
 */
#include "PrintableEncoding.h"

#include <cstring>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t LineCharacters = 64;

int AlphabetValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::size_t Base64Encoder::Encode(const uint8_t* input, std::size_t length, std::string& output,
                                  bool lineBreaks) const
{
    const std::size_t start = output.size();
    std::size_t lineLength = 0;
    auto put = [&](char c) {
        // The break is written only when another character follows, so a full last line gets no
        // trailing newline.
        if (lineBreaks && lineLength == LineCharacters) {
            output += '\n';
            lineLength = 0;
        }
        output += c;
        ++lineLength;
    };
    for (std::size_t at = 0; at < length; at += 3) {
        const std::size_t left = length - at;
        // Missing bytes count as zero bits: the single byte 0x4D gives the group 0x4D0000, the
        // indexes 19 and 16, and so "TQ==".
        const uint32_t group = static_cast<uint32_t>(input[at]) << 16 |
                               (left > 1 ? static_cast<uint32_t>(input[at + 1]) << 8 : 0) |
                               (left > 2 ? static_cast<uint32_t>(input[at + 2]) : 0);
        put(Alphabet[group >> 18 & 0x3F]);
        put(Alphabet[group >> 12 & 0x3F]);
        put(left > 1 ? Alphabet[group >> 6 & 0x3F] : '=');
        put(left > 2 ? Alphabet[group & 0x3F] : '=');
    }
    return output.size() - start;
}

std::size_t Base64Decoder::Decode(const char* input, std::size_t length,
                                  std::vector<uint8_t>& output)
{
    const std::size_t start = output.size();
    for (std::size_t at = 0; at < length && !m_ended; ++at) {
        if (input[at] == '=') {
            m_ended = true;
            break;
        }
        const int value = AlphabetValue(input[at]);
        if (value < 0)
            continue;
        // Bits already output may linger above m_bitCount; the cast to a byte drops them. For
        // "TQ==" the accumulator is 19 × 64 + 16 = 1232 with 12 bits, and 1232 >> 4 gives 0x4D.
        m_bits = (m_bits << 6 | static_cast<uint32_t>(value)) & 0xFFFFFF;
        m_bitCount += 6;
        if (m_bitCount >= 8) {
            m_bitCount -= 8;
            output.push_back(static_cast<uint8_t>(m_bits >> m_bitCount));
        }
    }
    return output.size() - start;
}

int32_t EncodePrintable(const uint8_t* bytes, std::size_t length, std::string& text)
{
    if (bytes == nullptr && length > 0)
        return -1;
    text.clear();
    text.reserve(4 * ((length + 2) / 3));
    Base64Encoder().Encode(bytes, length, text, /*lineBreaks=*/false);
    return 0;
}

int32_t DecodePrintable(const char* text, std::vector<uint8_t>& bytes)
{
    if (text == nullptr)
        return -1;
    bytes.clear();
    const std::size_t length = std::strlen(text);
    bytes.reserve(3 * ((length + 3) / 4));
    Base64Decoder().Decode(text, length, bytes);
    return 0;
}
