/*
 * Decides whether a view shows a job by testing the job's status bit against the set of bits its
 * view type stands for.
 */
#include "jobs/CJobFilter.h"

#include "jobs/CDataViewInfo.h"
#include "jobs/CJobInfo.h"
#include "jobs/JobModelTexts.h"

namespace quarn_ap_internal_framework {

namespace {

struct ViewStates
{
    const wchar_t* viewType;
    uint32_t visibleStates;
};

constexpr ViewStates ViewTypes[] = {
    {L"ViewTypeWaitPrintJobs", kJobStatusWaitingToPrint | kJobStatusPrintingSuspended},
    {L"ViewTypeWaitProcessJobs", kJobStatusWaitingToRip},
    {L"ViewTypeHeldJobs", kJobStatusSpooling | kJobStatusDoneSpooling | kJobStatusDoneRipping},
    {L"ViewTypeArchivedJobs", kJobStatusArchived},
    {L"ViewTypeLooseleafJobs", kJobStatusLooseleafMaster},
    {L"ViewTypePrintedJobs", kJobStatusDonePrinting},
};

} // namespace

bool CJobFilter::IsVisible(const CJobInfo* job) const
{
    if (m_pViewInfo == nullptr || job == nullptr)
        return false;
    for (const ViewStates& row : ViewTypes) {
        // The held jobs' set is 1 | 2 | 16 = 19: a job done ripping (16) is shown, one still
        // ripping (8) is not. Status 0 fails every set.
        if (m_pViewInfo->m_strViewType == row.viewType)
            return (job->GetJobStatus() & row.visibleStates) != 0;
    }
    return true;
}

} // namespace quarn_ap_internal_framework
