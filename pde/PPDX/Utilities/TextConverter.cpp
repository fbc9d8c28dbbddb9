/*
 * Converts PPD strings between encodings, in place in a C buffer or into a CFString, and CFStrings
 * back to C strings. The source encoding comes from the PPD's declared encoding or from the
 * caller; Create opens the converter for the current pair and sets the valid flag, without which
 * Convert leaves its buffer alone. Both Convert and ConvertToCFString first replace hex substrings
 * by their bytes. They share the source encoding, which Convert may switch to MacRoman for all
 * later calls, while ConvertToCFString keeps a separate converter to wide characters.
 */
#include "TextConverter.h"

#include "CString.h"
#include "IconvConverter.h"
#include "MacStatus.h"
#include "PPDX.h"
#include "PPDXResultCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace {

// The languages whose PPD strings are trusted to be in their declared encoding when converted
// in place.
constexpr const char* HexLanguageExceptions[] = {
    "Japanese",   "ChineseTrad", "ChineseSimp", "Chinese", "Korean",    "Czech",
    "Russian",    "Bulg",        "Estonian",    "Greek",   "Hungarian", "Latvian",
    "Lithuanian", "Polish",      "Romanian",    "Slovak",  "Slovenian"};

// Ties an encoding name as a PPD declares it to its encoding; names are compared exactly, case
// included.
struct NamedEncoding
{
    const char* name;
    TextEncoding encoding;
};

constexpr NamedEncoding LanguageEncodings[] = {
    {"ISOLatin1", TextEncodings::IsoLatin1},  {"ISOLatin2", TextEncodings::IsoLatin2},
    {"ISOLatin5", TextEncodings::IsoLatin5},  {"JIS83-RKSJ", TextEncodings::ShiftJis},
    {"MacStandard", TextEncodings::MacRoman}, {"WindowsANSI", TextEncodings::WindowsLatin1}};

constexpr char TranslationError[] = "Translation Error";

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The character must have passed IsHexDigit; anything else gives a meaningless value.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c - 'a' + 10;
}

bool IsHexSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Writes the bytes of the well-formed hex substring at `open` ('<', pairs of hex digits with
// white space anywhere between, '>') at `out` and moves `out` past them; returns the position
// after the '>', or null, with `out` where it was, when the substring is not well-formed.
const char* DecodeHexSubstring(const char* open, char*& out)
{
    // Bytes go out through a local pointer. If the substring turns out malformed, the caller
    // copies the text literally over whatever was written.
    char* written = out;
    int high = -1; // the first digit of a pair
    for (const char* at = open + 1; *at != '\0'; ++at) {
        if (IsHexSpace(*at))
            continue;
        if (*at == '>') {
            // Refuses a substring without digits and one with an odd count, such as <4> or <414>;
            // these stay in the text as they stand.
            if (written == out || high >= 0)
                return nullptr;
            out = written;
            return at + 1;
        }
        if (!IsHexDigit(*at))
            return nullptr;
        // For <41> the first digit sets high to 4 and the second writes (4 << 4) | 1, which is
        // 0x41.
        if (high < 0) {
            high = HexValue(*at);
        } else {
            *written++ = static_cast<char>((high << 4) | HexValue(*at));
            high = -1;
        }
    }
    // The text ended before a closing bracket.
    return nullptr;
}

bool HasHighBitByte(const char* text, std::size_t length)
{
    return std::any_of(text, text + length, [](char c) { return (c & 0x80) != 0; });
}

// The largest length up to `length` that does not end inside a UTF-8 character.
std::size_t Utf8CharacterBoundary(const std::string& text, std::size_t length)
{
    if (length >= text.size())
        return length;
    // The byte looked at is the first one to be dropped. If it is a continuation byte (10xxxxxx),
    // the cut falls inside a character: cutting C3 A9 at 1 finds A9 and steps back to 0.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

CFString WideResult(const std::string& wide)
{
    // Sized in whole wide characters, so a trailing partial one is dropped. The bytes are copied
    // because a string's buffer need not be aligned for wchar_t.
    std::wstring text(wide.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), wide.data(), text.size() * sizeof(wchar_t));
    return CFString(std::move(text));
}

} // namespace

TextConverter::TextConverter(const PPDX& ppd)
{
    MakeFromPPD(ppd, TextEncodings::System);
}

TextConverter::TextConverter(const PPDX& ppd, TextEncoding output)
{
    MakeFromPPD(ppd, output);
}

TextConverter::TextConverter(TextEncoding source, TextEncoding output)
    : m_sourceEncoding(source), m_outputEncoding(output)
{
    if (source != TextEncodings::Unknown && output != TextEncodings::Unknown)
        Create();
}

TextConverter::~TextConverter() = default;

void TextConverter::MakeFromPPD(const PPDX& ppd, TextEncoding output)
{
    m_sourceEncoding = LanguageStringToEncoding(ppd.LanguageEncoding());
    // Leaves the object without a converter, with its output encoding and language not taken over.
    if (m_sourceEncoding == TextEncodings::Unknown)
        return;
    const char* language = ppd.LanguageVersion();
    // Convert looks this up among the exceptions; a null language becomes an empty name, which is
    // not one of them.
    m_languageVersion = language ? language : "";
    m_outputEncoding = output;
    if (m_outputEncoding != TextEncodings::Unknown)
        Create();
}

void TextConverter::Initialize()
{
    m_sourceEncoding = TextEncodings::Unknown;
    m_outputEncoding = TextEncodings::Unknown;
    m_converter.reset();
    m_lastStatus = 0;
    m_valid = false;
    m_toUnicode.reset();
    m_toUnicodeEncoding = TextEncodings::Unknown;
    m_languageVersion.clear();
}

bool TextConverter::Create()
{
    // The old converter goes first, so that a failure below leaves the object invalid and not
    // converting with the previous pair.
    m_converter.reset();
    m_valid = false;
    const char* from = TextEncodings::IconvName(m_sourceEncoding);
    const char* to = TextEncodings::IconvName(m_outputEncoding);
    if (from == nullptr || to == nullptr)
        return false;
    // The target comes before the source, as in iconv_open.
    auto converter = std::make_unique<IconvConverter>(to, from);
    if (!converter->IsOpen())
        return false;
    m_converter = std::move(converter);
    m_valid = true;
    return true;
}

TextEncoding TextConverter::LanguageStringToEncoding(const char* name)
{
    if (name == nullptr)
        return TextEncodings::Unknown;
    for (const NamedEncoding& entry : LanguageEncodings) {
        if (std::strcmp(name, entry.name) == 0)
            return entry.encoding;
    }
    if (std::strcmp(name, "UTF-8") == 0) {
        const TextEncoding encoding = TextEncodings::Utf8;
        std::printf("CFStringGetMostCompatibleMacStringEncoding theEncoding = %x (%d)\n", encoding,
                    static_cast<int>(encoding));
        return encoding;
    }
    return TextEncodings::Unknown;
}

bool TextConverter::IsException(const char* language)
{
    if (language == nullptr)
        return false;
    return std::any_of(std::begin(HexLanguageExceptions), std::end(HexLanguageExceptions),
                       [language](const char* name) { return std::strcmp(name, language) == 0; });
}

// The output needs room for the text and its NUL and no more, since a well-formed substring takes
// at least four characters, as <41> does, for one byte. The count returned includes the NUL:
// "a<4142>b" gives "aABb" and 5.
std::size_t TextConverter::DehexBufferFill(const char* text, char* output)
{
    char* out = output;
    for (const char* at = text; *at != '\0';) {
        // A bracket that opens no well-formed substring is copied like any character, and the scan
        // goes on right behind it.
        const char* after = *at == '<' ? DecodeHexSubstring(at, out) : nullptr;
        if (after != nullptr)
            at = after;
        else
            *out++ = *at++;
    }
    *out++ = '\0';
    return static_cast<std::size_t>(out - output);
}

// The size argument is not used, so the text must end in a NUL.
CFString TextConverter::ConvertToCFString(const char* text, std::size_t)
{
    if (text == nullptr)
        return CFString(std::wstring());
    // Most names hold no hex substring: they are converted as they stand, without a copy.
    std::string_view decoded(text);
    std::string dehexed;
    if (decoded.find('<') != std::string_view::npos) {
        try {
            dehexed.resize(decoded.size() + 1);
        } catch (const std::bad_alloc&) {
            return CFString(L"Out Of Memory");
        }
        DehexBufferFill(text, dehexed.data());
        // Cuts at the first NUL, which may come from a decoded <00> as well as from the
        // terminator.
        dehexed.resize(std::strlen(dehexed.c_str()));
        decoded = dehexed;
    }

    switch (m_sourceEncoding) {
    case TextEncodings::MacRoman:
    case TextEncodings::IsoLatin1:
    case TextEncodings::WindowsLatin1:
        return CFString::FromBytes(decoded, m_sourceEncoding);
    case TextEncodings::IsoLatin2:
    case TextEncodings::IsoLatin5:
    case TextEncodings::ShiftJis: {
        // The converter is kept between calls and made anew when the source encoding has changed
        // since.
        if (!m_toUnicode || m_toUnicodeEncoding != m_sourceEncoding) {
            m_toUnicode = std::make_unique<IconvConverter>(
                "WCHAR_T", TextEncodings::IconvName(m_sourceEncoding));
            m_toUnicodeEncoding = m_sourceEncoding;
        }
        // U+FFFD, the Unicode replacement character, passed as the raw bytes of one wchar_t
        // because the converter's output is wide characters.
        const wchar_t replacement = 0xFFFD;
        const IconvConverter::Substitution substitution{
            1, std::string_view(reinterpret_cast<const char*>(&replacement), sizeof replacement)};
        std::string wide;
        if (!m_toUnicode->Convert(decoded, wide, &substitution))
            return CFString(std::wstring());
        return WideResult(wide);
    }
    // An unknown source encoding ends up here too, so such text is read as UTF-8.
    default:
        return CFString::FromUtf8(decoded);
    }
}

int32_t TextConverter::Convert(char* buffer, std::size_t size)
{
    if (!m_valid || !m_converter)
        return m_lastStatus;
    if (buffer == nullptr)
        return m_lastStatus = MacStatus::ParamErr;
    m_lastStatus = MacStatus::NoErr;
    const std::size_t length = strnlen(buffer, size);
    // For a language outside the exceptions, bytes above 0x7F are taken as MacRoman whatever the
    // PPD declares. The test sees the text before hex decoding, so <8E> alone does not trigger it.
    // The switch stays in force for later calls.
    if (!IsException(m_languageVersion.c_str()) && HasHighBitByte(buffer, length) &&
        m_sourceEncoding != TextEncodings::MacRoman) {
        m_sourceEncoding = TextEncodings::MacRoman;
        if (!Create())
            return m_lastStatus;
    }
    try {
        // Also catches a size of 0, so size - 1 below cannot wrap around.
        if (length == 0)
            return m_lastStatus = TextConversionNoInput;
        const std::string text(buffer, length);
        std::string decoded(length + 1, '\0');
        DehexBufferFill(text.c_str(), decoded.data());
        decoded.resize(std::strlen(decoded.c_str()));
        if (m_outputEncoding == TextEncodings::ShiftJis)
            decoded.resize(decoded.size() & ~std::size_t(1));
        std::string converted;
        converted.reserve(length * 3);
        m_lastStatus = ConvertText(decoded, converted);
        // On failure the buffer keeps its original text.
        if (m_lastStatus == MacStatus::NoErr) {
            // The result may be longer than the input and is cut to fit: with a size of 10, a
            // result of 12 bytes keeps at most 9 and the NUL.
            std::size_t kept = std::min(converted.size(), size - 1);
            if (m_outputEncoding == TextEncodings::Utf8)
                kept = Utf8CharacterBoundary(converted, kept);
            std::memcpy(buffer, converted.data(), kept);
            buffer[kept] = '\0';
        }
    } catch (const std::bad_alloc&) {
        m_lastStatus = MacStatus::MemFullErr;
    }
    return m_lastStatus;
}

int32_t TextConverter::ConvertText(const std::string& input, std::string& output)
{
    // Text can be empty after decoding, as <00> is; that counts as converted and leaves the buffer
    // an empty string.
    if (input.empty())
        return MacStatus::NoErr;
    return m_converter->Convert(input, output) ? MacStatus::NoErr : MacStatus::TextUnmappableErr;
}

bool TextConverter::CFStringToCstring(const CFString& string, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return false;
    const std::optional<std::string> bytes = string.ToBytes(TextEncodings::System);
    // Strictly less, to leave room for the NUL. A string that does not fit is not cut; the error
    // text takes its place.
    if (bytes && bytes->size() < size) {
        std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
        return true;
    }
    // The error text itself is cut to the buffer: with a size of 5 it becomes "Tran".
    const std::size_t kept = std::min(sizeof TranslationError - 1, size - 1);
    std::memcpy(buffer, TranslationError, kept);
    buffer[kept] = '\0';
    return false;
}

std::unique_ptr<CString> CFStringToCString(const CFString& string)
{
    // Room for four bytes per character and the NUL. The result of the conversion is not checked,
    // so on failure the returned string holds the error text.
    std::string buffer(string.Length() * 4 + 1, '\0');
    TextConverter::CFStringToCstring(string, buffer.data(), buffer.size());
    return std::make_unique<CString>(buffer.c_str());
}
