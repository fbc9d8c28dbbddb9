/*
 * Presents a toolkit XML node as a SessionElement, so that SessionElementStore can apply its
 * storing rules to it, and tells the walk when to stop descending.
 */
#include "CJPXMLInputDataVisitor.h"

#include "SessionElement.h"

#include <wx/xml/xml.h>

namespace {

class ToolkitElement : public SessionElement
{
public:
    explicit ToolkitElement(const wxXmlNode& node) : m_node(node) {}

    bool IsNamed(std::wstring_view name) const override
    {
        return std::wstring_view(m_node.GetName().wc_str()) == name;
    }
    bool IsParentNamed(std::wstring_view name) const override
    {
        const wxXmlNode* parent = m_node.GetParent();
        // The parent can be the document node instead of an element, so its type is checked before
        // its name.
        return parent != nullptr && parent->GetType() == wxXML_ELEMENT_NODE &&
               std::wstring_view(parent->GetName().wc_str()) == name;
    }
    bool Attribute(const wchar_t* name, CStdStr<wchar_t>& value) const override
    {
        wxString text;
        // A missing attribute leaves `value` untouched, which keeps the field's initial value.
        if (!m_node.GetAttribute(name, &text))
            return false;
        value = text.ToStdWstring();
        return true;
    }

private:
    const wxXmlNode& m_node;
};

} // namespace

bool CJPXMLInputDataVisitor::SaveData(wxXmlNode& node, int depth)
{
    m_store.Save(ToolkitElement(node), depth);
    return depth >= SessionElementStore::DeepestStoredDepth;
}
