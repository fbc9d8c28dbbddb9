/*
 * Keeps at most one XML document in memory together with the file name it is saved under. Create
 * and Load bind a document only while none is bound, so Clean has to come before the wrapper is
 * used again. The property and node calls look an element up by name from the root, and their
 * changes stay in memory until Save or SaveAs writes them. The wide-string overloads convert their
 * text and forward to the toolkit-string ones.
 */
#include "wxXmlDocumentWrapper.h"

#include "CXmlNodeHelper.h"
#include "WxText.h"
#include "XmlResults.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

wxXmlDocumentWrapper::wxXmlDocumentWrapper() = default;
wxXmlDocumentWrapper::~wxXmlDocumentWrapper() = default;

bool wxXmlDocumentWrapper::Create(const wxString& fileName, const wxString& rootName)
{
    if (m_document)
        return false;
    m_document = std::make_unique<wxXmlDocument>();
    m_document->SetFileEncoding(kXmlEncoding);
    // The document takes ownership of the root node, so nothing here deletes it.
    m_document->SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, rootName));
    m_fileName = fileName;
    return true;
}

bool wxXmlDocumentWrapper::Create(const CStdStr<wchar_t>& fileName,
                                  const CStdStr<wchar_t>& rootName)
{
    return Create(ToWxString(fileName), ToWxString(rootName));
}

bool wxXmlDocumentWrapper::Load(const wxString& path)
{
    if (m_document)
        return false;
    // The name is kept even if the load then fails, so a name can be present without a document;
    // Save tests for both.
    m_fileName = path;
    if (!wxFileExists(path))
        return false;
    // Loading into a local leaves m_document null on failure, so Load or Create can be tried again
    // without Clean.
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(path, kXmlEncoding)) {
        wxLogError(_("Cannot load resources from file '%s'."), path);
        return false;
    }
    m_document = std::move(document);
    return true;
}

bool wxXmlDocumentWrapper::Load(const CStdStr<wchar_t>& path)
{
    return Load(ToWxString(path));
}

bool wxXmlDocumentWrapper::Save()
{
    return m_document && !m_fileName.empty() && m_document->Save(m_fileName);
}

bool wxXmlDocumentWrapper::SaveAs(const wxString& path)
{
    if (!m_document)
        return false;
    // The name changes before the write, so after a failed write a later Save also goes to the new
    // path.
    m_fileName = path;
    return m_document->Save(m_fileName);
}

bool wxXmlDocumentWrapper::SaveAs(const CStdStr<wchar_t>& path)
{
    return SaveAs(ToWxString(path));
}

bool wxXmlDocumentWrapper::Clean()
{
    // The file name stays, but Save returns false until a document is bound again.
    m_document.reset();
    return true;
}

wxXmlNode* wxXmlDocumentWrapper::FindElement(const wxString& elementName) const
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    return root ? CXmlNodeHelper::Find(root, elementName, /*recursive=*/true) : nullptr;
}

template <typename Map>
bool wxXmlDocumentWrapper::SetPropertiesOf(const wxString& elementName, const Map& map)
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    if (root == nullptr)
        return false;
    if (wxXmlNode* element = CXmlNodeHelper::Find(root, elementName, /*recursive=*/true))
        return CXmlNodeHelper::Update(element, map);
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, elementName);
    // From here the root owns the element, which stays in the tree even if Insert returns false.
    root->AddChild(element);
    return CXmlNodeHelper::Insert(element, map);
}

template <typename Map>
bool wxXmlDocumentWrapper::GetPropertiesOf(const wxString& elementName, Map& map) const
{
    wxXmlNode* element = FindElement(elementName);
    if (element == nullptr)
        return false;
    // The result says only that the element was found: one without properties still gives true.
    CXmlNodeHelper::Read(element, map);
    return true;
}

bool wxXmlDocumentWrapper::SetProperties(const wxString& elementName,
                                         const wxPropertyMap& properties)
{
    return SetPropertiesOf(elementName, properties);
}

bool wxXmlDocumentWrapper::SetProperties(const CStdStr<wchar_t>& elementName,
                                         const WidePropertyMap& properties)
{
    return SetPropertiesOf(ToWxString(elementName), properties);
}

bool wxXmlDocumentWrapper::GetProperties(const wxString& elementName,
                                         wxPropertyMap& properties) const
{
    return GetPropertiesOf(elementName, properties);
}

bool wxXmlDocumentWrapper::GetProperties(const CStdStr<wchar_t>& elementName,
                                         WidePropertyMap& properties) const
{
    return GetPropertiesOf(ToWxString(elementName), properties);
}

// The toolkit only detaches the node; it is deleted here so that nothing is lost track of.
bool wxXmlDocumentWrapper::RemoveNode(const wxString& elementName)
{
    wxXmlNode* element = FindElement(elementName);
    if (element == nullptr)
        return false;
    const bool removed = element->GetParent()->RemoveChild(element);
    if (removed)
        delete element;
    return removed;
}

bool wxXmlDocumentWrapper::RemoveNode(const CStdStr<wchar_t>& elementName)
{
    return RemoveNode(ToWxString(elementName));
}
