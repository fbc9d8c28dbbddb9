#pragma once

#include "ByteWords.h"

#include <cstdint>

// A delimiter set of the PPD tokenizer as a table, so that a byte is classed with one look-up:
// whether it is a delimiter, and whether a token must stop at it to look closer (a delimiter,
// a line end or NUL). Made at compile time for the parser's sets.
class TokenDelimiters
{
public:
    // delimiters: a string of single characters; null is the empty set.
    constexpr explicit TokenDelimiters(const char* delimiters)
    {
        int above = 0;
        for (const char* d = delimiters; d != nullptr && *d != '\0'; ++d) {
            const auto byte = static_cast<unsigned char>(*d);
            m_kinds[byte] = Delimiter;
            if (byte > ' ' && byte != m_above) {
                m_above = byte;
                ++above;
            }
        }
        for (const char special : {'\0', '\n', '\r'})
            m_kinds[static_cast<unsigned char>(special)] |= Special;
        m_screens = above <= 1;
    }

    constexpr bool Contains(char c) const
    {
        return (m_kinds[static_cast<unsigned char>(c)] & Delimiter) != 0;
    }
    constexpr bool Stops(char c) const { return m_kinds[static_cast<unsigned char>(c)] != 0; }

    // Whether Candidates can screen eight bytes at once: the set has at most one delimiter
    // above the blank.
    constexpr bool Screens() const { return m_screens; }
    // The bytes of a word (ByteWords) that may stop a token: every byte up to the blank and the
    // delimiter above it.
    constexpr uint64_t Candidates(uint64_t word) const
    {
        const uint64_t low = ByteWords::Below(word, ' ' + 1);
        return m_above == 0 ? low : low | ByteWords::Equal(word, static_cast<char>(m_above));
    }

private:
    static constexpr uint8_t Delimiter = 1;
    static constexpr uint8_t Special = 2;

    uint8_t m_kinds[256] = {};
    uint8_t m_above = 0; // the delimiter above the blank, or 0
    bool m_screens = false;
};
