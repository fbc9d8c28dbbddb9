#pragma once

#include "CStdString.h"

#include <memory>

class CXmlFileVisitor;
class wxString;
class wxXmlDocument;
class wxXmlNode;

// One XML document loaded from a file or a text through the toolkit, searched by element name.
// The first successful load binds the document for the object's lifetime.
class CXmlFile
{
public:
    CXmlFile();
    ~CXmlFile();

    // Loads the file as UTF-8. Returns kXmlOk (also, without reading, when a document is loaded
    // already) or kXmlParseError, after logging "Cannot load resources from file '%s'.".
    int Load(const CStdStr<wchar_t>& path);

    // Loads a document from a text. A text that names "utf-8" (lower case) within its first 50
    // characters holds UTF-8 bytes one per character; any other is encoded as UTF-8. Returns
    // kXmlOk, or kXmlBufferNotLoaded when a document is loaded already or the text is no
    // document.
    int LoadFromBuffer(const CStdStr<wchar_t>& text);

    // `node` itself when it is an element called `name`, else its first child element called
    // so, else (when `recursive`) the first match in each child element's subtree in turn.
    static wxXmlNode* FindConfig(wxXmlNode* node, const wxString& name, bool recursive);

    // Hands the visitor the element called `name` anywhere in the document (FindConfig from the
    // root), or null when there is none or nothing is loaded.
    void ReadConfig(const CStdStr<wchar_t>& name, CXmlFileVisitor* visitor) const;

private:
    std::unique_ptr<wxXmlDocument> m_document;
};
