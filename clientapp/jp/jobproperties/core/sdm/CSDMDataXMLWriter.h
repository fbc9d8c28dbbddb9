#pragma once

#include "CStdString.h"

#include <cstdint>

class CSDMData;

// Writes a server-data set as the "SDMData" document, through the toolkit's XML document. The
// writer is bound to one set for one call and does not own it; the caller keeps the set alive
// and unchanged meanwhile (the server-data manager holds g_GetSetSDMMutex for its current set).
class CSDMDataXMLWriter
{
public:
    explicit CSDMDataXMLWriter(const CSDMData* data) : m_data(data) {}

    // Replaces `text` with the document of the sections asked for (SDMDataSection bits; other
    // bits are ignored) and the devices the filter selects (kSDMAllDevices or one index).
    // Returns kSDMDocumentOk, kSDMDocumentNoSet without a set, or kSDMDocumentWriteFailed
    // when the toolkit cannot save the document; on failure `text` is unchanged.
    int WriteXMLChanges(CStdStr<wchar_t>& text, uint32_t sections, int device) const;

private:
    const CSDMData* m_data;
};
