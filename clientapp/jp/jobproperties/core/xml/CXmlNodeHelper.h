#pragma once

#include "XmlPropertyMap.h"

class wxString;
class wxXmlNode;

// Finding, reading and rewriting the properties and child elements of a toolkit XML node. Every
// node argument must not be null.
class CXmlNodeHelper
{
public:
    // Deletes every child of `node`; returns `node`.
    static wxXmlNode* RemoveChildren(wxXmlNode* node);
    // Does nothing: the node keeps its properties (Update removes those a map leaves out).
    static void RemoveProperties(wxXmlNode*) {}

    // The first child element called `name`; else, when `recursive`, the first match in each
    // child element's subtree in turn (a subtree's direct children before its deeper levels).
    static wxXmlNode* Find(wxXmlNode* node, const wxString& name, bool recursive);
    // The first following sibling element called `name`.
    static wxXmlNode* FindNext(wxXmlNode* node, const wxString& name);

    // Adds every entry, in key order, as a property (properties of the same name stay). False
    // for an empty map.
    static bool Insert(wxXmlNode* node, const wxPropertyMap& properties);
    static bool Insert(wxXmlNode* node, const WidePropertyMap& properties);

    // Makes the node's properties those of the map: matching properties take the map's value,
    // the others are deleted, and entries that matched none are added. False for an empty map,
    // which leaves the node unchanged.
    static bool Update(wxXmlNode* node, const wxPropertyMap& properties);
    static bool Update(wxXmlNode* node, const WidePropertyMap& properties);

    // Adds every property of the node to the map; a name already there keeps its value.
    static void Read(wxXmlNode* node, wxPropertyMap& properties);
    static void Read(wxXmlNode* node, WidePropertyMap& properties);

    // Adds, per child node in order, the child's name with the value of its first property (or
    // an empty value); a name already there keeps its value.
    static void GetSubNodesAsProperty(wxXmlNode* node, wxPropertyMap& properties);
    static void GetSubNodesAsProperty(wxXmlNode* node, WidePropertyMap& properties);

    // Appends, per entry in key order, a child element named by the key with the property
    // "value" holding the entry's value (no property for an empty value).
    static void SetPropertyAsSubNode(wxXmlNode* node, const wxPropertyMap& properties);
    static void SetPropertyAsSubNode(wxXmlNode* node, const WidePropertyMap& properties);
};
