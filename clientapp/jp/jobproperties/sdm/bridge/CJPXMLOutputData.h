#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

// One job's record of the changed-settings document: its id, its settings in the order added and
// the locked keys in the order added. Filled and read by CJPXMLWriter on one thread.
class CJPXMLOutputData
{
public:
    explicit CJPXMLOutputData(const CStdStr<wchar_t>& jobId) : m_jobId(jobId) {}

    CStdStr<wchar_t> m_jobId; // may be empty: the record that only carries locked keys
    std::vector<KeyValue> m_keyValues;
    std::vector<CStdStr<wchar_t>> m_lockedKeys;
};
