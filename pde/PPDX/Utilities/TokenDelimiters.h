#pragma once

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
        for (const char* d = delimiters; d != nullptr && *d != '\0'; ++d)
            m_kinds[static_cast<unsigned char>(*d)] = Delimiter;
        for (const char special : {'\0', '\n', '\r'})
            m_kinds[static_cast<unsigned char>(special)] |= Special;
    }

    constexpr bool Contains(char c) const
    {
        return (m_kinds[static_cast<unsigned char>(c)] & Delimiter) != 0;
    }
    constexpr bool Stops(char c) const { return m_kinds[static_cast<unsigned char>(c)] != 0; }

private:
    static constexpr uint8_t Delimiter = 1;
    static constexpr uint8_t Special = 2;

    uint8_t m_kinds[256] = {};
};
