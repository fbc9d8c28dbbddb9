#pragma once

#include "CStdString.h"

#include <memory>

class wxFileInputStream;
class wxStringOutputStream;
class wxXmlDocument;

// Turns an XML file into the text the toolkit saves it as. The objects of the last call stay
// with the instance until the next call or its end.
class CXmlFileToString
{
public:
    CXmlFileToString();
    ~CXmlFileToString();

    // Loads the file as UTF-8 and saves it into `text`. False at the first step that fails,
    // `text` then unchanged.
    bool GetXMLStringFromFile(const CStdStr<wchar_t>& path, CStdStr<wchar_t>& text);

private:
    std::unique_ptr<wxXmlDocument> m_document;
    std::unique_ptr<wxStringOutputStream> m_output;
    std::unique_ptr<wxFileInputStream> m_input;
};
