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

// Characters or bytes per block of 32-bit sums: up to 6 per item still fits 32 bits.
constexpr std::size_t BlockSize = std::size_t{1} << 24;

// Sums `measure` over the text in 32-bit blocks, which vectorize far better than one 64-bit sum.
template <typename Char, typename Measure>
std::size_t SumOver(std::basic_string_view<Char> text, Measure measure)
{
    std::size_t sum = 0;
    for (std::size_t start = 0; start < text.size(); start += BlockSize) {
        uint32_t blockSum = 0;
        for (const Char c : text.substr(start, BlockSize))
            blockSum += measure(c);
        sum += blockSum;
    }
    return sum;
}

// Four characters in the lanes of one vector: the scan runs four at a time (GCC and Clang
// vector extensions; plain code on a target without vectors).
using Lanes = uint32_t __attribute__((vector_size(16)));
using SignedLanes = int32_t __attribute__((vector_size(16)));
constexpr std::size_t LaneCount = sizeof(Lanes) / sizeof(uint32_t);
static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wide text is UTF-32");

// The scan's sums and flags over a block of characters, lane by lane. Each lane's count of
// extra bytes stays below 2^32 for a block (5 a character at most).
struct ScanLanes
{
    Lanes extraBytes{}; // bytes beyond the first of each character's sequence
    Lanes nul{};
    Lanes surrogate{};
    Lanes anyBits{};
    Lanes probe{};

    void Add(const wchar_t* four, const Lanes& probeChar)
    {
        Lanes c;
        std::memcpy(&c, four, sizeof c);
        const auto value = reinterpret_cast<SignedLanes>(c) & 0x7FFFFFFF;
        // Written out: a loop over SequenceLimit stays a loop.
        const SignedLanes longer = (value > 0x7F) + (value > 0x7FF) + (value > 0xFFFF) +
                                   (value > 0x1FFFFF) + (value > 0x3FFFFFF);
        extraBytes -= reinterpret_cast<Lanes>(longer);
        nul |= reinterpret_cast<Lanes>(c == 0);
        surrogate |= reinterpret_cast<Lanes>(c - 0xD800 < 0x800);
        anyBits |= c;
        probe |= reinterpret_cast<Lanes>(c == probeChar);
    }
};

// Adds one character to the scan.
void ScanOne(wchar_t c, wchar_t probe, StrFmt::Utf8Scan& scan)
{
    const auto value = static_cast<uint32_t>(c);
    scan.bytes += EncodedLength(value & 0x7FFFFFFF);
    scan.hasNul = scan.hasNul || c == 0;
    scan.hasSurrogate = scan.hasSurrogate || value - 0xD800 < 0x800;
    scan.hasNegative = scan.hasNegative || value >> 31 != 0;
    scan.hasProbe = scan.hasProbe || c == probe;
}

// Adds a block's lanes to the scan.
void AddLanes(const ScanLanes& lanes, std::size_t characters, StrFmt::Utf8Scan& scan)
{
    uint32_t extraBytes = 0;
    uint32_t nul = 0;
    uint32_t surrogate = 0;
    uint32_t anyBits = 0;
    uint32_t probe = 0;
    for (std::size_t i = 0; i < LaneCount; ++i) {
        extraBytes += lanes.extraBytes[i];
        nul |= lanes.nul[i];
        surrogate |= lanes.surrogate[i];
        anyBits |= lanes.anyBits[i];
        probe |= lanes.probe[i];
    }
    scan.bytes += characters + extraBytes;
    scan.hasNul = scan.hasNul || nul != 0;
    scan.hasSurrogate = scan.hasSurrogate || surrogate != 0;
    scan.hasNegative = scan.hasNegative || anyBits >> 31 != 0;
    scan.hasProbe = scan.hasProbe || probe != 0;
}

char ContinuationByte(uint32_t value, std::size_t shift)
{
    return static_cast<char>(0x80 | ((value >> shift) & 0x3F));
}

// Encodes a value above 0x7F into `out`, which has room for three bytes at least; the two- and
// three-byte forms of most scripts go the short way.
char* EncodeMultiByte(uint32_t value, char* out)
{
    if (value <= SequenceLimit[2]) {
        // Three bytes are written in either case and the pointer moves by the sequence's
        // length, which keeps the mix of two- and three-byte characters free of branches.
        const bool isTwo = value <= SequenceLimit[1];
        out[0] = static_cast<char>(isTwo ? 0xC0 | (value >> 6) : 0xE0 | (value >> 12));
        out[1] = isTwo ? ContinuationByte(value, 0) : ContinuationByte(value, 6);
        out[2] = ContinuationByte(value, 0);
        return out + (isTwo ? 2 : 3);
    }
    const std::size_t continuations = EncodedLength(value) - 1;
    *out++ = static_cast<char>(LeadPrefix[continuations] |
                               ((value >> (6 * continuations)) & (0x3Fu >> continuations)));
    for (std::size_t i = continuations; i-- > 0;)
        *out++ = ContinuationByte(value, 6 * i);
    return out;
}

// Encodes the text into `out`, which has room for six bytes a character; returns the end.
char* EncodeRun(std::wstring_view text, char* out)
{
    const wchar_t* at = text.data();
    const wchar_t* const end = at + text.size();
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
    return out;
}

// Whether the next eight bytes are ASCII.
bool AreAscii8(const unsigned char* bytes)
{
    uint64_t chunk;
    std::memcpy(&chunk, bytes, sizeof(chunk));
    return (chunk & HighBitOfEachByte) == 0;
}

// Whether the next 32 bytes are ASCII: four words tested at once.
bool AreAscii32(const unsigned char* bytes)
{
    uint64_t chunks[4];
    std::memcpy(chunks, bytes, sizeof(chunks));
    return ((chunks[0] | chunks[1] | chunks[2] | chunks[3]) & HighBitOfEachByte) == 0;
}

// The end of the run of ASCII bytes that starts at `at`.
inline const unsigned char* AsciiRunEnd(const unsigned char* at, const unsigned char* end)
{
    while (end - at >= 32 && AreAscii32(at))
        at += 32;
    while (end - at >= 8 && AreAscii8(at))
        at += 8;
    while (at < end && *at < 0x80)
        ++at;
    return at;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// A decoded value that is no Unicode character (a surrogate, or beyond U+10FFFF, which includes
// every five- and six-byte form) becomes U+FFFD, so that decoded text holds characters only.
wchar_t UnicodeOrReplacement(uint32_t value)
{
    const bool isUnicode = value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    return static_cast<wchar_t>(isUnicode ? value : 0xFFFD);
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
    out = UnicodeOrReplacement(value);
    return at + leadOnes;
}

// DecodeAnySequence, with the well-formed two- and three-byte forms of most scripts taken the
// short way.
inline const unsigned char* DecodeSequence(const unsigned char* at, const unsigned char* end,
                                           wchar_t& out)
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
            out = UnicodeOrReplacement(value);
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
            at = AsciiRunEnd(at, end);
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
    std::string bytes;
    bytes.reserve((startsWithMark ? 3 : 0) + ScanString2string(body, L'\0').bytes);
    if (startsWithMark)
        bytes.append("\xEF\xBB\xBF", 3);
    AppendString2string(body, bytes);
    return bytes;
}

StrFmt::Utf8Scan StrFmt::ScanString2string(std::wstring_view text, wchar_t probe)
{
    Utf8Scan scan;
    const Lanes probeLanes = Lanes{} + static_cast<uint32_t>(probe);
    const std::size_t grouped = text.size() - text.size() % LaneCount;
    for (std::size_t start = 0; start < grouped; start += BlockSize) {
        const std::size_t end = std::min(grouped, start + BlockSize);
        ScanLanes lanes;
        for (std::size_t at = start; at < end; at += LaneCount)
            lanes.Add(text.data() + at, probeLanes);
        AddLanes(lanes, end - start, scan);
    }
    for (std::size_t at = grouped; at < text.size(); ++at)
        ScanOne(text[at], probe, scan);
    return scan;
}

void StrFmt::AppendString2string(std::wstring_view text, std::string& bytes)
{
    // Encoding into a small buffer and appending it writes the result's memory once; a string
    // sized first would be filled with zeros and then written again.
    constexpr std::size_t ChunkChars = 1024;
    char chunk[6 * ChunkChars];
    for (std::size_t start = 0; start < text.size(); start += ChunkChars) {
        const char* const end = EncodeRun(text.substr(start, ChunkChars), chunk);
        bytes.append(chunk, static_cast<std::size_t>(end - chunk));
    }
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

// Short texts (names, attribute values) are tested in a few loads that may overlap, without a
// loop over their bytes.
bool StrFmt::IsAscii(std::string_view bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size > 16)
        return AsciiRunEnd(begin, begin + size) == begin + size;
    if (size >= 8)
        return AreAscii8(begin) && AreAscii8(begin + size - 8);
    if (size >= 4) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, begin, sizeof(head));
        std::memcpy(&tail, begin + size - 4, sizeof(tail));
        return ((head | tail) & 0x80808080u) == 0;
    }
    unsigned bits = 0;
    for (std::size_t i = 0; i < size; ++i)
        bits |= begin[i];
    return bits < 0x80;
}

bool StrFmt::IsUtf8(std::string_view bytes)
{
    return Decode(bytes, static_cast<wchar_t*>(nullptr)) != Malformed;
}

std::size_t StrFmt::DecodeUtf8(std::string_view bytes, wchar_t* out)
{
    return Decode(bytes, out);
}

std::pair<wchar_t, std::size_t> StrFmt::DecodeUtf8At(std::string_view bytes, std::size_t at)
{
    const auto* const start = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    if (*start < 0x80)
        return {static_cast<wchar_t>(*start), 1};
    wchar_t c = 0;
    const unsigned char* const next = DecodeSequence(
        start, reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size(), c);
    if (next == nullptr)
        return {static_cast<wchar_t>(*start), 1};
    return {c, static_cast<std::size_t>(next - start)};
}
