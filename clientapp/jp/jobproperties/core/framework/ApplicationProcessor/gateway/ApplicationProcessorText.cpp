// Text for the server, the encoding set and this machine's name.
#include "gateway/CApplicationProcessor.h"

#include "LocalText.h"
#include "StrFmt.h"

#include <unistd.h>

#include <string_view>

namespace quarn_ap_internal_framework {

namespace {

// Six characters in a text that stand for the UTF-8 byte-order mark.
constexpr std::string_view ByteOrderMarkText = "EFBBBF";
constexpr std::wstring_view ByteOrderMarkWideText = L"EFBBBF";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::size_t HostNameBytes = 256;

void ReplaceFirstMarker(std::string& bytes)
{
    const std::size_t marker = bytes.find(ByteOrderMarkText);
    if (marker != std::string::npos)
        bytes.replace(marker, ByteOrderMarkText.size(), ByteOrderMark);
}

// The text in the current locale's encoding, up to its first NUL byte. The result is as long as
// the encoding needs; a character the encoding lacks becomes '?'.
std::string ToLocalText(std::wstring_view text, const StrFmt::Utf8Scan& scan)
{
    // Only the character NUL becomes a zero byte.
    if (scan.hasNul)
        return WideToLocal(text.substr(0, text.find(L'\0')));
    return WideToLocal(text, scan);
}

// ConvertKeyValues' key: the local text with the first marker in its bytes turned into the
// byte-order mark. Under UTF-8 the bytes spell 'E' only where the key holds it; other encodings
// may spell it with a later byte of a character, so their bytes are always searched.
std::string ToKeyText(std::wstring_view key)
{
    const StrFmt::Utf8Scan scan = StrFmt::ScanString2string(key, ByteOrderMarkWideText[0]);
    std::string bytes = ToLocalText(key, scan);
    if (scan.hasProbe || !IsUtf8Locale())
        ReplaceFirstMarker(bytes);
    return bytes;
}

// The module's UTF-8 of the text with the marker at `marker` (a character index) turned into
// the byte-order mark, sized from the text's scan.
std::string ToMarkedUtf8(std::wstring_view text, std::size_t marker, const StrFmt::Utf8Scan& scan)
{
    std::string bytes;
    bytes.reserve(scan.bytes - ByteOrderMarkText.size() + ByteOrderMark.size());
    StrFmt::AppendString2string(text.substr(0, marker), bytes);
    bytes += ByteOrderMark;
    StrFmt::AppendString2string(text.substr(marker + ByteOrderMarkWideText.size()), bytes);
    return bytes;
}

// ConvertString's result: one scan of the text and one encoding.
std::string ToServerText(std::wstring_view text)
{
    const StrFmt::Utf8Scan scan = StrFmt::ScanString2string(text, ByteOrderMarkWideText[0]);
    const std::size_t marker =
        scan.hasProbe ? text.find(ByteOrderMarkWideText) : std::wstring_view::npos;
    if (marker == std::wstring_view::npos)
        return ToLocalText(text, scan);
    if (!scan.hasNegative)
        return ToMarkedUtf8(text, marker, scan);
    // The encoder drops a value's top bit, so a negative value can encode as a letter of an
    // earlier marker in the bytes, which is the one replaced.
    std::string bytes = StrFmt::String2string(text, /*keepByteOrderMark=*/false);
    ReplaceFirstMarker(bytes);
    return bytes;
}

} // namespace

int32_t CApplicationProcessor::ConvertString(const CStdStr<wchar_t>& /*dataSource*/,
                                             const CStdStr<wchar_t>& /*encoding*/,
                                             const CStdStr<wchar_t>& text,
                                             std::string& result) const
{
    result = ToServerText(text);
    return 0;
}

int32_t CApplicationProcessor::ConvertKeyValues(const CStdStr<wchar_t>& /*dataSource*/,
                                                const CStdStr<wchar_t>& /*encoding*/,
                                                const std::vector<KeyValue>& pairs,
                                                std::vector<std::string>& keys,
                                                std::vector<std::string>& values) const
{
    keys.reserve(keys.size() + pairs.size());
    values.reserve(values.size() + pairs.size());
    for (const KeyValue& pair : pairs) {
        // Both are made before either is added, so the lists stay pairs when one throws.
        std::string key = ToKeyText(pair.key);
        std::string value = ToServerText(pair.value);
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    return 0;
}

CStdStr<wchar_t> CApplicationProcessor::GetApplicationEncoding() const
{
    return m_stSettings.m_strEncoding;
}

bool CApplicationProcessor::IsSupportedEncoding(const std::string& name) const
{
    return m_setEncodings.count(name) != 0;
}

void CApplicationProcessor::ReadMachineName()
{
    char buffer[HostNameBytes] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return;
    const std::string_view bytes(buffer);
    if (!IsLocalText(bytes))
        return;
    m_strMachineName = LocalToWide(bytes);
}

} // namespace quarn_ap_internal_framework
