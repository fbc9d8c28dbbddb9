#pragma once

#include "XMLAttribute.h"
#include "XMLContent.h"

#include "CStdString.h"

#include <memory_resource>
#include <string_view>
#include <vector>

// One element of a parsed document: its name, attributes and character data in document order,
// and its links to the first child, the next sibling and the parent. Tags are made only by
// XMLParser, live in its arena and end with it; users walk the finished tree read-only.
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
    friend class XMLParser;

    explicit XMLTag(std::pmr::memory_resource* arena) : m_attributes(arena), m_contents(arena) {}

    void AddChild(XMLTag* child);

    std::wstring_view m_name;
    std::pmr::vector<XMLAttribute> m_attributes;
    std::pmr::vector<XMLContent> m_contents;
    XMLTag* m_child = nullptr;
    XMLTag* m_lastChild = nullptr; // so that appending does not walk the sibling chain
    XMLTag* m_sibling = nullptr;
    XMLTag* m_parent = nullptr;
};
