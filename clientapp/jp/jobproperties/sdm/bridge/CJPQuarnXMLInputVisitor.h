#pragma once

class CJPXMLInputData;
class XMLParser;
class XMLTag;

// Stores a parsed host session or job document into a CJPXMLInputData: each element by its
// depth, its name and its parent's name (root "JPData", "JPJobData" or "JPServerData";
// "Configuration" or "JobConfiguration" at depth 1; "JobProperties" at depth 2 with their
// "KeyValue" settings at depth 3; "KeyValue" locked keys under "ListOfLockedVPkeys"). Other
// elements and attributes, and text content, are passed over; the walk still descends into them.
class CJPQuarnXMLInputVisitor
{
public:
    explicit CJPQuarnXMLInputVisitor(CJPXMLInputData& data) : m_data(data) {}

    // Walks the parser's tree from its root at depth 0, storing whatever part the parser built;
    // false for a null parser.
    bool ParseXMLData(const XMLParser* parser);
    // Stores `tag`, then walks its children at depth + 1.
    void ReadNodeInfo(const XMLTag& tag, int depth);
    void SaveXMLNode(const XMLTag& tag, int depth);

private:
    void SaveRoot(const XMLTag& tag);
    void SaveConfiguration(const XMLTag& tag);
    void SaveJob(const XMLTag& tag);
    void SaveLockedKey(const XMLTag& tag);
    void SaveJobSetting(const XMLTag& tag);

    CJPXMLInputData& m_data; // not owned
};
