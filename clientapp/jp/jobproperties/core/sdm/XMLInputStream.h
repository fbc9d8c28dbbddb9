#pragma once

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string_view>

// A read cursor over a NUL-terminated wide text. Reading at or past the end yields -1 and still
// advances, so that every read, the end included, is undone by one putback().
class XMLInputStream
{
public:
    explicit XMLInputStream(const wchar_t* text) : m_text(text, std::wcslen(text)) {}

    int get()
    {
        const int c = m_position < m_text.size() ? static_cast<int>(m_text[m_position]) : -1;
        ++m_position;
        return c;
    }

    void putback() { --m_position; }

    // The unread characters; empty at or past the end.
    std::wstring_view Rest() const
    {
        return m_position < m_text.size() ? m_text.substr(m_position) : std::wstring_view();
    }

    // Moves past `count` characters of Rest().
    void Skip(std::size_t count) { m_position += count; }

    // The characters read so far; the whole text once reading has reached its end.
    std::wstring_view Consumed() const
    {
        return m_text.substr(0, std::min(m_position, m_text.size()));
    }

private:
    std::wstring_view m_text;
    std::size_t m_position = 0;
};
