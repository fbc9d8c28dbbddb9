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

void XMLTag::AddChild(XMLTag* child)
{
    child->m_parent = this;
    if (m_lastChild == nullptr)
        m_child = child;
    else
        m_lastChild->m_sibling = child;
    m_lastChild = child;
}
