/*
 * Implements a byte string that tells no text from empty text and survives a lack of memory
 * unchanged. The changes that may allocate build their result in a local string inside Guarded and
 * move it into m_text as the last step, so a failed allocation leaves the old value whole.
 */
#include "CString.h"

#include "CFString.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Runs a change that may allocate; when memory runs out the string keeps its old value.
template <typename Change>
void Guarded(Change&& change) noexcept
{
    // Only std::bad_alloc is absorbed; since the function is noexcept, another exception would end
    // the program.
    try {
        change();
    } catch (const std::bad_alloc&) {
    }
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    // The cast keeps bytes above 127 from reaching std::tolower as negative values, which it does
    // not allow.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

CString::CString(const char* text)
{
    *this = text;
}

CString::CString(const CFString& string)
{
    Guarded([&] {
        std::optional<std::string> bytes = string.ToBytes(TextEncodings::System);
        if (!string.IsNull() && bytes)
            m_text = std::move(*bytes);
    });
}

CString& CString::operator=(const char* text)
{
    // Assigning the string's own buffer changes nothing.
    if (m_text && text == m_text->c_str())
        return *this;
    if (text == nullptr) {
        m_text.reset();
        return *this;
    }
    // The copy is made before the old text goes, so text may point into the middle of this string.
    Guarded([&] {
        std::string copy(text);
        m_text = std::move(copy);
    });
    return *this;
}

CString& CString::operator=(const CFString& string)
{
    Guarded([&] {
        std::optional<std::string> bytes = string.ToBytes(TextEncodings::System);
        // Unlike the constructor, this stores empty text rather than none, so the pointer
        // conversion then gives "" and not null.
        m_text = string.IsNull() || !bytes ? std::string() : std::move(*bytes);
    });
    return *this;
}

bool CString::operator==(const CString& other) const
{
    return *this == static_cast<const char*>(other);
}

bool CString::operator==(const char* text) const
{
    const char* mine = m_text ? m_text->c_str() : "";
    return std::strcmp(mine, text ? text : "") == 0;
}

CString& CString::operator+(const char* text)
{
    if (text == nullptr || *text == '\0')
        return *this;
    Guarded([&] {
        std::string joined = m_text.value_or(std::string());
        joined += text;
        m_text = std::move(joined);
    });
    return *this;
}

void CString::Insert(std::size_t position, const char* text)
{
    // A position equal to the size is allowed and appends.
    if (!m_text || text == nullptr || *text == '\0' || position > m_text->size())
        return;
    Guarded([&] {
        std::string changed = *m_text;
        changed.insert(position, text);
        m_text = std::move(changed);
    });
}

void CString::Remove(std::size_t position, std::size_t count)
{
    // For "abcdef", position 4 and count 10 remove min(10, 2) = 2 bytes and leave "abcd".
    if (m_text && position < m_text->size())
        m_text->erase(position, std::min(count, m_text->size() - position));
}

void CString::Replace(const CString& search, const CString& replacement)
{
    if (!m_text || search.Empty())
        return;
    const std::size_t at = m_text->find(static_cast<const char*>(search));
    if (at == std::string::npos)
        return;
    Guarded([&] {
        std::string changed = *m_text;
        const char* with = replacement;
        // A replacement without text deletes the match.
        changed.replace(at, search.Size(), with ? with : "");
        m_text = std::move(changed);
    });
}

bool CString::Contains(const char* text) const
{
    if (!m_text || text == nullptr)
        return false;
    try {
        // An empty search text is found in any held text, even an empty one.
        return LowerAscii(*m_text).find(LowerAscii(text)) != std::string::npos;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
