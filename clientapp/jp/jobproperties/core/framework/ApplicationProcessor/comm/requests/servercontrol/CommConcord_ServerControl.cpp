// Requests on the server as a whole: restart, reboot, suspend and resume a device or printing
// on every device, a job action on a set of jobs, a device's description file, and copying a
// file from or to the server within a file-transfer session of the request's own.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcord.h"
#include "comm/CDataActionConcordFTInfo.h"
#include "comm/requests/jobs/CDataActionConcordJob.h"
#include "comm/requests/directory/CDataFileTransfer.h"
#include "data/CDataMgr.h"
#include "data/CDataSourceUserInfo.h"
#include "gateway/SingletonHolderMod.h"
#include "processing/TransactionRecords.h"

#include "cquarn.h"

#include <memory>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

// One more than the steps listed: an issuing step and its finalize step.
constexpr int32_t TwoStepCount = 3;
// One more than the three steps: prepare, device call, finalize.
constexpr int32_t PrintingStepCount = 4;
constexpr int32_t ServerFileStepCount = 8;
// Zero-based place of SuspendPrinting and ResumePrinting in their step lists.
// SuspendResumePrintingFinalize goes back to it for the next device, so the device call has to
// stay right after the prepare step.
constexpr int32_t DeviceCallStep = 1;

// Where suspending or resuming printing is in the server's devices, and the first device's
// failure (0 while every device succeeded).
class CDataActionConcordDevice : public CDataActionConcord
{
public:
    CDataActionConcordDevice() : CDataActionConcord(false) {}

    int32_t m_nDeviceCount = 0;
    // Stays -1 until the device lookup has succeeded. After that it is the index of the device
    // being called, starting at 0, and it equals m_nDeviceCount once the last device has ended.
    int32_t m_nCurrentDevice = -1;
    int32_t m_nFirstFailure = 0;
};

// A server-file request that fails after its session opened ends there, so the session is
// closed at once rather than left open on the second connection.
void CloseOpenSession(CDataActionConcordFTInfo* info)
{
    // The result of the close is dropped, so the caller still answers the failure that led here.
    // Null action data and a session that is not open are accepted and do nothing.
    if (info != nullptr && IsSessionOpen(info->m_pSession.get()))
        (void)FT_closeSession(info->m_pSession.get(), nullptr);
}

// Common end of both copy directions. The action data is fetched again after FinalizeStep instead
// of being kept from before, and CloseOpenSession copes with its absence. On success the session
// stays open, because the transaction's own close steps follow.
int32_t FinishTransfer(CComm_Concord& comm, CUserRequest& request, const char* name)
{
    const int32_t result = comm.FinalizeStep(name, request, false);
    if (result != kApOk)
        CloseOpenSession(ActionOf<CDataActionConcordFTInfo>(request));
    return result;
}

} // namespace

// The issuing steps on the main server handle share their frame: no handle, no action data.
template <typename Call> int32_t CComm_Concord::IssueOnServer(CUserRequest& request, Call call)
{
    // The state is set before the handle is checked, so it reads call issued even when the data
    // source is unknown. In that case the step does not move on and the request gets no new action
    // data.
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcord>(false);
    // The ticket is fetched before the action data moves into the request. The object itself stays
    // where it is, so the pointer remains good, and the request keeps it alive after this method
    // returns.
    ConcordNBTicket* ticket = action->Ticket();
    request.m_pActionData = std::move(action);
    const int32_t result = call(handle, ticket);
    // The step moves on whatever the call returned; the call's result is passed back separately.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::RestartServer(CUserRequest& request)
{
    return IssueOnServer(request, [](ConcordServerHandle* handle, ConcordNBTicket* ticket) {
        return SERVER_restart(handle, ticket);
    });
}

int32_t CComm_Concord::RebootServer(CUserRequest& request)
{
    return IssueOnServer(request, [](ConcordServerHandle* handle, ConcordNBTicket* ticket) {
        return SERVER_reboot(handle, ticket);
    });
}

int32_t CComm_Concord::SuspendDevice(CUserRequest& request)
{
    // The payload is checked before IssueOnServer, so a request without a device payload changes
    // neither its state nor its step.
    const auto* payload = dynamic_cast<const CDataTransDevice*>(request.m_pTransData.get());
    if (payload == nullptr)
        return kApNullParameter;
    // The lambda runs inside IssueOnServer, before this method returns. The payload it points to
    // belongs to the request.
    return IssueOnServer(request, [payload](ConcordServerHandle* handle, ConcordNBTicket* ticket) {
        return DEV_pause(handle, payload->m_nDevice, ticket);
    });
}

int32_t CComm_Concord::ResumeDevice(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransDevice*>(request.m_pTransData.get());
    if (payload == nullptr)
        return kApNullParameter;
    return IssueOnServer(request, [payload](ConcordServerHandle* handle, ConcordNBTicket* ticket) {
        return DEV_resume(handle, payload->m_nDevice, ticket);
    });
}

// An empty local path would make the lookup write a temporary file's name into the payload's
// string, which has no room for it: the caller names the file.
int32_t CComm_Concord::GetPPDFile(CUserRequest& request)
{
    auto* payload = dynamic_cast<CDataTransFileTransfer*>(request.m_pTransData.get());
    if (payload == nullptr || payload->m_sLocalPath.empty())
        return kApNullParameter;
    // The plain pointers are refreshed from the payload's own strings just before the call. They
    // hold only as long as those strings are not changed, so the strings must be left alone until
    // the request has ended.
    payload->m_pszLocalPath = payload->m_sLocalPath.c_str();
    payload->m_pszPDL = payload->m_sPDL.c_str();
    payload->m_pszLocale = payload->m_sLocale.c_str();
    // The local path is passed through data() because the parameter is writable; the check above
    // has made sure that the string is not empty.
    return IssueOnServer(request, [payload](ConcordServerHandle* handle, ConcordNBTicket* ticket) {
        return QUARNM_getPPDEx(handle, payload->m_nDevice, payload->m_pszPDL, payload->m_pszLocale,
                               payload->m_sLocalPath.data(), ticket);
    });
}

int32_t CComm_Concord::RestartServerFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::RestartServerFinalize", request, true);
}

int32_t CComm_Concord::RebootServerFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::RebootServerFinalize", request, true);
}

int32_t CComm_Concord::SuspendDeviceFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::SuspendDeviceFinalize", request, true);
}

int32_t CComm_Concord::ResumeDeviceFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::ResumeDeviceFinalize", request, true);
}

int32_t CComm_Concord::GetPPDFileFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetPPDFileFinalize", request, true);
}

int32_t CComm_Concord::PerformJobAction(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    const auto* payload = dynamic_cast<const CDataTransJobs*>(request.m_pTransData.get());
    if (payload == nullptr)
        return kApNullParameter;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session)) {
        // Unlike a missing payload, a closed session still moves the request to its next step.
        request.m_nStep = NextStep(request.m_nStep);
        return kApDataSourceNotFound;
    }
    auto action = std::make_unique<CDataActionConcordJob>(session, *payload);
    // The reference is taken before the pointer is moved away. It stays valid because the request
    // now owns the same object.
    CDataActionConcordJob& job = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = PerformJobAction(&job);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// The job ids, their count and the ticket all come from the action data, so the array lives as
// long as the request holds that object. The session was checked by the calling step and is not
// checked again here.
int32_t CComm_Concord::PerformJobAction(CDataActionConcordJob* action)
{
    if (action == nullptr)
        return kApNullParameter;
    return JOBM_performAction(action->m_pJOBMSession, action->m_vJobIDs.data(),
                              action->m_nJobCount, action->m_eAction, action->Ticket());
}

int32_t CComm_Concord::PerformJobActionFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::PerformJobActionFinalize", request, true);
}

// Looks up how many devices the data source has, so that the device steps can walk through them by
// index. It issues no server call and therefore marks the step as done itself.
int32_t CComm_Concord::PrepareDataSuspendResumePrinting(CUserRequest& request)
{
    request.m_bStepDone = true;
    request.m_nState = kRequestStateCallIssued;
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordDevice>();
    CDataActionConcordDevice& devices = *action;
    request.m_pActionData = std::move(action);
    CDataSourceUserInfo record;
    const int32_t found = SingletonHolderMod<CDataMgr>::GetInstance()->GetDataSourceInfo(
        CStdStr<wchar_t>(request.m_strDataSrcName), record);
    // After a failed lookup the count stays 0 and the index -1. The step moves on all the same,
    // and the lookup's result is returned.
    if (found == kApOk) {
        devices.m_nDeviceCount = static_cast<int32_t>(record.m_vDevices.size());
        devices.m_nCurrentDevice = 0;
    }
    request.m_nStep = NextStep(request.m_nStep);
    return found;
}

// Works on the action data that the prepare step left in the request instead of creating its own,
// because the index and the first failure must survive from one device to the next. Missing action
// data is answered like an unknown data source.
template <typename Call> int32_t CComm_Concord::IssueOnDevice(CUserRequest& request, Call call)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    auto* devices = ActionOf<CDataActionConcordDevice>(request);
    if (handle == nullptr || devices == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = call(handle, devices->m_nCurrentDevice, devices->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::SuspendPrinting(CUserRequest& request)
{
    return IssueOnDevice(request,
                         [](ConcordServerHandle* handle, int32_t device, ConcordNBTicket* ticket) {
                             return DEV_pause(handle, device, ticket);
                         });
}

int32_t CComm_Concord::ResumePrinting(CUserRequest& request)
{
    return IssueOnDevice(request,
                         [](ConcordServerHandle* handle, int32_t device, ConcordNBTicket* ticket) {
                             return DEV_resume(handle, device, ticket);
                         });
}

// Every device is called, failing or not; the request answers the first device's failure.
int32_t CComm_Concord::SuspendResumePrintingFinalize(CUserRequest& request)
{
    auto* devices = ActionOf<CDataActionConcordDevice>(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    // Only the first failure is kept. If device 0 succeeds and devices 1 and 2 fail, the result of
    // device 1 is the one answered.
    if (devices->m_nFirstFailure == kApOk)
        devices->m_nFirstFailure = devices->m_nActionResult;
    ++devices->m_nCurrentDevice;
    // With three devices the index becomes 1 and then 2, and each time the request goes back for
    // another call; at 3 it equals the count and the request finishes below.
    if (devices->m_nCurrentDevice >= 1 && devices->m_nCurrentDevice < devices->m_nDeviceCount) {
        request.m_bStepDone = true;
        // The ticket of the device just finished is released before the step goes back, since
        // IssueOnDevice asks the same action data for a ticket again. Returning kApOk keeps one
        // device's failure from ending the loop.
        ReleaseConcordTicket(devices->m_pTicket, false);
        request.m_nStep = DeviceCallStep;
        return kApOk;
    }
    // The index must now equal the count. An index of 1 against a count of 0, for example, answers
    // kApIndexOutOfBounds.
    if (devices->m_nCurrentDevice != devices->m_nDeviceCount)
        return kApIndexOutOfBounds;
    // Read before FinalizeStep, so that the answer does not depend on the action data still being
    // there afterwards.
    const int32_t firstFailure = devices->m_nFirstFailure;
    const int32_t last =
        FinalizeStep("CComm_Concord::SuspendResumePrintingFinalize", request, true);
    return firstFailure != kApOk ? firstFailure : last;
}

int32_t CComm_Concord::GetServerFile(CUserRequest& request)
{
    return TransferServerFile(request, &CComm_Concord::GetRemoteFile);
}

int32_t CComm_Concord::SetServerFile(CUserRequest& request)
{
    return TransferServerFile(request, &CComm_Concord::WriteRemoteFile);
}

// Both directions share this step and differ only in the member function passed in. It relies on
// the session steps before it having left the file-transfer action data in the request.
int32_t
CComm_Concord::TransferServerFile(CUserRequest& request,
                                  int32_t (CComm_Concord::*transfer)(CDataActionConcordFTInfo*))
{
    request.m_nState = kRequestStateCallIssued;
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    const auto* record = RecordOf<CDataFileTransfer>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    if (record == nullptr || record->m_pszFirstPath == nullptr ||
        record->m_pszSecondPath == nullptr) {
        // The session was opened by an earlier step, and this failure does not move the request on
        // towards the steps that close it, so it is closed here.
        CloseOpenSession(info);
        return kApNullParameter;
    }
    // The paths are copied into the action data, where the transfer method finds them; it receives
    // nothing but that object.
    info->m_strFirstPath = record->m_pszFirstPath;
    info->m_strSecondPath = record->m_pszSecondPath;
    const int32_t result = (this->*transfer)(info);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetServerFileFinalize(CUserRequest& request)
{
    return FinishTransfer(*this, request, "CComm_Concord::GetServerFileFinalize");
}

int32_t CComm_Concord::SetServerFileFinalize(CUserRequest& request)
{
    return FinishTransfer(*this, request, "CComm_Concord::SetServerFileFinalize");
}

int32_t CComm_Concord::RestartServerTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::RestartServer, &CComm_Concord::RestartServerFinalize});
}

int32_t CComm_Concord::RebootServerTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::RebootServer, &CComm_Concord::RebootServerFinalize});
}

int32_t CComm_Concord::SuspendDeviceTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::SuspendDevice, &CComm_Concord::SuspendDeviceFinalize});
}

int32_t CComm_Concord::ResumeDeviceTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::ResumeDevice, &CComm_Concord::ResumeDeviceFinalize});
}

int32_t CComm_Concord::PerformJobActionTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::PerformJobAction, &CComm_Concord::PerformJobActionFinalize});
}

// The prepare step runs once, then the device call and the finalize step alternate, once per
// device.
int32_t CComm_Concord::SuspendPrintingTransaction(CUserRequest& request)
{
    return RunStep(request, PrintingStepCount,
                   {&CComm_Concord::PrepareDataSuspendResumePrinting,
                    &CComm_Concord::SuspendPrinting,
                    &CComm_Concord::SuspendResumePrintingFinalize});
}

// Differs from suspending only in the device call; the prepare and finalize steps are shared and
// do not know the direction.
int32_t CComm_Concord::ResumePrintingTransaction(CUserRequest& request)
{
    return RunStep(request, PrintingStepCount,
                   {&CComm_Concord::PrepareDataSuspendResumePrinting,
                    &CComm_Concord::ResumePrinting, &CComm_Concord::SuspendResumePrintingFinalize});
}

int32_t CComm_Concord::GetPPDFileTransaction(CUserRequest& request)
{
    return RunStep(request, TwoStepCount,
                   {&CComm_Concord::GetPPDFile, &CComm_Concord::GetPPDFileFinalize});
}

// The copy runs between opening and closing a session of its own. The closing steps serve the
// successful path; a failed copy has its session closed by FinishTransfer or TransferServerFile.
int32_t CComm_Concord::GetServerFileTransaction(CUserRequest& request)
{
    return RunStep(request, ServerFileStepCount,
                   {&CComm_Concord::OpenSessionFTscoped,
                    &CComm_Concord::OpenSessionFTscopedFinalize, &CComm_Concord::GetServerFile,
                    &CComm_Concord::GetServerFileFinalize, &CComm_Concord::CloseSessionFTscoped,
                    &CComm_Concord::CloseSessionFTscopedFinalize});
}

// Has the same frame as GetServerFileTransaction, so a change to the session steps has to be made
// in both lists.
int32_t CComm_Concord::SetServerFileTransaction(CUserRequest& request)
{
    return RunStep(request, ServerFileStepCount,
                   {&CComm_Concord::OpenSessionFTscoped,
                    &CComm_Concord::OpenSessionFTscopedFinalize, &CComm_Concord::SetServerFile,
                    &CComm_Concord::SetServerFileFinalize, &CComm_Concord::CloseSessionFTscoped,
                    &CComm_Concord::CloseSessionFTscopedFinalize});
}

} // namespace quarn_ap_internal_framework
