/*
 * Searches the element tree of an XML node and moves names and values between maps and the node's
 * attributes or child elements. The public overloads for the two map types forward to shared
 * templates, in which ToWx and FromWx convert the strings, so a change to a template reaches both.
 * Nodes and attributes are linked lists changed in place, so pointers to removed ones become
 * invalid.
 */
#include "CXmlNodeHelper.h"

#include "WxText.h"

#include <wx/xml/xml.h>

#include <vector>

namespace {

// Returns the reference itself, so a map that already holds wxString is written without a
// conversion.
const wxString& ToWx(const wxString& text)
{
    return text;
}

wxString ToWx(const CStdStr<wchar_t>& text)
{
    return ToWxString(text);
}

// The target type cannot be deduced from the argument, so callers name it, taking it from the
// map's key type.
template <typename Text> Text FromWx(const wxString& text);

template <> wxString FromWx<wxString>(const wxString& text)
{
    return text;
}

template <> CStdStr<wchar_t> FromWx<CStdStr<wchar_t>>(const wxString& text)
{
    return FromWxString(text);
}

bool IsElementNamed(const wxXmlNode* node, const wxString& name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

wxXmlNode* FirstElement(wxXmlNode* node)
{
    while (node != nullptr && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

// Tests `node` itself first. A null start gives null, so the children of an empty node or the
// sibling after the last one can be passed unchecked.
wxXmlNode* FirstNamed(wxXmlNode* node, const wxString& name)
{
    while (node != nullptr && !IsElementNamed(node, name))
        node = node->GetNext();
    return node;
}

template <typename Map> bool InsertAll(wxXmlNode* node, const Map& properties)
{
    if (properties.empty())
        return false;
    for (const auto& [name, value] : properties)
        node->AddAttribute(ToWx(name), ToWx(value));
    return true;
}

template <typename Map> bool UpdateAll(wxXmlNode* node, const Map& properties)
{
    if (properties.empty())
        return false;
    // Starts as a copy of the map and loses each entry that an attribute matches; what remains is
    // added at the end.
    Map unmatched = properties;
    // The last attribute kept, which is the one to relink when a later one is removed. With
    // attributes a, b, c and a map of b and d, removing a moves the head to b, removing c ends the
    // list at b, and d is then added.
    wxXmlAttribute* previous = nullptr;
    wxXmlAttribute* attribute = node->GetAttributes();
    while (attribute != nullptr) {
        wxXmlAttribute* next = attribute->GetNext();
        // Looked up in the full map and not in `unmatched`, so a second attribute of the same name
        // is still found and kept.
        const auto entry = properties.find(FromWx<typename Map::key_type>(attribute->GetName()));
        if (entry != properties.end()) {
            attribute->SetValue(ToWx(entry->second));
            unmatched.erase(entry->first);
            previous = attribute;
        } else {
            if (previous != nullptr)
                previous->SetNext(next);
            else
                node->SetAttributes(next);
            delete attribute;
        }
        attribute = next;
    }
    // The result is ignored, because having nothing left to add still counts as an update.
    InsertAll(node, unmatched);
    return true;
}

template <typename Map> void ReadAll(wxXmlNode* node, Map& properties)
{
    using Text = typename Map::key_type;
    for (wxXmlAttribute* a = node->GetAttributes(); a != nullptr; a = a->GetNext())
        properties.emplace(FromWx<Text>(a->GetName()), FromWx<Text>(a->GetValue()));
}

template <typename Map> void ReadSubNodes(wxXmlNode* node, Map& properties)
{
    using Text = typename Map::key_type;
    for (wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext()) {
        // Children of every node type are read, not only elements; one without attributes, such as
        // a text node, enters with an empty value.
        const wxXmlAttribute* first = child->GetAttributes();
        properties.emplace(FromWx<Text>(child->GetName()),
                           first ? FromWx<Text>(first->GetValue()) : Text());
    }
}

template <typename Map> void WriteSubNodes(wxXmlNode* node, const Map& properties)
{
    for (const auto& [name, value] : properties) {
        // Created without a parent; AddChild then makes `node` its owner.
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, ToWx(name));
        node->AddChild(child); // last, unlike the toolkit's parent constructor
        if (!value.empty())
            child->AddAttribute("value", ToWx(value));
    }
}

} // namespace

wxXmlNode* CXmlNodeHelper::RemoveChildren(wxXmlNode* node)
{
    wxXmlNode* child = node->GetChildren();
    // Detached before the loop, so the node never refers to a deleted child. Each sibling pointer
    // is read before its node is deleted.
    node->SetChildren(nullptr);
    while (child != nullptr) {
        wxXmlNode* next = child->GetNext();
        delete child;
        child = next;
    }
    return node;
}

// Depth-first without recursion, so that a deep document cannot exhaust the stack.
wxXmlNode* CXmlNodeHelper::Find(wxXmlNode* node, const wxString& name, bool recursive)
{
    // All direct children are tested before any subtree is entered, so a match here wins over a
    // deeper one that stands earlier in the document.
    if (wxXmlNode* match = FirstNamed(node->GetChildren(), name))
        return match;
    if (!recursive)
        return nullptr;
    // Per level of the descent, the next child element whose subtree is still to be searched.
    std::vector<wxXmlNode*> pending{FirstElement(node->GetChildren())};
    while (!pending.empty()) {
        wxXmlNode* child = pending.back();
        if (child == nullptr) {
            pending.pop_back();
            continue;
        }
        // Must be stored before the push below, which makes another entry the last one. With
        // siblings A and B, where A has the child A1, pending goes from [A] to [B, A1], and B is
        // reached once A's subtree is exhausted.
        pending.back() = FirstElement(child->GetNext());
        if (wxXmlNode* match = FirstNamed(child->GetChildren(), name))
            return match;
        pending.push_back(FirstElement(child->GetChildren()));
    }
    return nullptr;
}

wxXmlNode* CXmlNodeHelper::FindNext(wxXmlNode* node, const wxString& name)
{
    // Starts behind `node`, so Find without recursion followed by repeated calls walks all
    // children of one name.
    return FirstNamed(node->GetNext(), name);
}

bool CXmlNodeHelper::Insert(wxXmlNode* node, const wxPropertyMap& properties)
{
    return InsertAll(node, properties);
}

bool CXmlNodeHelper::Insert(wxXmlNode* node, const WidePropertyMap& properties)
{
    return InsertAll(node, properties);
}

bool CXmlNodeHelper::Update(wxXmlNode* node, const wxPropertyMap& properties)
{
    return UpdateAll(node, properties);
}

bool CXmlNodeHelper::Update(wxXmlNode* node, const WidePropertyMap& properties)
{
    return UpdateAll(node, properties);
}

void CXmlNodeHelper::Read(wxXmlNode* node, wxPropertyMap& properties)
{
    ReadAll(node, properties);
}

void CXmlNodeHelper::Read(wxXmlNode* node, WidePropertyMap& properties)
{
    ReadAll(node, properties);
}

void CXmlNodeHelper::GetSubNodesAsProperty(wxXmlNode* node, wxPropertyMap& properties)
{
    ReadSubNodes(node, properties);
}

void CXmlNodeHelper::GetSubNodesAsProperty(wxXmlNode* node, WidePropertyMap& properties)
{
    ReadSubNodes(node, properties);
}

void CXmlNodeHelper::SetPropertyAsSubNode(wxXmlNode* node, const wxPropertyMap& properties)
{
    WriteSubNodes(node, properties);
}

void CXmlNodeHelper::SetPropertyAsSubNode(wxXmlNode* node, const WidePropertyMap& properties)
{
    WriteSubNodes(node, properties);
}
