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

// Whether the next four characters are encoded as one byte each.
bool AreAscii4(const wchar_t* text)
{
    const auto bits = static_cast<uint32_t>(text[0] | text[1] | text[2] | text[3]);
    return (bits & 0x7FFFFF80) == 0;
}

// Bytes of a value's sequence, 1 to 6. Free of branches, and comparing the 31-bit value as a
// signed number, so that a loop over a text vectorizes well.
uint32_t EncodedLength(uint32_t value)
{
    const auto signedValue = static_cast<int32_t>(value);
    uint32_t length = 1;
    for (std::size_t i = 0; i < 5; ++i)
        length += signedValue > static_cast<int32_t>(SequenceLimit[i]);
    return length;
}

// Sums `measure` over the text in 32-bit blocks, which vectorize far better than one 64-bit sum.
template <typename Char, typename Measure>
std::size_t SumOver(std::basic_string_view<Char> text, Measure measure)
{
    constexpr std::size_t BlockSize = std::size_t{1} << 24; // up to 6 per item still fits 32 bits
    std::size_t sum = 0;
    for (std::size_t start = 0; start < text.size(); start += BlockSize) {
        uint32_t blockSum = 0;
        for (const Char c : text.substr(start, BlockSize))
            blockSum += measure(c);
        sum += blockSum;
    }
    return sum;
}

char ContinuationByte(uint32_t value, std::size_t shift)
{
    return static_cast<char>(0x80 | ((value >> shift) & 0x3F));
}

// Encodes a value above 0x7F; the two- and three-byte forms of most scripts go the short way.
char* EncodeMultiByte(uint32_t value, char* out)
{
    if (value <= SequenceLimit[1]) {
        out[0] = static_cast<char>(0xC0 | (value >> 6));
        out[1] = ContinuationByte(value, 0);
        return out + 2;
    }
    if (value <= SequenceLimit[2]) {
        out[0] = static_cast<char>(0xE0 | (value >> 12));
        out[1] = ContinuationByte(value, 6);
        out[2] = ContinuationByte(value, 0);
        return out + 3;
    }
    const std::size_t continuations = EncodedLength(value) - 1;
    *out++ = static_cast<char>(LeadPrefix[continuations] |
                               ((value >> (6 * continuations)) & (0x3Fu >> continuations)));
    for (std::size_t i = continuations; i-- > 0;)
        *out++ = ContinuationByte(value, 6 * i);
    return out;
}

// Whether the next eight bytes are ASCII.
bool AreAscii8(const unsigned char* bytes)
{
    uint64_t chunk;
    std::memcpy(&chunk, bytes, sizeof(chunk));
    return (chunk & HighBitOfEachByte) == 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes any sequence that starts with the non-ASCII byte at `at`; returns the byte after it, or
// null when the sequence is malformed.
const unsigned char* DecodeAnySequence(const unsigned char* at, const unsigned char* end,
                                       wchar_t& out)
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

// DecodeAnySequence, with the well-formed two- and three-byte forms of most scripts taken the
// short way.
const unsigned char* DecodeSequence(const unsigned char* at, const unsigned char* end, wchar_t& out)
{
    const unsigned char lead = *at;
    const auto available = static_cast<std::size_t>(end - at);
    if ((lead & 0xE0) == 0xC0 && available >= 2 && IsContinuation(at[1])) {
        const uint32_t value = (lead & 0x1Fu) << 6 | (at[1] & 0x3Fu);
        if (value > SequenceLimit[0]) {
            out = static_cast<wchar_t>(value);
            return at + 2;
        }
    } else if ((lead & 0xF0) == 0xE0 && available >= 3 && IsContinuation(at[1]) &&
               IsContinuation(at[2])) {
        const uint32_t value = (lead & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu);
        if (value > SequenceLimit[1]) {
            out = static_cast<wchar_t>(value);
            return at + 3;
        }
    }
    return DecodeAnySequence(at, end, out);
}

constexpr std::size_t Malformed = static_cast<std::size_t>(-1);

// Decodes `bytes` into `out`, one character per lead byte, and returns the characters written,
// or Malformed at the first fault. With `out` null it only checks the bytes.
std::size_t Decode(std::string_view bytes, wchar_t* out)
{
    wchar_t discarded;
    const bool isStoring = out != nullptr;
    auto at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto end = at + bytes.size();
    std::size_t count = 0;
    while (at < end) {
        if (*at < 0x80) {
            const auto* const run = at;
            while (end - at >= 8 && AreAscii8(at))
                at += 8;
            while (at < end && *at < 0x80)
                ++at;
            if (isStoring)
                out = std::copy(run, at, out);
            count += static_cast<std::size_t>(at - run);
            continue;
        }
        do {
            at = DecodeSequence(at, end, isStoring ? *out++ : discarded);
            if (at == nullptr)
                return Malformed;
            ++count;
        } while (at < end && *at >= 0x80);
    }
    return count;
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

wchar_t StrFmt::GetDecimalPoint()
{
    return LocaleDecimalPoint();
}

void StrFmt::UseDotDecimalPoint(CStdStr<wchar_t>& text)
{
    const wchar_t separator = GetDecimalPoint();
    if (separator != L'.')
        std::replace(text.begin(), text.end(), separator, L'.');
}

std::string StrFmt::String2string(std::wstring_view text, bool keepByteOrderMark)
{
    const bool startsWithMark = keepByteOrderMark && text.size() >= 4 && text[0] == 0xEF &&
                                text[1] == 0xBB && text[2] == 0xBF;
    const std::wstring_view body = text.substr(startsWithMark ? 3 : 0);

    const std::size_t bodyBytes =
        SumOver(body, [](wchar_t c) { return EncodedLength(CodeValue(c)); });
    std::string bytes((startsWithMark ? 3 : 0) + bodyBytes, '\0');
    char* out = bytes.data();
    if (startsWithMark)
        out = std::copy_n("\xEF\xBB\xBF", 3, out);
    const wchar_t* at = body.data();
    const wchar_t* const end = at + body.size();
    while (at < end) {
        if (CodeValue(*at) <= SequenceLimit[0]) {
            for (; end - at >= 4 && AreAscii4(at); at += 4, out += 4)
                std::transform(at, at + 4, out, [](wchar_t c) { return static_cast<char>(c); });
            for (; at < end && CodeValue(*at) <= SequenceLimit[0]; ++at)
                *out++ = static_cast<char>(*at);
            continue;
        }
        for (; at < end && CodeValue(*at) > SequenceLimit[0]; ++at)
            out = EncodeMultiByte(CodeValue(*at), out);
    }
    return bytes;
}

CStdStr<wchar_t> StrFmt::string2String(std::string_view bytes)
{
    // Each character starts with a byte that is no continuation byte; sizing the result by them
    // keeps it small enough to come back from the allocator's free list on the next call.
    const std::size_t leadBytes = SumOver(bytes, [](char byte) {
        return uint32_t{!IsContinuation(static_cast<unsigned char>(byte))};
    });
    std::wstring text(leadBytes, L'\0');
    const std::size_t decoded = Decode(bytes, text.data());
    if (decoded == Malformed)
        return CStdStr<wchar_t>();
    text.resize(decoded);
    return text;
}

bool StrFmt::IsUtf8(std::string_view bytes)
{
    return Decode(bytes, static_cast<wchar_t*>(nullptr)) != Malformed;
}

std::size_t StrFmt::DecodeUtf8(std::string_view bytes, wchar_t* out)
{
    return Decode(bytes, out);
}
