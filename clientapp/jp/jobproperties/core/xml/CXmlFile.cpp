/*
 * Holds one XML document, parsed from a file or from text in memory, and passes a named element of
 * it to a visitor. Both loaders parse into a local document and bind it only on success, so a
 * failed load leaves the object empty and another may be tried.
 */
#include "CXmlFile.h"

#include "CXmlFileVisitor.h"
#include "CXmlNodeHelper.h"
#include "WxText.h"
#include "XmlResults.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>

namespace {

// The text's bytes: its characters' low bytes when it says it holds UTF-8 bytes, else its UTF-8
// encoding.
std::string BytesOf(const CStdStr<wchar_t>& text)
{
    if (text.substr(0, 50).find(L"utf-8") == std::wstring::npos)
        return ToWxString(text).utf8_string();
    // Such a text carries one byte per character: U+00C3 U+00A9 becomes the bytes C3 A9, a single
    // character in UTF-8. Encoding it again would give four bytes.
    std::string bytes(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i] & 0xFF);
    return bytes;
}

} // namespace

CXmlFile::CXmlFile() = default;
CXmlFile::~CXmlFile() = default;

int CXmlFile::Load(const CStdStr<wchar_t>& path)
{
    if (m_document)
        return kXmlOk;
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(ToWxString(path), kXmlEncoding)) {
        wxLogError(_("Cannot load resources from file '%s'."), ToWxString(path));
        return kXmlParseError;
    }
    m_document = std::move(document);
    return kXmlOk;
}

int CXmlFile::LoadFromBuffer(const CStdStr<wchar_t>& text)
{
    if (m_document)
        return kXmlBufferNotLoaded;
    const std::string bytes = BytesOf(text);
    // The stream reads from `bytes` without copying, so the string must outlive the parse.
    wxMemoryInputStream input(bytes.data(), bytes.size());
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(input, kXmlEncoding))
        return kXmlBufferNotLoaded;
    m_document = std::move(document);
    return kXmlOk;
}

wxXmlNode* CXmlFile::FindConfig(wxXmlNode* node, const wxString& name, bool recursive)
{
    // Find looks only below the node, so the node itself is tested here.
    if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name)
        return node;
    return CXmlNodeHelper::Find(node, name, recursive);
}

void CXmlFile::ReadConfig(const CStdStr<wchar_t>& name, CXmlFileVisitor* visitor) const
{
    wxXmlNode* root = m_document ? m_document->GetRoot() : nullptr;
    // The visitor is called exactly once, found or not; the element still belongs to the document.
    visitor->Visit(root ? FindConfig(root, ToWxString(name), /*recursive=*/true) : nullptr);
}
