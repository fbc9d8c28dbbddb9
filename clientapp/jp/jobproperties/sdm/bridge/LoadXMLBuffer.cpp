#include "JPWHelpers.h"

#include "CJPQuarnXMLInputVisitor.h"
#include "CJPXMLInputData.h"

#include "gateway/ApResultCodes.h"
#include "SDMDocumentResults.h"
#include "StrFmt.h"
#include "XMLParser.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Where the declaration of a host's document names its encoding.
constexpr std::size_t WidenedMarkerReach = 50;

// Whether the host handed UTF-8 bytes widened one per character: "utf-8" within the declaration,
// and no character that a byte cannot be (a text with one is real wide text).
bool HoldsWidenedUtf8(std::wstring_view text)
{
    const std::size_t marker = text.find(L"utf-8");
    if (marker == std::wstring_view::npos || marker >= WidenedMarkerReach)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](wchar_t c) { return static_cast<unsigned long>(c) < 0x100; });
}

// The text to parse: widened UTF-8 decoded, anything else (bytes that are not UTF-8 included)
// as it came.
CStdStr<wchar_t> DocumentText(const CStdStr<wchar_t>& text)
{
    if (!HoldsWidenedUtf8(text))
        return text;
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](wchar_t c) { return static_cast<char>(c); });
    CStdStr<wchar_t> decoded = StrFmt::string2String(bytes);
    return decoded.empty() ? text : decoded;
}

} // namespace

int32_t LoadXMLBuffer(const wchar_t* text, CJPXMLInputData** place, bool /*unused*/)
{
    using quarn_ap_internal_framework::kApNullParameter;
    if (text == nullptr || place == nullptr)
        return kApNullParameter;
    const CStdStr<wchar_t> copy(text);
    delete *place;
    *place = new CJPXMLInputData;
    if (copy.empty())
        return kApNullParameter;

    XMLParser parser;
    const int parsed =
        parser.Translate(DocumentText(copy).c_str(), /*decodeAttributeEntities=*/true);
    CJPQuarnXMLInputVisitor(**place).ParseXMLData(&parser);
    return parsed == kXMLParseOk && (*place)->IsValid() ? 0 : kSDMDocumentParseError;
}
