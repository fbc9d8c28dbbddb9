#pragma once

#include "CStdString.h"

#include <cstdint>

class CSDMData;

// Writes a server-data set as the "SDMData" document (laid out by XMLTextWriter). The writer is
// bound to one set for one call and does not own it; the caller keeps the set alive and
// unchanged meanwhile (the server-data manager holds g_GetSetSDMMutex for its current set).
class CSDMDataXMLWriter
{
public:
    explicit CSDMDataXMLWriter(const CSDMData* data) : m_data(data) {}

    // Replaces `text` with the document of the sections asked for (SDMDataSection bits; other
    // bits are ignored) and the devices the filter selects (kSDMAllDevices or one index).
    // Returns kSDMDocumentOk, or kSDMDocumentNoSet without a set (`text` is then unchanged).
    // Characters a value holds that XML 1.0 forbids (XMLTextWriter::CanCarry) are left out of it.
    int WriteXMLChanges(CStdStr<wchar_t>& text, uint32_t sections, int device) const;

private:
    const CSDMData* m_data;
};
