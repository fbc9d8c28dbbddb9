#include "output/QuarnWatermark.h"

#include "CFString.h"
#include "IconvConverter.h"
#include "support/Utf8Text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int TextFieldsBefore = 13;
constexpr char JapaneseLanguage[] = "Japanese";
constexpr std::size_t MaxFontBytes = 63;
constexpr unsigned char Latin9Euro = 0xA4;
constexpr char ResourceEuro = '\x80';

// The leading decimal integer of a field, as atoi reads it; 0 when there is none, clamped to
// the 32-bit range.
int32_t FieldNumber(const std::string& field)
{
    const long long value = std::strtoll(field.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The text in the encoding, one '?' for each character it cannot hold.
std::string Encode(const std::string& utf8, const char* encoding)
{
    const std::wstring wide = CFString::FromUtf8(utf8).Text();
    IconvConverter converter(encoding, "WCHAR_T");
    const IconvConverter::Substitution question{sizeof(wchar_t), "?"};
    std::string bytes;
    if (!converter.IsOpen() ||
        !converter.Convert(std::string_view(reinterpret_cast<const char*>(wide.data()),
                                            wide.size() * sizeof(wchar_t)),
                           bytes, &question))
        return std::string(wide.size(), '?');
    return bytes;
}

std::string Hexadecimal(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += digits[value >> 4];
        hex += digits[value & 0x0F];
    }
    return hex;
}

} // namespace

QuarnWatermark::QuarnWatermark(const std::string& definition)
    : m_definition(CutUtf8(definition, MaxDefinitionBytes))
{
    std::size_t at = 0;
    for (int field = 1; field <= TextFieldsBefore && at < m_definition.size(); ++field) {
        at = m_definition.find_first_not_of(',', at);
        if (at == std::string::npos)
            break;
        const std::size_t end = std::min(m_definition.find(',', at), m_definition.size());
        const std::string value = m_definition.substr(at, end - at);
        switch (field) {
        case 1:
            m_xOffset = FieldNumber(value);
            break;
        case 2:
            m_yOffset = FieldNumber(value);
            break;
        case 3:
            m_red = FieldNumber(value);
            break;
        case 4:
            m_green = FieldNumber(value);
            break;
        case 5:
            m_blue = FieldNumber(value);
            break;
        case 7:
            m_firstPageOnly = value == "1";
            break;
        case 9:
            m_angle = FieldNumber(value);
            break;
        case 12:
            m_fontSize = FieldNumber(value);
            break;
        case 13:
            m_font = value;
            if (end < m_definition.size())
                m_text = CutUtf8(m_definition.substr(end + 1), MaxTextBytes);
            break;
        default:
            break;
        }
        at = end;
    }
}

const std::string& QuarnWatermark::GetWMTextInHex(const char* language)
{
    if (!m_hexText.empty())
        return m_hexText;
    std::string bytes;
    if (language != nullptr && std::strcmp(language, JapaneseLanguage) == 0) {
        bytes = Encode(m_text, "CP932");
    } else {
        bytes = Encode(m_text, "ISO-8859-15");
        for (char& byte : bytes)
            if (static_cast<unsigned char>(byte) == Latin9Euro)
                byte = ResourceEuro;
    }
    m_hexText = Hexadecimal(bytes);
    return m_hexText;
}

bool QuarnWatermark::HasPostScriptFontName() const
{
    return !m_font.empty() && m_font.size() <= MaxFontBytes &&
           m_font.find_first_of(" \t\r\n\f\v()<>[]{}/%") == std::string::npos &&
           m_font.find('\0') == std::string::npos;
}
