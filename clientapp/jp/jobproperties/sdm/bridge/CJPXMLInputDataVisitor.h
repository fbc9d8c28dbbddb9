#pragma once

#include "CGenericVisitor.h"
#include "SessionElementStore.h"

class CJPXMLInputData;

// Stores a host session or job document read with the toolkit's XML classes into a
// CJPXMLInputData with the same rules as CJPQuarnXMLInputVisitor; its configuration also sets
// the record's "UseConnection" and "GetOutsidePPDSettings" flags. Neither host bridge uses it.
class CJPXMLInputDataVisitor : public CGenericVisitor
{
public:
    explicit CJPXMLInputDataVisitor(CJPXMLInputData& data)
        : m_store(data, /*readsConnectionFlags=*/true)
    {}

protected:
    // Passes over the children of the deepest level the format stores, so a deeply nested
    // document costs no deeper walk.
    bool SaveData(wxXmlNode& node, int depth) override;

private:
    SessionElementStore m_store;
};
