#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CFString;

// The PPD engine's byte string. It holds a NUL-terminated text or no text at all; both count as
// empty, but only the first converts to a non-null pointer. Operations that cannot get memory
// leave the string as it was.
class CString
{
public:
    CString() = default;
    explicit CString(const char* text);  // null gives no text
    // The string's text in the system encoding; no text when it cannot be converted.
    explicit CString(const CFString& string);

    CString& operator=(const char* text);  // null gives no text
    // The string's text in the application encoding; "" for a null string or a failed conversion.
    CString& operator=(const CFString& string);

    std::size_t Size() const { return m_text ? m_text->size() : 0; }
    bool Empty() const { return Size() == 0; }
    operator const char*() const { return m_text ? m_text->c_str() : nullptr; }

    // Byte-for-byte equality; no text compares as the empty text.
    bool operator==(const CString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const CString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }

    // Appends in place and returns this string (the engine's long-standing meaning of +).
    CString& operator+(const char* text);

    // Inserts at a position inside the text; nothing without text or with an empty insertion.
    void Insert(std::size_t position, const char* text);
    // Removes up to count bytes from a position inside the text.
    void Remove(std::size_t position, std::size_t count);
    // Replaces the first occurrence of search, if any.
    void Replace(const CString& search, const CString& replacement);
    // True when text occurs in this string, ignoring ASCII case.
    bool Contains(const char* text) const;

    void ClearBuffer() { m_text.reset(); }
    void SetBuffer(const char* text) { *this = text; }

private:
    std::optional<std::string> m_text;
};
