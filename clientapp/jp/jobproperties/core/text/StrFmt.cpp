#include "StrFmt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <sstream>

namespace {

// Largest value that a sequence of 1 to 6 bytes (index 0 to 5) carries; the decoder also reads
// the seventh entry, for a lead byte 0xFF that no 32-bit value can satisfy.
constexpr uint32_t SequenceLimit[] = {0x7F,      0x7FF,      0xFFFF,    0x1FFFFF,
                                      0x3FFFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
constexpr unsigned char LeadPrefix[] = {0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
constexpr uint64_t HighBitOfEachByte = 0x8080808080808080u;

uint32_t CodeValue(wchar_t c)
{
    return static_cast<uint32_t>(c) & 0x7FFFFFFF;
}

// Bytes of a value's sequence, 1 to 6, by the index of its highest set bit.
std::size_t EncodedLength(uint32_t value)
{
    static constexpr unsigned char LengthByTopBit[32] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2,
                                                         3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5,
                                                         5, 5, 5, 5, 6, 6, 6, 6, 6, 6};
    return LengthByTopBit[31 - __builtin_clz(value | 1)];
}

char* Encode(uint32_t value, char* out)
{
    if (value <= SequenceLimit[0]) {
        *out = static_cast<char>(value);
        return out + 1;
    }
    const std::size_t continuations = EncodedLength(value) - 1;
    *out++ = static_cast<char>(LeadPrefix[continuations] |
                               ((value >> (6 * continuations)) & (0x3Fu >> continuations)));
    for (std::size_t i = continuations; i-- > 0;)
        *out++ = static_cast<char>(0x80 | ((value >> (6 * i)) & 0x3F));
    return out;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence that starts with the non-ASCII byte at `at`; returns the byte after it, or
// null when the sequence is malformed.
const unsigned char* DecodeSequence(const unsigned char* at, const unsigned char* end, wchar_t& out)
{
    const unsigned leadOnes = static_cast<unsigned>(__builtin_clz(~(unsigned{*at} << 24)));
    if (leadOnes < 2 || static_cast<std::size_t>(end - at) < leadOnes)
        return nullptr; // a stray continuation byte, or a sequence cut off by the end
    uint32_t value = *at & (0x3Fu >> (leadOnes - 1));
    for (unsigned i = 1; i < leadOnes; ++i) {
        if (!IsContinuation(at[i]))
            return nullptr;
        value = value * 64 + (at[i] & 0x3Fu);
    }
    if (value <= SequenceLimit[leadOnes - 2])
        return nullptr; // overlong
    out = static_cast<wchar_t>(value);
    return at + leadOnes;
}

wchar_t LocaleDecimalPoint()
{
    const char* point = nl_langinfo(RADIXCHAR);
    std::mbstate_t state{};
    wchar_t c = L'.';
    const std::size_t used = std::mbrtowc(&c, point, std::strlen(point), &state);
    return used == 0 || used > std::strlen(point) ? L'.' : c;
}

template <typename Number> void ReadNumber(const CStdStr<wchar_t>& text, Number& number)
{
    std::wstring plain(text);
    const wchar_t point = LocaleDecimalPoint();
    if (point != L'.')
        std::replace(plain.begin(), plain.end(), point, L'.');
    std::wistringstream stream(plain);
    stream.imbue(std::locale::classic());
    Number value{};
    if (stream >> value)
        number = value;
}

} // namespace

CStdStr<wchar_t> StrFmt::GetTxt(int number)
{
    return std::to_wstring(number);
}

CStdStr<wchar_t> StrFmt::GetTxt(long number)
{
    return std::to_wstring(number);
}

void StrFmt::GetNumber(const CStdStr<wchar_t>& text, double& number)
{
    ReadNumber(text, number);
}

void StrFmt::GetNumber(const CStdStr<wchar_t>& text, float& number)
{
    ReadNumber(text, number);
}

std::string StrFmt::String2string(std::wstring_view text, bool keepByteOrderMark)
{
    const bool startsWithMark = keepByteOrderMark && text.size() >= 4 && text[0] == 0xEF &&
                                text[1] == 0xBB && text[2] == 0xBF;
    const std::wstring_view body = text.substr(startsWithMark ? 3 : 0);

    std::size_t length = startsWithMark ? 3 : 0;
    for (const wchar_t c : body)
        length += EncodedLength(CodeValue(c));
    std::string bytes(length, '\0');
    char* out = bytes.data();
    if (startsWithMark)
        out = std::copy_n("\xEF\xBB\xBF", 3, out);
    for (const wchar_t c : body)
        out = Encode(CodeValue(c), out);
    return bytes;
}

CStdStr<wchar_t> StrFmt::string2String(std::string_view bytes)
{
    std::wstring text(bytes.size(), L'\0'); // never more characters than bytes
    wchar_t* out = text.data();
    auto at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = at + bytes.size();
    while (at < end) {
        uint64_t chunk;
        if (end - at >= 8 && (std::memcpy(&chunk, at, 8), (chunk & HighBitOfEachByte) == 0)) {
            out = std::copy_n(at, 8, out);
            at += 8;
        } else if (*at < 0x80) {
            *out++ = *at++;
        } else if ((at = DecodeSequence(at, end, *out)) != nullptr) {
            ++out;
        } else {
            return CStdStr<wchar_t>();
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}
