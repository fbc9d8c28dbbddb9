/*
 * Turns a job payload into the arguments of a job action, borrowing the id texts instead of
 * copying them.
 */
#include "comm/requests/jobs/CDataActionConcordJob.h"

#include "processing/CDataTransaction.h"

namespace quarn_ap_internal_framework {

CDataActionConcordJob::CDataActionConcordJob(ConcordSessionHandle* session,
                                             const CDataTransJobs& jobs)
    : CDataActionConcord(false), m_pJOBMSession(session), m_eAction(jobs.m_eAction)
{
    for (const std::string& id : jobs.m_vJobIDs)
        m_vJobIDs.push_back(id.c_str());
    // Taken before the terminator is added: two ids give a count of 2 and three entries.
    m_nJobCount = static_cast<int32_t>(m_vJobIDs.size());
    m_vJobIDs.push_back(nullptr);
}

CDataActionConcordJob::~CDataActionConcordJob()
{
    ReleaseTicket();
}

} // namespace quarn_ap_internal_framework
