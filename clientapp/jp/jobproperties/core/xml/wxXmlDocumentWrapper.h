#pragma once

#include "XmlPropertyMap.h"

#include "CStdString.h"

#include <wx/string.h>

#include <memory>

class wxXmlDocument;
class wxXmlNode;

// A toolkit XML document bound to a file name: create, load, save, and property maps per
// element. Each operation taking a toolkit string has an overload taking a wide string.
class wxXmlDocumentWrapper
{
public:
    wxXmlDocumentWrapper();
    ~wxXmlDocumentWrapper();

    // Binds a new UTF-8 document whose root is an empty element `rootName`; writes nothing.
    // False when a document is bound.
    bool Create(const wxString& fileName, const wxString& rootName);
    bool Create(const CStdStr<wchar_t>& fileName, const CStdStr<wchar_t>& rootName);

    // Remembers `path` and binds the document loaded from it. False when a document is bound,
    // the file does not exist, or it does not load (then after logging "Cannot load resources
    // from file '%s'.").
    bool Load(const wxString& path);
    bool Load(const CStdStr<wchar_t>& path);

    // Saves the bound document to the remembered file name; false without either.
    bool Save();
    // Remembers `path` and saves the bound document there; false without one.
    bool SaveAs(const wxString& path);
    bool SaveAs(const CStdStr<wchar_t>& path);

    // Deletes and unbinds the document.
    bool Clean();
    bool IsBound() const { return m_document != nullptr; }
    // The bound document, still owned by the wrapper; null when unbound.
    wxXmlDocument* GetDocument() const { return m_document.get(); }

    // Rewrites the properties of the element `elementName` anywhere under the root
    // (CXmlNodeHelper::Update), or adds the element under the root with them
    // (CXmlNodeHelper::Insert). Returns the helper's result.
    bool SetProperties(const wxString& elementName, const wxPropertyMap& properties);
    bool SetProperties(const CStdStr<wchar_t>& elementName, const WidePropertyMap& properties);

    // Adds the properties of the element `elementName` anywhere under the root to the map;
    // false when there is no such element.
    bool GetProperties(const wxString& elementName, wxPropertyMap& properties) const;
    bool GetProperties(const CStdStr<wchar_t>& elementName, WidePropertyMap& properties) const;

    // Removes and deletes the element `elementName` found anywhere under the root; false when
    // there is none.
    bool RemoveNode(const wxString& elementName);
    bool RemoveNode(const CStdStr<wchar_t>& elementName);

private:
    wxXmlNode* FindElement(const wxString& elementName) const;
    template <typename Map> bool SetPropertiesOf(const wxString& elementName, const Map& map);
    template <typename Map> bool GetPropertiesOf(const wxString& elementName, Map& map) const;

    std::unique_ptr<wxXmlDocument> m_document;
    wxString m_fileName;
};
