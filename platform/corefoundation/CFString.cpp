/*
 * Converts text between encoded bytes, UTF-16 and the wide string a CFString holds, and parses
 * numbers from it. Encoded bytes pass through iconv converters cached per thread, except that pure
 * ASCII is copied directly. A failed conversion into a CFString gives a default-constructed one,
 * and Text lets the other methods read a null string as empty.
 */
#include "CFString.h"

#include "IconvConverter.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <map>
#include <utility>

static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32");

namespace {

constexpr wchar_t ReplacementCharacter = 0xFFFD;
constexpr uint16_t ByteOrderMark = 0xFEFF;

// iconv descriptors are costly to open: keep one per direction and thread.
IconvConverter& CachedConverter(const char* toName, const char* fromName)
{
    // An iconv descriptor carries conversion state, so two threads must not share one. Entries are
    // never removed, so the returned reference holds until the thread ends.
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<IconvConverter>>
        converters;
    std::unique_ptr<IconvConverter>& converter = converters[{toName, fromName}];
    if (converter == nullptr)
        converter = std::make_unique<IconvConverter>(toName, fromName);
    return *converter;
}

bool IsAscii(std::string_view bytes)
{
    for (unsigned char byte : bytes) {
        if (byte >= 0x80)
            return false;
    }
    return true;
}

bool IsAscii(const std::wstring& text)
{
    for (wchar_t c : text) {
        // Where wchar_t is signed, a negative value would pass as ASCII without the cast.
        if (static_cast<uint32_t>(c) >= 0x80)
            return false;
    }
    return true;
}

// Appends the unit in the machine's own byte order; the mark written first tells a reader which
// order that is.
void AppendUtf16(std::vector<uint8_t>& out, uint16_t unit)
{
    uint8_t bytes[2];
    std::memcpy(bytes, &unit, 2);
    out.insert(out.end(), bytes, bytes + 2);
}

} // namespace

// Null means the encoding is not supported, and both FromBytes and ToBytes treat it as a failed
// conversion.
const char* TextEncodings::IconvName(TextEncoding encoding)
{
    switch (encoding) {
    case MacRoman: return "MACINTOSH";
    case IsoLatin1: return "ISO-8859-1";
    case IsoLatin2: return "ISO-8859-2";
    case IsoLatin5: return "ISO-8859-9";
    case WindowsLatin1: return "CP1252";
    case ShiftJis: return "CP932";
    case Utf8: return "UTF-8";
    default: return nullptr;
    }
}

CFString::CFString(std::wstring text) : m_text(std::make_shared<const std::wstring>(std::move(text)))
{
}

CFString CFString::FromBytes(std::string_view bytes, TextEncoding encoding)
{
    const char* name = TextEncodings::IconvName(encoding);
    if (name == nullptr)
        return CFString();
    // Every encoding we name agrees with ASCII below 0x80.
    if (IsAscii(bytes))
        return CFString(std::wstring(bytes.begin(), bytes.end()));

    const wchar_t replacement = ReplacementCharacter;
    // The substitute is given as the raw bytes of one wchar_t because the output of this
    // conversion is WCHAR_T bytes.
    const IconvConverter::Substitution substitution{
        1, std::string_view(reinterpret_cast<const char*>(&replacement), sizeof replacement)};
    std::string wide;
    if (!CachedConverter("WCHAR_T", name).Convert(bytes, wide, &substitution))
        return CFString();
    // The converter fills a byte string, so the characters are copied out, four bytes each: 12
    // bytes make 3 characters.
    std::wstring text(wide.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), wide.data(), text.size() * sizeof(wchar_t));
    return CFString(std::move(text));
}

const std::wstring& CFString::Text() const
{
    // The method returns a reference, so the empty text must outlive the call.
    static const std::wstring empty;
    return m_text ? *m_text : empty;
}

// A null string gives empty bytes, like an empty one; nullopt is kept for an unsupported encoding
// or a failed conversion.
std::optional<std::string> CFString::ToBytes(TextEncoding encoding) const
{
    const char* name = TextEncodings::IconvName(encoding);
    if (name == nullptr)
        return std::nullopt;
    const std::wstring& text = Text();
    if (IsAscii(text))
        return std::string(text.begin(), text.end());
    std::string bytes;
    const std::string_view wide(reinterpret_cast<const char*>(text.data()),
                                text.size() * sizeof(wchar_t));
    if (!CachedConverter(name, "WCHAR_T").Convert(wide, bytes))
        return std::nullopt;
    return bytes;
}

std::string CFString::ToUtf8() const
{
    const wchar_t replacement = ReplacementCharacter;
    // Works on a copy, as the text held is const.
    std::wstring text = Text();
    for (wchar_t& c : text) {  // lone surrogates and values beyond Unicode cannot be encoded
        const uint32_t code = static_cast<uint32_t>(c);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            c = replacement;
    }
    return CFString(std::move(text)).ToBytes(TextEncodings::Utf8).value_or(std::string());
}

std::vector<uint8_t> CFString::ExternalRepresentation() const
{
    std::vector<uint8_t> out;
    // Room for the mark and one unit per character; characters above 0xFFFF take two units and may
    // make the buffer grow.
    out.reserve(2 + Length() * 2);
    AppendUtf16(out, ByteOrderMark);
    for (wchar_t c : Text()) {
        uint32_t code = static_cast<uint32_t>(c);
        // Values UTF-16 cannot carry become a question mark here, not U+FFFD as in ToUtf8.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = '?';
        if (code < 0x10000) {
            AppendUtf16(out, static_cast<uint16_t>(code));
            continue;
        }
        // Splits the character into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        code -= 0x10000;
        AppendUtf16(out, static_cast<uint16_t>(0xD800 + (code >> 10)));
        AppendUtf16(out, static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    }
    return out;
}

CFString CFString::FromExternalRepresentation(const uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return CFString();
    // Units without a byte order mark are read as big-endian, so 0x00 0x41 is the letter A.
    bool bigEndian = true;
    std::size_t offset = 0;
    if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        bigEndian = bytes[0] == 0xFE;
        offset = 2;
    }
    auto unitAt = [&](std::size_t at) -> uint32_t {
        return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    std::wstring text;
    text.reserve((length - offset) / 2);
    // An odd last byte is dropped: with a mark and length 5, only bytes 2 and 3 form a unit.
    for (std::size_t at = offset; at + 1 < length; at += 2) {
        const uint32_t unit = unitAt(at);
        // The length test makes sure that a whole second unit follows before it is read.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < length) {
            const uint32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Reverses the split in ExternalRepresentation: 0xD83D and 0xDE00 give 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                at += 2;
                continue;
            }
        }
        // Half a pair on its own becomes U+FFFD; the unit after it is still read in its own right.
        const bool isSurrogate = unit >= 0xD800 && unit <= 0xDFFF;
        text.push_back(isSurrogate ? ReplacementCharacter : static_cast<wchar_t>(unit));
    }
    return CFString(std::move(text));
}

// Reads an optional sign and the digits up to the first other character: "12abc" gives 12, and
// text without digits gives 0.
int32_t CFString::IntValue() const
{
    const std::wstring& text = Text();
    std::size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        value = value * 10 + (text[at] - L'0');
        // Capping after each digit keeps long input from overflowing the 64-bit value. The cap is
        // one above INT32_MAX so that "-2147483648" comes out exact, while "2147483648" is lowered
        // to INT32_MAX below.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

double CFString::DoubleValue() const
{
    const std::wstring& text = Text();
    std::size_t at = 0;
    while (at < text.size() && (text[at] == L' ' || text[at] == L'\t'))
        ++at;
    std::string number;
    auto take = [&](auto accepts) {
        while (at < text.size() && accepts(text[at]))
            number += static_cast<char>(text[at++]);
    };
    auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    // from_chars accepts no leading plus, so only a minus is copied.
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) {
        if (text[at] == L'-')
            number += '-';
        ++at;
    }
    const std::size_t digitsFrom = number.size();
    take(isDigit);
    if (at < text.size() && text[at] == L'.') {
        number += '.';
        ++at;
        take(isDigit);
    }
    // Without a digit there is no number: "-" and "." give 0, but ".5" and "5." go on.
    if (number.size() == digitsFrom || number.substr(digitsFrom) == ".")
        return 0;
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        std::string exponent = "e";
        std::size_t next = at + 1;
        if (next < text.size() && (text[next] == L'-' || text[next] == L'+'))
            exponent += static_cast<char>(text[next++]);
        // The exponent counts only if a digit follows: "2e+3" gives 2000, while "2e+" stops at 2.
        if (next < text.size() && isDigit(text[next])) {
            at = next;
            number += exponent;
            take(isDigit);
        }
    }
    double value = 0;
    // from_chars ignores the locale, so the decimal point is a dot everywhere.
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

bool operator==(const CFString& a, const CFString& b)
{
    // Null equals only null; comparing the texts alone would make it equal to an empty string.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    return a.Text() == b.Text();
}
