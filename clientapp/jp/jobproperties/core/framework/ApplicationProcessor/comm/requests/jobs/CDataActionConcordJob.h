#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataTransJobs;

// Action data of a job action: the data source's JOBM session, the action code and the job
// ids' texts, which stay the payload's, so the payload must outlive the action data.
class CDataActionConcordJob : public CDataActionConcord
{
public:
    CDataActionConcordJob(ConcordSessionHandle* session, const CDataTransJobs& jobs);
    ~CDataActionConcordJob() override;

    ConcordSessionHandle* m_pJOBMSession; // not owned
    int32_t m_eAction;
    int32_t m_nJobCount = 0;
    std::vector<const char*> m_vJobIDs; // null-terminated, so it exists also for no jobs
};

} // namespace quarn_ap_internal_framework
