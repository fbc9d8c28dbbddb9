// "ImportMailBoxJobs": a local file becomes an imported job of the user's mailbox. The scan
// service announces the import and gives its number, the file goes up over a file-transfer
// session of its own to the spool folder of that number, the session closes, and the scan
// service commits the import.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/import/CDataActionImportJob.h"
#include "comm/requests/import/CDataImportJob.h"
#include "processing/TransactionRecords.h"

#include <memory>

namespace quarn_ap_internal_framework {

namespace {

// Returned when a path or the file name does not fit its field, or when no import number has
// arrived.
constexpr int32_t ImportRefused = -11;
// Matches the initial m_nImportNumber of the action data, so an unchanged value shows that the
// server gave no number.
constexpr int32_t NoImportNumber = -1;
constexpr int32_t ImportStepCount = 13;

} // namespace

// Builds the action data from the caller's record without calling the server. A name that does not
// fit is refused here, before an import has been announced.
int32_t CComm_Concord::InitializeImportJobTransaction(CUserRequest& request)
{
    const auto* record = RecordOf<CDataImportJob>(request);
    if (record == nullptr)
        return kApNullParameter;
    auto action = std::make_unique<CDataActionImportJob>(request.m_strDataSrcName, *record);
    if (!action->Fits())
        return ImportRefused;
    request.m_pActionData = std::move(action);
    // No call was issued, so the step is marked done at once.
    request.m_bStepDone = true;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// Announces the import with the bare file name, not the local path. The server's number is written
// straight into the action data, so it can be relied on only after the finalizer that follows;
// PutRemoteFile is the first to read it.
int32_t CComm_Concord::ImportJobStart(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionImportJob>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = MAILBOX_importJobStart(
        session, action->User(), action->Password(), action->m_nFirst, action->m_FileName.Field(),
        action->m_nSecond, &action->m_nImportNumber, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Opens the upload session inside the action data, where the destructor can close it if a later
// step fails. An unknown data source returns before the session is touched.
int32_t CComm_Concord::OpenFTSession(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionImportJob>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = FT_openSession(handle, &action->m_FTSession, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Uploads the local file to the spool folder of its import number.
int32_t CComm_Concord::PutRemoteFile(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionImportJob>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    // The number is tested first, because FormServerPath would otherwise build a folder named -1.
    // The path is formed this late because the number is not known earlier, and it is kept for
    // ImportJobCommit, which sends the same one.
    if (action->m_nImportNumber == NoImportNumber || !action->FormServerPath())
        return ImportRefused;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FT_putFile(&action->m_FTSession, action->m_LocalPath.Field(),
                                      action->m_ServerPath.Field(), action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Closes the upload session before the commit. The handle keeps its value until the finalizer
// clears it, so a request dropped in between still has its session closed by the destructor.
int32_t CComm_Concord::CloseFTSession(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionImportJob>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FT_closeSession(&action->m_FTSession, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseFTSessionFinalize(CUserRequest& request)
{
    // Clearing the handle sets its server word to null, which stops the destructor from closing
    // the session a second time. This comes before FinalizeStep, so it holds whatever result that
    // returns.
    if (auto* action = ActionOf<CDataActionImportJob>(request))
        action->m_FTSession = ConcordSessionHandle{};
    return FinalizeStep("CComm_Concord::CloseFTSessionFinalize", request, false);
}

// Back on the scan session, tells the server which import is complete by sending the number from
// ImportJobStart and the path used for the upload.
int32_t CComm_Concord::ImportJobCommit(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionImportJob>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = MAILBOX_importJobCommit(session, action->User(), action->Password(),
                                                   action->m_nImportNumber,
                                                   action->m_ServerPath.Field(), action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Ends the commit and hands the import number to the caller's record. Both the action data and the
// record must be present, otherwise kApRequestDataNull is returned.
int32_t CComm_Concord::ImportJobCommitFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionImportJob>(request);
    auto* record = RecordOf<CDataImportJob>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // Copied before FinalizeStep, so the action data is not used after the request's last step. A
    // caller that reads the number should look at the request's result too.
    record->m_nImportNumber = action->m_nImportNumber;
    return FinalizeStep("CComm_Concord::ImportJobCommitFinalize", request, true);
}

// Runs the import as pairs of a call and its finalizer. Most pairs end with PlainFinalize; the
// close and the commit have finalizers of their own, because one must clear the session handle and
// the other must pass the number back.
int32_t CComm_Concord::ImportJobTransaction(CUserRequest& request)
{
    // Set on each call before the step runs; steps that issue a call then replace it with
    // kRequestStateCallIssued.
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, ImportStepCount,
                   {&CComm_Concord::InitializeImportJobTransaction, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::ImportJobStart, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::OpenFTSession, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::PutRemoteFile, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::CloseFTSession, &CComm_Concord::CloseFTSessionFinalize,
                    &CComm_Concord::ImportJobCommit, &CComm_Concord::ImportJobCommitFinalize});
}

} // namespace quarn_ap_internal_framework
