#pragma once

class wxXmlNode;

// Walks a document of the toolkit's XML classes element by element with its depth (the root at
// depth 0). A derived reader stores each element in SaveData and says whether the walk passes
// over that element's children. Text, comments and other non-element nodes are not visited.
class CGenericVisitor
{
public:
    // Stores the root and walks its children from depth 1; false, nothing stored, for a null root
    // or one that is no element (a document the toolkit could not read has no root).
    virtual bool HandleConfig(wxXmlNode* root);
    virtual ~CGenericVisitor() = default;

    // Stores `node`, then walks its child elements at depth + 1 unless SaveData answered true.
    void ReadNodeInfo(wxXmlNode& node, int depth);

protected:
    // Stores one element; true when its children are to be passed over.
    virtual bool SaveData(wxXmlNode& node, int depth) = 0;
};
