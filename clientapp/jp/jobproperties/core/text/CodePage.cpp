/*
 * Converts NUL-terminated text between wide characters and either UTF-8 or the local encoding,
 * into buffers of the caller's size. UTF-8 is handled by the strict decoder and the encoder here,
 * the local encoding by LocalToWide and WideToLocal. Whatever the source holds, bad input is
 * replaced rather than reported, and output that does not fit is cut at a whole character with
 * room kept for the NUL.
 */
#include "CodePage.h"

#include "LocalText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, nothing
// beyond U+10FFFF) at `at`; returns its length, or 0 when the bytes there form none.
std::size_t DecodeUtf8(const unsigned char* at, const unsigned char* end, wchar_t& out)
{
    const unsigned char lead = *at;
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    std::size_t length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values beyond
    // U+10FFFF, so they are refused here with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - at) < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at[i]))
            return 0;
        // Each continuation byte adds six bits: E3 81 82 gives 3, then 0xC1, then 0x3042.
        value = value << 6 | (at[i] & 0x3Fu);
    }
    // The lead byte alone does not rule these out: E0 80 80 is overlong, ED A0 80 is the surrogate
    // U+D800, and F4 90 80 80 is 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    out = static_cast<wchar_t>(value);
    return length;
}

// Decodes leniently: each byte that starts no well-formed sequence becomes U+FFFD.
std::size_t Utf8ToWide(std::string_view bytes, wchar_t* dest, std::size_t capacity)
{
    auto at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = at + bytes.size();
    std::size_t written = 0;
    while (at < end && written < capacity) {
        const std::size_t used = DecodeUtf8(at, end, dest[written]);
        if (used == 0)
            dest[written] = ReplacementCharacter;
        ++written;
        // After a fault only one byte is skipped, so a valid character behind it is still found:
        // E3 81 41 becomes two U+FFFD and 'A'.
        at += used == 0 ? 1 : used;
    }
    return written;
}

std::size_t Utf8Length(uint32_t value)
{
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

// Writes as many whole characters as fit before a NUL; returns the bytes written before it.
std::size_t WideToUtf8(std::wstring_view text, char* dest, std::size_t destSize)
{
    std::size_t written = 0;
    for (const wchar_t c : text) {
        auto value = static_cast<uint32_t>(c);
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = ReplacementCharacter;
        const std::size_t length = Utf8Length(value);
        // Equality also stops, which keeps the last byte for the NUL: a three-byte character needs
        // a `destSize` of 4.
        if (written + length >= destSize)
            break;
        char* out = dest + written;
        if (length == 1) {
            out[0] = static_cast<char>(value);
        } else {
            // Indexed by sequence length; the first two entries only fill the places of lengths 0
            // and 1.
            static constexpr unsigned char Prefix[] = {0, 0, 0xC0, 0xE0, 0xF0};
            out[0] = static_cast<char>(Prefix[length] | (value >> (6 * (length - 1))));
            for (std::size_t i = 1; i < length; ++i)
                out[i] = static_cast<char>(0x80 | ((value >> (6 * (length - 1 - i))) & 0x3F));
        }
        written += length;
    }
    dest[written] = '\0';
    return written;
}

} // namespace

// The source is read up to its NUL whatever length is passed. Returns the characters written
// without the NUL, so 0 can mean empty text as well as a refused call; an unknown code page leaves
// `dest` untouched.
int32_t myMultiByteToWideChar(uint32_t codePage, uint32_t /*flags*/, const char* source,
                              int32_t /*sourceLength*/, wchar_t* dest, int32_t destSize)
{
    if (source == nullptr || dest == nullptr || destSize < 1)
        return 0;
    const std::string_view bytes(source);
    const auto capacity = static_cast<std::size_t>(destSize) - 1;
    std::size_t written = 0;
    if (codePage == CodePageUtf8) {
        written = Utf8ToWide(bytes, dest, capacity);
    } else if (codePage == CodePageLocal) {
        const std::wstring text = LocalToWide(bytes);
        written = std::min(text.size(), capacity);
        std::copy_n(text.data(), written, dest);
    } else {
        return 0;
    }
    dest[written] = L'\0';
    return static_cast<int32_t>(written);
}

void myWideCharToMultiByte(uint32_t codePage, uint32_t /*flags*/, const CStdStr<wchar_t>& source,
                           int32_t /*sourceLength*/, char* dest, int32_t destSize,
                           wchar_t* /*defaultChar*/, bool* /*usedDefault*/)
{
    if (dest == nullptr || destSize < 1)
        return;
    // Going through c_str() ends the text at its first NUL, even if the string goes on.
    const std::wstring_view text(source.c_str());
    const auto size = static_cast<std::size_t>(destSize);
    if (codePage == CodePageUtf8)
        WideToUtf8(text, dest, size);
    else if (codePage == CodePageLocal)
        WideToLocal(text, dest, size);
}
