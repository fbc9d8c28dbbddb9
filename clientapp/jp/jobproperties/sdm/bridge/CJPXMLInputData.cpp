#include "CJPXMLInputData.h"

void CJPXMLInputData::AddCurrentJobProp(const KeyValue& pair)
{
    if (m_pCurrentJob != nullptr)
        m_pCurrentJob->m_vecProperties.push_back(pair);
}

void CJPXMLInputData::AddJob(std::unique_ptr<stJPjobInfo> job)
{
    m_pCurrentJob = job.get();
    m_vecJobs.push_back(std::move(job));
}
