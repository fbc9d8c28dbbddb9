/*
 * Writes setting pairs as lines of XML and turns a parsed tree back into pairs or job templates.
 * Reading goes from Populate through the root's name to HandleSettingsInfo, which both kinds of
 * file share; for presets the collected pairs are then passed to the owner, which must outlive
 * this object. The writing functions are stateless and return one piece of text each, so the
 * caller puts prolog, headers and pairs in order.
 */
#include "XMLInfo.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "StrUtl.h"
#include "XMLParser.h"
#include "XMLTag.h"

#include <algorithm>

XMLInfo::XMLInfo(QnControlInfo* owner) : m_pOwner(owner) {}

XMLInfo::~XMLInfo() = default;

int32_t XMLInfo::Populate(const XMLParser& parser, std::vector<KeyValue>& pairs)
{
    for (const XMLTag* top = parser.GetRoot(); top != nullptr; top = top->Sibling()) {
        for (const XMLTag* child = top->Child(); child != nullptr; child = child->Sibling())
            (void)HandleXMLTypeInfo(top->Name(), *child, pairs);
    }
    return kModelResultOk;
}

int32_t XMLInfo::HandleXMLTypeInfo(std::wstring_view rootName, const XMLTag& element,
                                   std::vector<KeyValue>& pairs)
{
    if (rootName == L"Presets")
        return HandleJobTemplateInfo(element);
    if (rootName == L"UIConfig")
        return HanldeUIConfigInfo(element, pairs);
    return kModelResultFailed;
}

int32_t XMLInfo::HanldeUIConfigInfo(const XMLTag& settings, std::vector<KeyValue>& pairs)
{
    return HandleSettingsInfo(settings, pairs);
}

int32_t XMLInfo::HandleSettingsInfo(const XMLTag& settings, std::vector<KeyValue>& pairs)
{
    for (const XMLTag* child = settings.Child(); child != nullptr; child = child->Sibling()) {
        // An element without content gives no pair, and front() below needs at least one entry.
        if (child->Contents().empty())
            continue;
        CStdStr<wchar_t> key;
        // The attribute comes first because in that form the element is merely called "Key" and
        // the real key stands in "Control".
        if (!GetAttribute(child, L"Control", key))
            key = std::wstring(child->Name());
        const CStdStr<wchar_t> text(std::wstring(child->Contents().front().Value()));
        pairs.emplace_back(key, StrUtl::ConvertFromXML(text));
    }
    return kModelResultOk;
}

int32_t XMLInfo::HandleJobTemplateInfo(const XMLTag& preset)
{
    CStdStr<wchar_t> title;
    if (!GetAttribute(&preset, L"Title", title))
        return kModelResultFailed;
    std::vector<KeyValue> settings;
    std::vector<KeyValue> mixedMedia;
    for (const XMLTag* child = preset.Child(); child != nullptr; child = child->Sibling()) {
        const CStdStr<wchar_t> name(std::wstring(child->Name()));
        if (name.CompareNoCase(L"Settings") == 0)
            (void)HandleSettingsInfo(*child, settings);
        else if (name.CompareNoCase(L"MixedMediaSettings") == 0)
            (void)HandleSettingsInfo(*child, mixedMedia);
        else
            return kModelResultFailed;
    }
    // Reached only after every child was accepted, so a refused preset leaves no partly filled
    // template behind.
    return m_pOwner->CreateJobTemplateFromSettings(title, settings, mixedMedia, TemplatePreset);
}

bool XMLInfo::GetAttribute(const XMLTag* element, std::wstring_view name, CStdStr<wchar_t>& value)
{
    return element != nullptr && element->GetAttributeValue(name, value);
}

CStdStr<wchar_t> XMLInfo::GetPrologString()
{
    return L"<?xml version=\"1.0\" standalone=\"no\" ?>\n";
}

CStdStr<wchar_t> XMLInfo::GetTabString(int32_t count)
{
    // A negative count is taken as 0; cast directly, it would ask for an enormous string.
    return CStdStr<wchar_t>(std::wstring(static_cast<std::size_t>(count > 0 ? count : 0), L'\t'));
}

CStdStr<wchar_t> XMLInfo::GetHeaderString(const std::wstring& name, int32_t tabs, bool closing)
{
    return GetTabString(tabs) + (closing ? L"</" : L"<") + name + L">\n";
}

CStdStr<wchar_t> XMLInfo::GetPairString(int32_t tabs, const KeyValue& pair)
{
    // Only the value is escaped, so the key must already satisfy IsElementName.
    return GetTabString(tabs) + L"<" + pair.key + L">" + EscapeText(pair.value) + L"</" + pair.key +
           L">\n";
}

CStdStr<wchar_t> XMLInfo::GetPairNameString(int32_t tabs, const KeyValue& pair)
{
    // The quotation marks around the value are literal, while those inside it become entity
    // references: key A with value B gives <Key Control="A">"B"</Key>.
    return GetTabString(tabs) + L"<Key Control=\"" + EscapeText(pair.key) + L"\">\"" +
           EscapeText(pair.value) + L"\"</Key>\n";
}

bool XMLInfo::IsElementName(const std::wstring& key)
{
    const auto isLetter = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':';
    };
    const auto isNameChar = [&isLetter](wchar_t c) {
        return isLetter(c) || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
    };
    // The test for an empty key must stay first, as front() and begin() + 1 need a character.
    // "Tray2" passes and "2Tray" does not.
    return !key.empty() && isLetter(key.front()) &&
           std::all_of(key.begin() + 1, key.end(), isNameChar);
}

CStdStr<wchar_t> XMLInfo::EscapeText(const std::wstring& text)
{
    CStdStr<wchar_t> escaped;
    escaped.reserve(text.size());
    // One pass over the source text, so the '&' of an inserted reference is not escaped again:
    // "a<b" gives "a&lt;b", and a literal "&lt;" gives "&amp;lt;".
    for (wchar_t c : text) {
        switch (c) {
        case L'&':
            escaped += L"&amp;";
            break;
        case L'<':
            escaped += L"&lt;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
