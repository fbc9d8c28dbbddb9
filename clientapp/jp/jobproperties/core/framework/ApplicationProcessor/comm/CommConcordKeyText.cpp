// Server keys and texts as wide strings, and the mixed-media key families.
#include "comm/CComm_Concord.h"

#include "Charset.h"
#include "LocalText.h"
#include "jobs/MixedMediaKeys.h"
#include "StrFmt.h"

#include <cstring>
#include <cwctype>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

// Turns the server's byte strings into wide strings and sorts keys into the mixed-media families
// by their names. ConvertConcordKeyToUnicode first spells out each UTF-8 byte order mark as plain
// letters, then picks one of two conversions, of which ConvertcharToString depends on the encoding
// passed in. The key tests work on the wide result and keep no state.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t ByteOrderMarkBytes = 3;
constexpr char ByteOrderMarkText[] = "EFBBBF";

bool StartsWith(const CStdStr<wchar_t>& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so it needs no length test.
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

} // namespace

void CComm_Concord::ConvertConcordKeyToUnicode(const char* text, CStdStr<wchar_t>& out,
                                               const CStdStr<wchar_t>& encoding)
{
    out.clear();
    if (text == nullptr)
        return;
    const std::size_t length = std::strlen(text);
    std::string buffer;
    // Twice the length is enough, since a mark of three bytes grows to six characters.
    buffer.reserve(length + length);
    bool marked = false;
    for (std::size_t at = 0; at < length;) {
        if (length - at >= ByteOrderMarkBytes &&
            std::memcmp(text + at, ByteOrderMark, ByteOrderMarkBytes) == 0) {
            buffer += ByteOrderMarkText;
            at += ByteOrderMarkBytes;
            marked = true;
            continue;
        }
        buffer += text[at++];
    }
    // One mark anywhere switches the whole text to string2String, and the encoding is then
    // ignored.
    out = marked ? StrFmt::string2String(buffer) : ConvertcharToString(buffer.c_str(), encoding);
}

CStdStr<wchar_t> CComm_Concord::ConvertcharToString(const char* text,
                                                    const CStdStr<wchar_t>& encoding)
{
    const std::string_view bytes(text != nullptr ? text : "");
    if (encoding == L"ISO8859_1") {
        // ISO-8859-1 has one character per byte, so the byte count is room enough; the resize then
        // trims to what was decoded.
        std::wstring wide(bytes.size(), L'\0');
        wide.resize(DecodeCharset("ISO-8859-1", bytes, wide.data(), wide.size()));
        return CStdStr<wchar_t>(std::move(wide));
    }
    // Bytes that fail the local-text test give an empty string, not a partial one.
    if (!IsLocalText(bytes))
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(LocalToWide(bytes));
}

bool CComm_Concord::IsMMTabTextKey(const CStdStr<wchar_t>& key)
{
    constexpr wchar_t Suffix[] = L"_text";
    constexpr std::size_t SuffixLength = 5;
    // The length test keeps the subtraction below from wrapping around. The suffix is compared
    // without regard to case, so "MM_A1_TEXT" matches, but "MM_A" must be in capitals.
    if (key.empty() || key.Find(L"MM_A") == CStdStr<wchar_t>::npos || key.size() < 6)
        return false;
    const std::size_t start = key.size() - SuffixLength;
    for (std::size_t i = 0; i < SuffixLength; ++i)
        if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(key[start + i]))) != Suffix[i])
            return false;
    return true;
}

bool IsMixedMediaKey(const CStdStr<wchar_t>& key)
{
    return StartsWith(key, L"RangeNum") || StartsWith(key, L"RangeProp") ||
           StartsWith(key, L"MM_A") || key == L"ChaptersOn" || key == L"SubsetFinishing" ||
           key == L"Chapters" || key == L"QnMMInUse";
}

} // namespace quarn_ap_internal_framework
