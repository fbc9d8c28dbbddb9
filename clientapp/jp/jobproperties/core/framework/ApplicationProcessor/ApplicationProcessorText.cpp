// Text for the server, the encoding set and this machine's name.
#include "CApplicationProcessor.h"

#include "LocalText.h"
#include "StrFmt.h"

#include <unistd.h>

#include <string_view>

namespace quarn_ap_internal_framework {

namespace {

// Six characters in a text that stand for the UTF-8 byte-order mark.
constexpr std::string_view ByteOrderMarkText = "EFBBBF";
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
std::string ToLocalText(std::wstring_view text)
{
    // Only the character NUL becomes a zero byte.
    return WideToLocal(text.substr(0, text.find(L'\0')));
}

} // namespace

int32_t CApplicationProcessor::ConvertString(const CStdStr<wchar_t>& /*dataSource*/,
                                             const CStdStr<wchar_t>& /*encoding*/,
                                             const CStdStr<wchar_t>& text,
                                             std::string& result) const
{
    if (text.find(L"EFBBBF") == std::wstring::npos) {
        result = ToLocalText(text);
        return 0;
    }
    result = StrFmt::String2string(text, /*keepByteOrderMark=*/false);
    ReplaceFirstMarker(result);
    return 0;
}

int32_t CApplicationProcessor::ConvertKeyValues(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& encoding,
                                                const std::vector<KeyValue>& pairs,
                                                std::vector<std::string>& keys,
                                                std::vector<std::string>& values) const
{
    keys.reserve(keys.size() + pairs.size());
    values.reserve(values.size() + pairs.size());
    for (const KeyValue& pair : pairs) {
        std::string key = ToLocalText(pair.key);
        ReplaceFirstMarker(key);
        std::string value;
        ConvertString(dataSource, encoding, pair.value, value);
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
