#pragma once

#include <locale>
#include <string>

// The module's string type. Only the wide form exists: one wchar_t holds one Unicode code point
// (UTF-32). Narrow text converts through the C library's current locale (setlocale); a byte that
// the locale rejects becomes U+FFFD.
template <typename CT> class CStdStr;

// A standard wide string with the few helpers the module adds. It has no fields of its own, so a
// CStdStr and a std::wstring convert freely. Text pointers given to it must not be null, except
// where an operation says otherwise.
template <> class CStdStr<wchar_t> : public std::wstring
{
public:
    using std::wstring::wstring;
    using std::wstring::operator=;
    using std::wstring::operator+=;

    CStdStr() = default;
    CStdStr(const std::wstring& text) : std::wstring(text) {}
    CStdStr(std::wstring&& text) noexcept : std::wstring(std::move(text)) {}
    CStdStr(const wchar_t* text) : std::wstring(text) {}
    CStdStr(const char* narrowText);

    // The text may point into this string; the string then becomes the tail that starts there.
    CStdStr& operator=(const wchar_t* text);
    CStdStr& operator=(const char* narrowText);
    // The text may point into this string.
    CStdStr& operator+=(const wchar_t* text);

    // Replaces the contents with the printf-style formatting of the arguments; the result is as
    // long as it needs to be. A conversion the C library cannot make leaves the string empty.
    void Fmt(const wchar_t* format, ...);

    // Replaces every occurrence of `pattern`, left to right, never searching replaced text again;
    // returns the number of replacements. A null or empty pattern changes nothing; a null
    // replacement counts as empty.
    int Replace(const wchar_t* pattern, const wchar_t* replacement);

    size_type Find(const wchar_t* text) const { return find(text, 0); }

    // Compares after lower-casing both sides through the current locale: negative, 0 or positive
    // (this string's first differing character minus the text's).
    int CompareNoCase(const wchar_t* text) const;
};

CStdStr<wchar_t> operator+(const CStdStr<wchar_t>& left, const wchar_t* right);

// Assigns narrow text to a wide string, as CStdStr's narrow assignment does.
void ssasn(std::wstring& target, const char* narrowText);

// Converts `count` bytes into `dest` (room for `count` characters) with the locale's code
// converter; a byte it rejects becomes U+FFFD. A NUL follows the text when room remains.
wchar_t* StdCodeCvt(wchar_t* dest, const char* source, int count, const std::locale& locale);

// Converts `count` characters into `dest` (room for `count` bytes) with the locale's code
// converter. Stops before a character that no longer fits; a character the locale cannot
// represent becomes '?'. The rest of `dest` is filled with NUL bytes.
char* StdCodeCvt(char* dest, const wchar_t* source, int count, const std::locale& locale);
