/*
 * Walks a parsed tag tree, each parent before its children, and hands every tag to the element
 * store. ParsedTag is the adapter between them, answering the store's questions about names,
 * parents and attributes.
 */
#include "CJPQuarnXMLInputVisitor.h"

#include "SessionElement.h"

#include "XMLParser.h"
#include "XMLTag.h"

namespace {

class ParsedTag : public SessionElement
{
public:
    explicit ParsedTag(const XMLTag& tag) : m_tag(tag) {}

    bool IsNamed(std::wstring_view name) const override { return m_tag.Name() == name; }
    bool IsParentNamed(std::wstring_view name) const override
    {
        return m_tag.Parent() != nullptr && m_tag.Parent()->Name() == name;
    }
    bool Attribute(const wchar_t* name, CStdStr<wchar_t>& value) const override
    {
        return m_tag.GetAttributeValue(name, value);
    }

private:
    // Borrowed: the adapter is a temporary that lives for one Save call, and the tag must outlive
    // it.
    const XMLTag& m_tag;
};

} // namespace

bool CJPQuarnXMLInputVisitor::ParseXMLData(const XMLParser* parser)
{
    if (parser == nullptr)
        return false;
    if (parser->GetRoot() != nullptr)
        ReadNodeInfo(*parser->GetRoot(), 0);
    // Also true when the parser has no root; nothing is stored then.
    return true;
}

void CJPQuarnXMLInputVisitor::ReadNodeInfo(const XMLTag& tag, int depth)
{
    SaveXMLNode(tag, depth);
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        ReadNodeInfo(*child, depth + 1);
}

void CJPQuarnXMLInputVisitor::SaveXMLNode(const XMLTag& tag, int depth)
{
    m_store.Save(ParsedTag(tag), depth);
}
