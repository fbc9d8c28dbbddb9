#pragma once

#include "SessionElementStore.h"

class CJPXMLInputData;
class XMLParser;
class XMLTag;

// Stores a host session or job document parsed by the module's own parser into a
// CJPXMLInputData, element by element with the format's rules (SessionElementStore). Text
// content is passed over; the walk descends into every element.
class CJPQuarnXMLInputVisitor
{
public:
    explicit CJPQuarnXMLInputVisitor(CJPXMLInputData& data)
        : m_store(data, /*readsConnectionFlags=*/false)
    {}

    // Walks the parser's tree from its root at depth 0, storing whatever part the parser built;
    // false for a null parser.
    bool ParseXMLData(const XMLParser* parser);
    // Stores `tag`, then walks its children at depth + 1.
    void ReadNodeInfo(const XMLTag& tag, int depth);
    void SaveXMLNode(const XMLTag& tag, int depth);

private:
    SessionElementStore m_store;
};
