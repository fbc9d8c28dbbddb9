#include "XMLTag.h"

#include <algorithm>

bool XMLTag::GetAttributeValue(std::wstring_view name, CStdStr<wchar_t>& value) const
{
    for (const XMLAttribute& attribute : m_attributes) {
        if (attribute.HasName(name)) {
            value.assign(attribute.Value());
            return true;
        }
    }
    return false;
}

void XMLTag::Name(std::wstring_view name)
{
    m_name = Copy(name);
}

void XMLTag::AddAttrib(std::wstring_view name, std::wstring_view value)
{
    m_attributes.emplace_back(Copy(name), Copy(value));
}

void XMLTag::AddContent(std::wstring_view text)
{
    m_contents.emplace_back(Copy(text));
}

void XMLTag::AddChild(XMLTag* child)
{
    child->m_parent = this;
    if (m_child == nullptr)
        m_child = child;
    else
        m_child->AddSibling(child);
}

// Chains only grow at their end, so the last tag known is still in this chain: the walk from it
// is empty when every append goes through this tag, as the parser's do through a first child.
void XMLTag::AddSibling(XMLTag* sibling)
{
    XMLTag* last = m_lastSibling != nullptr ? m_lastSibling : this;
    while (last->m_sibling != nullptr)
        last = last->m_sibling;
    last->m_sibling = sibling;
    m_lastSibling = sibling;
}

// A NUL-terminated copy of `text` in the arena the tag lives in.
std::wstring_view XMLTag::Copy(std::wstring_view text)
{
    std::pmr::memory_resource* arena = m_attributes.get_allocator().resource();
    auto* copy = static_cast<wchar_t*>(
        arena->allocate((text.size() + 1) * sizeof(wchar_t), alignof(wchar_t)));
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = L'\0';
    return {copy, text.size()};
}
