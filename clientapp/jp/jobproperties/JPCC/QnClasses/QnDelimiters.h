#pragma once

#include <cstdint>

// A delimiter set of the description-file reader's tokenizer (QnToken): the characters of a
// NUL-terminated string, with a bit for each ASCII one so that a scan tests each character once.
// The reader's own sets are made at compile time; a set that holds other characters is walked.
class QnDelimiters
{
public:
    constexpr explicit QnDelimiters(const wchar_t* set) : m_set(set)
    {
        for (; *set != L'\0'; ++set) {
            const auto code = static_cast<uint32_t>(*set);
            if (code > m_largest)
                m_largest = code;
            if (code >= 128)
                m_isAscii = false;
            else
                m_bits[code / 64] |= uint64_t{1} << (code % 64);
        }
    }

    // Whether `c` ends a token: NUL or a delimiter. Most text lies above the set's largest code.
    bool EndsToken(wchar_t c) const
    {
        return static_cast<uint32_t>(c) <= m_largest && (c == L'\0' || Contains(c));
    }

    // The NUL character is never a delimiter.
    bool Contains(wchar_t c) const
    {
        if (!m_isAscii)
            return IsListed(c);
        const auto code = static_cast<uint32_t>(c);
        return code < 128 && (m_bits[code / 64] >> (code % 64) & 1u) != 0;
    }

private:
    bool IsListed(wchar_t c) const
    {
        for (const wchar_t* at = m_set; c != L'\0' && *at != L'\0'; ++at) {
            if (*at == c)
                return true;
        }
        return false;
    }

    const wchar_t* m_set; // not owned: lives as long as the set
    uint64_t m_bits[2] = {0, 0};
    uint32_t m_largest = 0;
    bool m_isAscii = true;
};
