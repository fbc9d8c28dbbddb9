#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QnControlInfo;
class XMLParser;
class XMLTag;

// The model's own small XML files: the line builders they are written with and the walker that
// reads a parsed file back. Two roots are known: "UIConfig" (the UI settings, read into a list of
// pairs) and "Presets" (job templates, read into the model's current template store).
//
// A pair is written as <key>value</key> (UI settings) or <Key Control="key">"value"</Key>
// (presets). Values, attribute keys and titles are escaped ('&', '<' and '"' as entity references)
// and the reader decodes them, so each reads back as it was written; a text without those
// characters is written unchanged. Element names are written as they are: a UI setting whose key
// is no element name (IsElementName) is written in the attribute form instead.
class XMLInfo
{
public:
    explicit XMLInfo(QnControlInfo* owner);
    virtual ~XMLInfo();

    // Walks the parsed tree's top-level elements; always 0.
    int32_t Populate(const XMLParser& parser, std::vector<KeyValue>& pairs);
    // One child of a top-level element; kModelResultFailed for a root the walker does not know.
    int32_t HandleXMLTypeInfo(std::wstring_view rootName, const XMLTag& element,
                              std::vector<KeyValue>& pairs);
    int32_t HanldeUIConfigInfo(const XMLTag& settings, std::vector<KeyValue>& pairs);
    // Appends one pair per child that has content: the key from its "Control" attribute, else its
    // element name; the value from its first content. Always 0.
    int32_t HandleSettingsInfo(const XMLTag& settings, std::vector<KeyValue>& pairs);
    // Creates one template from a preset element; kModelResultFailed, nothing created, without a
    // "Title" or with a child other than "Settings" and "MixedMediaSettings" (any letter case).
    int32_t HandleJobTemplateInfo(const XMLTag& preset);
    // The value of the first attribute called exactly `name`; false, `value` unchanged, for none.
    static bool GetAttribute(const XMLTag* element, std::wstring_view name,
                             CStdStr<wchar_t>& value);

    // The first line of every file: the XML declaration and a line feed.
    static CStdStr<wchar_t> GetPrologString();
    // `count` horizontal tabs.
    static CStdStr<wchar_t> GetTabString(int32_t count);
    // Tabs, "<", "/" for a closing line, the name, ">" and a line feed.
    static CStdStr<wchar_t> GetHeaderString(const std::wstring& name, int32_t tabs, bool closing);
    // Tabs, <key>value</key> and a line feed: the key is the element's name.
    static CStdStr<wchar_t> GetPairString(int32_t tabs, const KeyValue& pair);
    // Tabs, <Key Control="key">"value"</Key> and a line feed.
    static CStdStr<wchar_t> GetPairNameString(int32_t tabs, const KeyValue& pair);
    // Whether the key may stand as an element's name, for any XML reader in any locale: an ASCII
    // letter, '_' or ':' followed by ASCII letters, digits, '.', '-', '_' and ':'.
    static bool IsElementName(const std::wstring& key);
    // The text with '&', '<' and '"' written as entity references.
    static CStdStr<wchar_t> EscapeText(const std::wstring& text);

private:
    QnControlInfo* m_pOwner; // not owned: the model whose template store receives the presets
};
