#include "LocalText.h"

#include "StrFmt.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;

// Every encoding glibc offers as a locale charset keeps ASCII as single bytes.
bool IsAscii(unsigned char byte)
{
    return byte < 0x80;
}

// Decodes one character at `bytes`; returns the bytes it took (0 for a NUL byte), or 0 with
// `isValid` false when the encoding rejects the bytes there.
std::size_t DecodeOne(const char* bytes, std::size_t length, wchar_t& out, std::mbstate_t& state,
                      bool& isValid)
{
    const std::size_t used = std::mbrtowc(&out, bytes, length, &state);
    isValid = used != static_cast<std::size_t>(-1) && used != static_cast<std::size_t>(-2);
    if (!isValid) {
        state = std::mbstate_t{};
        return 0;
    }
    return used == 0 ? 1 : used;
}

// Encodes one character into `out` (room for MB_LEN_MAX bytes); '?' when the encoding lacks it.
std::size_t EncodeOne(wchar_t c, char* out, std::mbstate_t& state)
{
    const std::size_t used = std::wcrtomb(out, c, &state);
    if (used != static_cast<std::size_t>(-1))
        return used;
    state = std::mbstate_t{};
    out[0] = '?';
    return 1;
}

// Each character through the C library.
std::string EncodeEach(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    for (const wchar_t c : text) {
        if (c >= 0 && c < 0x80) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        bytes.append(encoded, EncodeOne(c, encoded, state));
    }
    return bytes;
}

} // namespace

bool IsUtf8Locale()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::wstring LocalToWide(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (IsAscii(byte)) {
            text.push_back(static_cast<wchar_t>(byte));
            ++at;
            continue;
        }
        wchar_t c = 0;
        bool isValid = false;
        const std::size_t used = DecodeOne(bytes.data() + at, bytes.size() - at, c, state, isValid);
        text.push_back(isValid ? c : ReplacementCharacter);
        at += isValid ? used : 1;
    }
    return text;
}

std::string WideToLocal(std::wstring_view text)
{
    if (!IsUtf8Locale())
        return EncodeEach(text);
    return WideToLocal(text, StrFmt::ScanString2string(text, L'\0'));
}

std::string WideToLocal(std::wstring_view text, const StrFmt::Utf8Scan& scan)
{
    // The module's own encoder gives the same bytes as the C library's UTF-8, several times
    // faster, for every character that one encodes (up to six bytes); the C library gives '?'
    // for surrogates and negative values.
    if (!IsUtf8Locale() || scan.hasSurrogate || scan.hasNegative)
        return EncodeEach(text);
    std::string bytes;
    bytes.reserve(scan.bytes);
    StrFmt::AppendString2string(text, bytes);
    return bytes;
}

std::size_t WideToLocal(std::wstring_view text, char* dest, std::size_t destSize)
{
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    std::size_t written = 0;
    for (const wchar_t c : text) {
        const std::size_t used = EncodeOne(c, encoded, state);
        if (written + used >= destSize)
            break;
        std::memcpy(dest + written, encoded, used);
        written += used;
    }
    dest[written] = '\0';
    return written;
}

bool IsLocalText(std::string_view bytes)
{
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (IsAscii(static_cast<unsigned char>(bytes[at]))) {
            ++at;
            continue;
        }
        wchar_t c = 0;
        bool isValid = false;
        const std::size_t used = DecodeOne(bytes.data() + at, bytes.size() - at, c, state, isValid);
        if (!isValid)
            return false;
        at += used;
    }
    return true;
}
