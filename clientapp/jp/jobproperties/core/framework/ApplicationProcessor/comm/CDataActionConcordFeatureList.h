#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The action data of the feature-list and installed-options steps: the parallel name and value
// lists and their count. Lists no step took are released with the action data.
class CDataActionConcordFeatureList : public CDataActionConcord
{
public:
    explicit CDataActionConcordFeatureList(bool blocking) : CDataActionConcord(blocking) {}
    ~CDataActionConcordFeatureList() override
    {
        ReleaseTicket();
        ReleaseLists();
    }
    void ReleaseLists()
    {
        freeStringList(m_ppNames, m_nCount);
        freeStringList(m_ppValues, m_nCount);
        m_ppNames = m_ppValues = nullptr;
        m_nCount = 0;
    }

    char** m_ppNames = nullptr;
    char** m_ppValues = nullptr;
    int32_t m_nCount = 0;
};

} // namespace quarn_ap_internal_framework
