/*
 * Gives the wide string class its assignments from wide and narrow text, printf-style formatting,
 * replacement and caseless comparison, and converts fixed-size buffers with a locale's codecvt
 * facet. Narrow text enters the string through ssasn, which decodes it by the C library's current
 * locale, whereas both StdCodeCvt functions use the locale they are handed. Fmt and Replace build
 * their result apart from the string and put it in place last, so arguments that point into the
 * string stay readable meanwhile.
 */
#include "CStdString.h"

#include "LocalText.h"

#include <cassert>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

// Room for the formatted text beyond the format's own length on the first attempt.
constexpr std::size_t FormatHeadroom = 1024;
// A formatted text never grows past this many characters (64 MiB).
constexpr std::size_t MaxFormattedLength = std::size_t{1} << 24;
// The largest formatting buffer a thread keeps for its next Fmt.
constexpr std::size_t KeptFormatBufferLength = 64 * 1024;

using WideCodeCvt = std::codecvt<wchar_t, char, std::mbstate_t>;

} // namespace

CStdStr<wchar_t>::CStdStr(const char* narrowText)
{
    ssasn(*this, narrowText);
}

CStdStr<wchar_t>& CStdStr<wchar_t>::operator=(const wchar_t* text)
{
    assert(text != nullptr && "CStdStr takes no null text");
    assign(text);
    return *this;
}

CStdStr<wchar_t>& CStdStr<wchar_t>::operator=(const char* narrowText)
{
    ssasn(*this, narrowText);
    return *this;
}

CStdStr<wchar_t>& CStdStr<wchar_t>::operator+=(const wchar_t* text)
{
    assert(text != nullptr && "CStdStr takes no null text");
    append(text);
    return *this;
}

// vswprintf reports a buffer that is too small only as a negative result, without the length
// needed, so the capacity doubles until the text fits: a 10-character format tries 1034, then
// 2068, up to MaxFormattedLength. If no attempt succeeds, the string ends up empty and its old
// text is lost.
void CStdStr<wchar_t>::Fmt(const wchar_t* format, ...)
{
    assert(format != nullptr && "CStdStr takes no null format");
    // Formatting happens in a buffer the thread keeps, so that the result holds only its text
    // (an argument may point into this string).
    thread_local std::wstring buffer;
    std::wstring result;
    for (std::size_t capacity = std::wcslen(format) + FormatHeadroom;
         capacity <= MaxFormattedLength; capacity *= 2) {
        if (buffer.size() < capacity)
            buffer.resize(capacity);
        std::va_list args;
        // vswprintf uses up the argument list, so each attempt starts it afresh. Clearing errno
        // ensures that an EILSEQ seen below comes from this attempt.
        va_start(args, format);
        errno = 0;
        const int length = std::vswprintf(buffer.data(), capacity, format, args);
        va_end(args);
        if (length >= 0) {
            result.assign(buffer.c_str()); // a %lc of NUL ends the text
            break;
        }
        if (errno == EILSEQ)
            break; // a conversion failed; a larger buffer would not help
    }
    if (buffer.size() > KeptFormatBufferLength)
        std::wstring().swap(buffer);
    swap(result);
}

// Matches are taken from left to right without overlap, and inserted text is not searched again:
// replacing "aa" by "b" in "aaa" gives "ba" and returns 1. A null replacement deletes the matches;
// a null or empty pattern changes nothing.
int CStdStr<wchar_t>::Replace(const wchar_t* pattern, const wchar_t* replacement)
{
    if (pattern == nullptr || *pattern == L'\0')
        return 0;
    const std::wstring_view from(pattern);
    const std::wstring_view to(replacement != nullptr ? replacement : L"");

    size_type found = find(from.data(), 0, from.size());
    if (found == npos)
        return 0;
    std::wstring result;
    result.reserve(size());
    size_type copiedUpTo = 0;
    int count = 0;
    for (; found != npos; found = find(from.data(), copiedUpTo, from.size())) {
        result.append(*this, copiedUpTo, found - copiedUpTo);
        result.append(to);
        copiedUpTo = found + from.size();
        ++count;
    }
    result.append(*this, copiedUpTo, npos);
    assign(std::move(result));
    return count;
}

int CStdStr<wchar_t>::CompareNoCase(const wchar_t* text) const
{
    assert(text != nullptr && "CStdStr takes no null text");
    const wchar_t* mine = c_str();
    for (;; ++mine, ++text) {
        const auto left = static_cast<int>(std::towlower(static_cast<wint_t>(*mine)));
        const auto right = static_cast<int>(std::towlower(static_cast<wint_t>(*text)));
        // Both characters are equal once the first test fails, so testing one for NUL finds the
        // end of both texts.
        if (left != right || left == 0)
            return left - right;
    }
}

CStdStr<wchar_t> operator+(const CStdStr<wchar_t>& left, const wchar_t* right)
{
    CStdStr<wchar_t> joined(left);
    joined += right;
    return joined;
}

void ssasn(std::wstring& target, const char* narrowText)
{
    assert(narrowText != nullptr && "CStdStr takes no null text");
    target = LocalToWide(narrowText);
}

// `count` limits both the bytes read and the wide characters written. The result gets a NUL only
// if room is left: in a UTF-8 locale the bytes 'a', 0xFF, 'b' with count 3 fill all three places.
wchar_t* StdCodeCvt(wchar_t* dest, const char* source, int count, const std::locale& locale)
{
    assert(dest != nullptr && source != nullptr);
    const auto& codecvt = std::use_facet<WideCodeCvt>(locale);
    const char* from = source;
    const char* const fromEnd = source + count;
    wchar_t* to = dest;
    wchar_t* const toEnd = dest + count;
    while (from < fromEnd && to < toEnd) {
        std::mbstate_t state{};
        const char* fromNext = from;
        wchar_t* toNext = to;
        const auto result = codecvt.in(state, from, fromEnd, fromNext, to, toEnd, toNext);
        if (result == WideCodeCvt::noconv) {
            for (; from < fromEnd && to < toEnd; ++from, ++to)
                *to = static_cast<unsigned char>(*from);
            break;
        }
        from = fromNext;
        to = toNext;
        if (result == WideCodeCvt::ok)
            break;
        // Input left over with room to write means that conversion stopped at a bad or incomplete
        // sequence. One byte is replaced and decoding resumes after it with a fresh state.
        if (from == fromEnd || to == toEnd)
            break;
        *to++ = ReplacementCharacter; // a rejected or cut-off byte
        ++from;
    }
    if (to < toEnd)
        *to = L'\0';
    return dest;
}

// `count` is both the characters read and the bytes available, so text with multibyte characters
// can be cut: in UTF-8, "éa" with count 2 keeps only the "é".
char* StdCodeCvt(char* dest, const wchar_t* source, int count, const std::locale& locale)
{
    assert(dest != nullptr && source != nullptr);
    const auto& codecvt = std::use_facet<WideCodeCvt>(locale);
    const wchar_t* from = source;
    const wchar_t* const fromEnd = source + count;
    char* to = dest;
    char* const toEnd = dest + count;
    while (from < fromEnd && to < toEnd) {
        std::mbstate_t state{};
        const wchar_t* fromNext = from;
        char* toNext = to;
        const auto result = codecvt.out(state, from, fromEnd, fromNext, to, toEnd, toNext);
        from = fromNext;
        to = toNext;
        if (result != WideCodeCvt::error)
            break; // done, or the next character does not fit
        *to++ = '?';
        ++from;
    }
    // Clears the whole remainder, not just one byte; a completely filled buffer has no NUL.
    std::memset(to, 0, static_cast<std::size_t>(toEnd - to));
    return dest;
}
