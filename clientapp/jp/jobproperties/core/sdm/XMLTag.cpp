#include "XMLTag.h"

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

void XMLTag::AddAttribs(const XMLAttribute* first, const XMLAttribute* last)
{
    m_attributes.insert(m_attributes.end(), first, last);
}

void XMLTag::AddContent(std::wstring_view text)
{
    m_contents.emplace_back(text);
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
