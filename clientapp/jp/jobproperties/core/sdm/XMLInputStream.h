#pragma once

#include "StrFmt.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

// A read cursor over a text in UTF-32 (`wchar_t`) or UTF-8 (`char`), which get() reads one
// character at a time; the views and counts are in code units. A UTF-8 text must be well formed
// (a malformed sequence reads as its lead byte) and is decoded as StrFmt::string2String decodes
// it. Reading at or past the end yields -1 and still advances, so that every read, the end
// included, is undone by one putback(). Over a text that may hold a NUL, the cursor notes
// whether one was read, by get() or within a span its reader passes over at once, so that a
// text that ends at its first NUL can be read without looking for one first.
template <typename Char> class XMLInputStream
{
public:
    using View = std::basic_string_view<Char>;

    explicit XMLInputStream(View text, bool mayHoldNul = false)
        : m_text(text), m_mayHoldNul(mayHoldNul)
    {}

    int get()
    {
        m_previous = m_position;
        if (m_position >= m_text.size()) {
            ++m_position;
            return -1;
        }
        const auto [c, units] = CharAt(m_text, m_position);
        m_position += units;
        m_metNul = m_metNul || c == 0;
        return c;
    }

    // Notes a NUL within `span`, which the reader takes in one step rather than by get().
    void CheckForNul(View span)
    {
        if (m_mayHoldNul && !m_metNul)
            m_metNul = span.find(Char{0}) != View::npos;
    }
    bool MetNul() const { return m_metNul; }

    // Undoes the last get().
    void putback() { m_position = m_previous; }

    // The unread code units; empty at or past the end.
    View Rest() const { return Rest(m_position); }

    // The last `count` code units read, which must all lie within the text.
    View Before(std::size_t count) const { return m_text.substr(m_position - count, count); }

    // Moves past `count` code units of Rest().
    void Skip(std::size_t count) { m_position += count; }

    // The code units read so far; the whole text once reading has reached its end.
    View Consumed() const { return m_text.substr(0, std::min(m_position, m_text.size())); }

    // The character that starts at code unit `at` of `text` and the code units it takes.
    static std::pair<int, std::size_t> CharAt(View text, std::size_t at)
    {
        if constexpr (sizeof(Char) > 1) {
            return {static_cast<int>(text[at]), 1};
        } else {
            const auto lead = static_cast<unsigned char>(text[at]);
            if (lead < 0x80)
                return {lead, 1};
            const auto [c, units] = StrFmt::DecodeUtf8At(text, at);
            return {static_cast<int>(c), units};
        }
    }

private:
    View Rest(std::size_t from) const
    {
        return from < m_text.size() ? m_text.substr(from) : View();
    }

    View m_text;
    std::size_t m_position = 0;
    std::size_t m_previous = 0; // where the last get() started
    bool m_mayHoldNul;
    bool m_metNul = false;
};
