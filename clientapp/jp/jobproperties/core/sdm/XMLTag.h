#pragma once

#include "XMLAttribute.h"
#include "XMLContent.h"

#include "CStdString.h"

#include <memory_resource>
#include <string_view>
#include <vector>

// One element of a parsed document: its name, attributes and character data in document order,
// and its links to the first child, the next sibling and the parent. Tags are made and filled
// only by XMLTreeBuilder for XMLParser; they and every text they hold live in the parser's arena
// and end with it. Users walk the finished tree read-only.
class XMLTag
{
public:
    // Empty until the start tag's name has been read.
    std::wstring_view Name() const { return m_name; }
    const std::pmr::vector<XMLAttribute>& Attributes() const { return m_attributes; }
    const std::pmr::vector<XMLContent>& Contents() const { return m_contents; }

    XMLTag* Child() const { return m_child; }
    XMLTag* Sibling() const { return m_sibling; }
    XMLTag* Parent() const { return m_parent; }

    // The value of the first attribute called exactly `name`; false, with `value` untouched,
    // when there is none.
    bool GetAttributeValue(std::wstring_view name, CStdStr<wchar_t>& value) const;

private:
    friend class XMLTreeBuilder;

    explicit XMLTag(std::pmr::memory_resource* arena) : m_attributes(arena), m_contents(arena) {}

    // The builders keep the texts they are given, which live in the arena already.
    void Name(std::wstring_view name) { m_name = name; }
    // Appends the attributes in [first, last), into an array of their exact size when the tag
    // has none yet.
    void AddAttribs(const XMLAttribute* first, const XMLAttribute* last);
    void AddContent(std::wstring_view text);
    // Makes `child` the first child, or the last sibling of the first child.
    void AddChild(XMLTag* child);
    // Appends `sibling` at the end of this tag's sibling chain.
    void AddSibling(XMLTag* sibling);

    std::wstring_view m_name;
    std::pmr::vector<XMLAttribute> m_attributes;
    std::pmr::vector<XMLContent> m_contents;
    XMLTag* m_child = nullptr;
    XMLTag* m_sibling = nullptr;
    // The last tag known in this tag's sibling chain, so that appending does not walk the chain
    // from here each time; null until the first append.
    XMLTag* m_lastSibling = nullptr;
    XMLTag* m_parent = nullptr;
};
