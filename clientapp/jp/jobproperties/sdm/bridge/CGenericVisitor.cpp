/*
 * Walks an XML tree depth first in document order: HandleConfig checks the root, then ReadNodeInfo
 * offers each element to SaveData before descending to its children.
 */
#include "CGenericVisitor.h"

#include <wx/xml/xml.h>

bool CGenericVisitor::HandleConfig(wxXmlNode* root)
{
    if (root == nullptr || root->GetType() != wxXML_ELEMENT_NODE)
        return false;
    ReadNodeInfo(*root, 0);
    return true;
}

void CGenericVisitor::ReadNodeInfo(wxXmlNode& node, int depth)
{
    if (SaveData(node, depth))
        return;
    for (wxXmlNode* child = node.GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            ReadNodeInfo(*child, depth + 1);
    }
}
