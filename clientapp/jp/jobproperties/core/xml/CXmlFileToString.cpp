/*
 * Parses an XML file and serializes the document into a string, so the result is the toolkit's
 * rendering and not the file's own bytes. The caller's text is assigned only after opening,
 * parsing and saving have all succeeded.
 */
#include "CXmlFileToString.h"

#include "WxText.h"
#include "XmlResults.h"

#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

CXmlFileToString::CXmlFileToString() = default;
CXmlFileToString::~CXmlFileToString() = default;

bool CXmlFileToString::GetXMLStringFromFile(const CStdStr<wchar_t>& path, CStdStr<wchar_t>& text)
{
    m_document = std::make_unique<wxXmlDocument>();
    m_output = std::make_unique<wxStringOutputStream>();
    m_input = std::make_unique<wxFileInputStream>(ToWxString(path));
    if (!m_input->IsOk() || !m_document->Load(*m_input, kXmlEncoding) ||
        !m_document->Save(*m_output))
        return false;
    text = FromWxString(m_output->GetString());
    return true;
}
