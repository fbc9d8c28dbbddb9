// "GetDataConsumables" (the values of one attribute key of a device, with their flags) and the
// deletion of every job of one status.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcord.h"
#include "comm/requests/jobs/ConsumablesRecords.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include <concord/ConcordAttributes.h>

#include <array>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

// One more than the two handlers that each transaction below passes to RunStep.
constexpr int32_t TwoStepCount = 3;

// The flags a value's flag is kept for.
bool IsKeptFlag(int32_t flag)
{
    // Only these single values pass; 0 and a combination such as 3 are dropped.
    return flag == 1 || flag == 2 || flag == 4;
}

// The status text sent for one status bit; null for any other value (none, several bits, the
// two bits without text), which an empty "status" entry would let reach every job.
const wchar_t* StatusText(uint16_t status)
{
    struct Row
    {
        uint16_t status;
        const wchar_t* text;
    };
    static constexpr Row Rows[] = {
        {1, L"spooling"},
        {2, L"done spooling"},
        {4, L"waiting to rip"},
        {8, L"ripping"},
        {16, L"done ripping"},
        {32, L"waiting to print"},
        {64, L"printing"},
        {128, L"printing suspended"},
        {256, L"done printing"},
        {512, L"scanning"},
        {1024, L"done scanning"},
        {2048, L"archived"},
        {4096, L"looseleaf master"},
    };
    // The match is on the whole value, not on bits: 64 gives "printing", while 65 finds no row and
    // ends as null.
    for (const Row& row : Rows)
        if (row.status == status)
            return row.text;
    return nullptr;
}

// The server's value list and flags, released by the collecting step or with the action data.
class CDataActionConsumables : public CDataActionConcord
{
public:
    // The key is held here, not borrowed, because the call receives a pointer to its text and may
    // outlast the function that issues it.
    CDataActionConsumables(int32_t device, std::string key)
        : CDataActionConcord(false), m_nDevice(device), m_sKey(std::move(key))
    {}
    ~CDataActionConsumables() override
    {
        // The call has to end before the lists go, since it writes its results into the fields
        // released next.
        ReleaseTicket();
        ReleaseLists();
    }

    void ReleaseLists()
    {
        concord_free(m_pnFlags);
        m_pnFlags = nullptr;
        // The count is needed to free the values, so it is reset only afterwards. With everything
        // back at null and 0, a second release from the destructor finds nothing to free.
        if (m_ppszValues != nullptr)
            freeStringList(m_ppszValues, m_nCount);
        m_ppszValues = nullptr;
        m_nCount = 0;
    }

    int32_t m_nDevice;
    std::string m_sKey; // UTF-8
    char** m_ppszValues = nullptr;
    int32_t* m_pnFlags = nullptr;
    int32_t m_nCount = 0;
};

// A one-entry attribute list "status" = the status text, type 0.
class CDataActionDeleteJobs : public CDataActionConcord
{
public:
    CDataActionDeleteJobs() : CDataActionConcord(false)
    {
        // The list points at this object's own arrays, so the object must stay at one address; it
        // is created on the heap and only its pointer is moved.
        m_attributes.names = m_names.data();
        m_attributes.values = m_values.data();
        m_attributes.flags = m_flags.data();
        m_attributes.subAttributes = m_subAttributes.data();
        m_attributes.count = 1;
    }
    ~CDataActionDeleteJobs() override { ReleaseTicket(); }

    void SetStatusText(std::string text)
    {
        m_sStatusText = std::move(text);
        // Assigning the text can change its buffer, so the pointer is taken again here. Until this
        // runs the value is null.
        m_values[0] = m_sStatusText.data();
    }
    const ConcordAttributes* Attributes() const { return &m_attributes; }

private:
    // Must be declared before `m_names`, whose initializer takes this string's address; members
    // are initialized in order of declaration.
    std::string m_sStatusName = "status";
    std::string m_sStatusText;
    std::array<char*, 1> m_names{{m_sStatusName.data()}};
    std::array<char*, 1> m_values{};
    std::array<uint8_t, 1> m_flags{};
    std::array<ConcordAttributes*, 1> m_subAttributes{};
    ConcordAttributes m_attributes{};
};

} // namespace

// Issues the lookup and returns at once. The key and the output fields live in the action data,
// which the request owns before the call starts, so they stay valid until the finalizing step
// collects them.
int32_t CComm_Concord::GetDataConsumables(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    const auto* record = RecordOf<CDataConsumables>(request);
    if (record == nullptr)
        return kApNullParameter;
    auto action = std::make_unique<CDataActionConsumables>(
        record->m_nDevice, StrFmt::String2string(record->m_sKey, /*keepByteOrderMark=*/false));
    CDataActionConsumables& info = *action;
    request.m_pActionData = std::move(action);
    const int32_t result =
        ATTR_getAttributeValues(session, info.m_nDevice, info.m_sKey.c_str(), &info.m_ppszValues,
                                &info.m_pnFlags, &info.m_nCount, info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetDataConsumablesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConsumables>(request);
    auto* record = RecordOf<CDataConsumables>(request);
    // Values are collected only when both the action data and the record exist; otherwise the
    // function goes straight to FinalizeStep.
    if (info != nullptr && record != nullptr) {
        // The ticket is released before the lists are read and freed.
        ReleaseConcordTicket(info->m_pTicket, false);
        for (int32_t i = 0; info->m_ppszValues != nullptr && i < info->m_nCount; ++i) {
            const char* value = info->m_ppszValues[i];
            // A null value is stored as an empty text, so the record gains one entry per value
            // returned.
            record->m_vValues.push_back(value != nullptr ? CStdStr<wchar_t>(value)
                                                         : CStdStr<wchar_t>());
            const int32_t flag = info->m_pnFlags != nullptr ? info->m_pnFlags[i] : 0;
            // Flags are appended only when kept, so they need not line up with the values: the
            // flags 1, 0, 4 give three values but two flags, 1 and 4.
            if (IsKeptFlag(flag))
                record->m_vFlags.push_back(flag);
        }
        // The record has its own texts now, so the server's lists can go before the step is
        // finalized.
        info->ReleaseLists();
    }
    return FinalizeStep("CComm_Concord::GetDataConsumablesFinalize", request, false);
}

// Deletes by filter, not by id: the server receives one "status" entry and chooses the jobs. Every
// check therefore comes before the call, and a refused request deletes nothing.
int32_t CComm_Concord::DeleteJobsWithStatus(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionDeleteJobs>();
    CDataActionDeleteJobs& info = *action;
    request.m_pActionData = std::move(action);
    const auto* record = RecordOf<CDataDeleteJobs>(request);
    if (record == nullptr)
        return kApNullParameter;
    const wchar_t* text = StatusText(record->m_nStatus);
    // Stops any status without a text of its own; a combination such as 1 | 2 = 3 is refused here
    // and not split into two deletions.
    if (text == nullptr)
        return kApNotImplemented;
    // Must precede the call, as it fills the only value in the list that Attributes() returns.
    info.SetStatusText(StrFmt::String2string(text, /*keepByteOrderMark=*/false));
    const int32_t result =
        JOBM_deleteJobsWithSelectedAttributes(session, info.Attributes(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::DeleteJobsWithStatusFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::DeleteJobsWithStatusFinalize", request, true);
}

int32_t CComm_Concord::GetDataConsumablesTransaction(CUserRequest& request)
{
    // When the issuing step runs, GetDataConsumables replaces this state with the one for an
    // issued call.
    request.m_nState = kRequestStateInTransaction;
    return RunStep(
        request, TwoStepCount,
        {&CComm_Concord::GetDataConsumables, &CComm_Concord::GetDataConsumablesFinalize});
}

int32_t CComm_Concord::DeleteJobsWithStatusTransaction(CUserRequest& request)
{
    return RunStep(
        request, TwoStepCount,
        {&CComm_Concord::DeleteJobsWithStatus, &CComm_Concord::DeleteJobsWithStatusFinalize});
}

} // namespace quarn_ap_internal_framework
