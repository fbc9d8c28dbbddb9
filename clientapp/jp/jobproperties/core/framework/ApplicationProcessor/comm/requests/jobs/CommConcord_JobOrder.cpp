// Reading ("GetJobOrderList") and setting ("ReorderCalderJobs") the order of a server's jobs.
// Ids travel as UTF-8.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcord.h"
#include "comm/requests/jobs/JobOrderRecords.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

// One more than the two step functions given to RunStep below; the mailbox requests keep the same
// relation, with 5 for four functions.
constexpr int32_t TwoStepCount = 3;

// The server's id list, released with concord_free, the runtime's allocator.
class CDataActionConcordJobOrderList : public CDataActionConcord
{
public:
    CDataActionConcordJobOrderList() : CDataActionConcord(false) {}
    ~CDataActionConcordJobOrderList() override
    {
        // The ticket goes before the lists, because the call it belongs to was given the addresses
        // of m_ppszJobIDs and m_nCount.
        ReleaseTicket();
        // A null array is skipped whatever the count says; otherwise each id is a separate
        // allocation and goes before the array that holds it.
        for (int32_t i = 0; m_ppszJobIDs != nullptr && i < m_nCount; ++i)
            concord_free(m_ppszJobIDs[i]);
        concord_free(m_ppszJobIDs);
    }

    char** m_ppszJobIDs = nullptr;
    int32_t m_nCount = 0;
};

// The UTF-8 ids sent and the array of their texts, owned here.
class CDataActionConcordReorderJobs : public CDataActionConcord
{
public:
    explicit CDataActionConcordReorderJobs(std::vector<std::string> ids)
        : CDataActionConcord(false), m_vIds(std::move(ids))
    {
        // The pointers refer into the strings of m_vIds, so that vector must not be changed once
        // the constructor has run.
        for (const std::string& id : m_vIds)
            m_vTexts.push_back(id.c_str());
        m_vTexts.push_back(nullptr); // the array exists also for no ids
    }
    // Releasing in this body, not in the base class, means the texts still exist at that moment:
    // members are destroyed after the body has run.
    ~CDataActionConcordReorderJobs() override { ReleaseTicket(); }

    const char** JobIds() { return m_vTexts.data(); }
    // Counts the ids without the closing null: two ids give an array of three pointers and a count
    // of 2.
    int32_t Count() const { return static_cast<int32_t>(m_vIds.size()); }

private:
    std::vector<std::string> m_vIds;
    std::vector<const char*> m_vTexts;
};

std::vector<std::string> Utf8Ids(const CDataReorderJobs& record)
{
    // The negative check comes before the cast, which would turn -1 into a huge number. With three
    // ids in the record, a count of -1 gives 0, 2 gives the first two and 5 gives 3.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(record.m_nCount, 0)), record.m_vJobIDs.size());
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i)
        ids.push_back(StrFmt::String2string(record.m_vJobIDs[i], /*keepByteOrderMark=*/false));
    return ids;
}

} // namespace

// Starts the read and leaves the outcome in the request's action, where GetJobOrderListFinalize
// picks it up. The early returns leave the step number as it was.
int32_t CComm_Concord::GetJobOrderList(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordJobOrderList>();
    // Taken before the move, which empties the pointer but leaves the object at its address. The
    // request owns the action, so the output addresses passed to the call stay valid after this
    // method returns.
    CDataActionConcordJobOrderList& list = *action;
    request.m_pActionData = std::move(action);
    const auto* record = RecordOf<CDataJobOrderInfo>(request);
    if (record == nullptr)
        return kApNullParameter;
    const int32_t result = JOBM_getJobOrder(session, &list.m_ppszJobIDs, &list.m_nCount,
                                            record->m_nOrderParam, list.Ticket());
    // The step moves on whatever the call returned; the result goes back to the caller separately.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetJobOrderListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* list = ActionOf<CDataActionConcordJobOrderList>(request);
    auto* record = RecordOf<CDataJobOrderInfo>(request);
    if (list != nullptr && record != nullptr) {
        ReleaseConcordTicket(list->m_pTicket, false);
        // Ids are copied for a successful action result only; otherwise the record stays as the
        // caller left it.
        if (list->m_nActionResult == kApOk) {
            for (int32_t i = 0; list->m_ppszJobIDs != nullptr && i < list->m_nCount; ++i) {
                const char* id = list->m_ppszJobIDs[i];
                // A null id becomes an empty string instead of being dropped, so positions still
                // match the server's list.
                record->m_vJobIDs.push_back(id != nullptr ? StrFmt::string2String(id)
                                                          : CStdStr<wchar_t>());
            }
            // The count is overwritten while the ids are appended: a record that already held
            // three ids and receives two ends with five ids and a count of 2.
            record->m_nCount = list->m_nCount;
        }
    }
    return FinalizeStep("CComm_Concord::GetJobOrderListFinalize", request, true);
}

int32_t CComm_Concord::ReorderCalderJobs(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    const auto* record = RecordOf<CDataReorderJobs>(request);
    if (record == nullptr)
        return kApNullParameter;
    // The record is checked before this line because the action is built from it. The action keeps
    // its own converted texts, so the pointers sent do not depend on the record or on this call's
    // locals.
    auto action = std::make_unique<CDataActionConcordReorderJobs>(Utf8Ids(*record));
    CDataActionConcordReorderJobs& order = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = JOBM_setJobOrder(session, order.JobIds(), order.Count(),
                                            record->m_nOrderParam, order.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Setting an order brings no data back, so nothing is copied into the record here.
int32_t CComm_Concord::ReorderCalderJobsFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::ReorderCalderJobsFinalize", request, true);
}

int32_t CComm_Concord::GetJobOrderListTransaction(CUserRequest& request)
{
    // The order matters: the finalizing step reads the action that the issuing step stored in the
    // request.
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::GetJobOrderList, &CComm_Concord::GetJobOrderListFinalize});
}

int32_t CComm_Concord::ReorderCalderJobsTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::ReorderCalderJobs, &CComm_Concord::ReorderCalderJobsFinalize});
}

} // namespace quarn_ap_internal_framework
