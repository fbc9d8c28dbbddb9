// "ImportJobs": each file of the import list becomes a new job through a download session of its
// own on the second connection: open, job id, attributes (job-manager session), file, close.
// The files go in the order of their UTF-8 paths; the list is released after the last one.
#include "comm/CComm_Concord.h"

#include "gateway/AllocateStringCopy.h"
#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/CDataActionConcord.h"
#include "comm/requests/import/CImportJobsData.h"
#include "processing/TransactionRecords.h"

#include <array>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

namespace {

// Steps 0 to 9 run for each file; the step number counts on across the files (file k's steps
// are 10k to 10k + 9), so the progress grows with the files.
constexpr int32_t StepsPerFile = 10;
// From step 1 to step 8 a file's session may be open, so a failure in this range goes through
// CloseFailedImport.
constexpr int32_t FirstCollectingStep = 1;
constexpr int32_t CloseStep = 8;
// DL_getJobID is given no buffer length, so this size must cover the longest id it writes, with
// its terminator.
constexpr std::size_t JobIdBytes = 260;

// Hands the array made by AllocateStringCopy to a unique_ptr, which frees it with delete[].
std::unique_ptr<char[]> CopyOf(const std::string& text)
{
    char* copy = nullptr;
    AllocateStringCopy(copy, text);
    return std::unique_ptr<char[]>(copy);
}

// One file's download session, from its opening to its closing.
class CDataActionConcordDLInfo : public CDataActionConcord
{
public:
    // The texts are copied because the list's m_sCurrentFile is overwritten for the next file,
    // while the pointers given to the library must hold for the whole session.
    explicit CDataActionConcordDLInfo(const CImportJobsData& list)
        : CDataActionConcord(false), m_pszFile(CopyOf(list.m_sCurrentFile)),
          m_pszSessionText1(CopyOf(list.m_sJobText)), m_pszSessionText2(CopyOf(list.m_sStepText))
    {}
    // The ticket must be released here and not left to the base class: the session, the texts and
    // the id buffer are destroyed before the base destructor runs, and a running call may still
    // use them.
    ~CDataActionConcordDLInfo() override { ReleaseTicket(); }

    std::unique_ptr<ConcordSessionHandle> m_pDLSession = std::make_unique<ConcordSessionHandle>();
    std::unique_ptr<char[]> m_pszFile;
    std::unique_ptr<char[]> m_pszSessionText1;
    std::unique_ptr<char[]> m_pszSessionText2;
    std::array<char, JobIdBytes> m_szJobID{};
    ConcordAttributes* m_pAttributes = nullptr; // owned by the file's CHAttributes
};

CImportJobsData* ImportListOf(CUserRequest& request)
{
    return RecordOf<CImportJobsData>(request);
}

// Drops the raw pointer together with its owner, so that no dangling record is left behind.
// ImportFilesTransaction then takes the missing list at a step above 0 as the sign that the import
// is finished. A payload of another type is left alone.
void ReleaseImportList(CUserRequest& request)
{
    if (auto* payload = dynamic_cast<CDataTransGeneric*>(request.m_pTransData.get())) {
        payload->m_pData = nullptr;
        payload->m_pSharedData.reset();
    }
}

} // namespace

int32_t CComm_Concord::OpenSessionDL(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    CImportJobsData* list = ImportListOf(request);
    if (list == nullptr)
        return kApNullParameter;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // Only the very first file starts at step 0; the second starts at step 10 and finds the cursor
    // already moved on by CloseSessionDLFinalize.
    if (request.m_nStep == 0)
        list->m_itCurrent = list->m_mapFiles.begin();
    if (list->m_itCurrent == list->m_mapFiles.end())
        return kApIndexOutOfBounds;
    // Must be set before the action data is built, since its constructor copies this text as the
    // file to send.
    list->m_sCurrentFile = list->m_itCurrent->first;
    auto action = std::make_unique<CDataActionConcordDLInfo>(*list);
    CDataActionConcordDLInfo& info = *action;
    // Replaces the previous file's action data. It is attached before the call because the
    // session, the texts and the ticket have to live until the call has ended.
    request.m_pActionData = std::move(action);
    const int32_t result =
        DL_openSession(handle, info.m_pszSessionText1.get(), info.m_pszFile.get(),
                       info.m_pszSessionText2.get(), info.m_pDLSession.get(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionDLFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionDLFinalize", request, false);
}

// Fetches the id of the new job into m_szJobID, which SetJobAttributes needs to address that job.
// This is why the id step comes between the open and the attributes.
int32_t CComm_Concord::GetJobID(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordDLInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result =
        DL_getJobID(info->m_pDLSession.get(), info->m_szJobID.data(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetJobIDFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetJobIDFinalize", request, false);
}

// Needs both the action data for the job id and the list for the attributes. The call goes through
// the job-manager session, not the file's download session, so that session must be open as well.
int32_t CComm_Concord::SetJobAttributes(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordDLInfo>(request);
    CImportJobsData* list = ImportListOf(request);
    if (info == nullptr || list == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    // The pointer is borrowed from the list's current entry, so neither the cursor nor the list
    // may change until this call has ended; both stay as they are until step 9.
    info->m_pAttributes = list->m_itCurrent->second->GetHAttributes();
    const int32_t result =
        JOBM_setJobAttributes(session, info->m_szJobID.data(), info->m_pAttributes, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::SetJobAttributesFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::SetJobAttributesFinalize", request, false);
}

int32_t CComm_Concord::WriteFileDL(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordDLInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // Without a gateway the data source counts as not local, and DL_writeFile is used. Both calls
    // take the same session and the same local path.
    const bool isLocal = m_pGateway != nullptr && m_pGateway->IsLocalHost(request.m_strDataSrcName);
    const int32_t result =
        isLocal
            ? DL_writeRemoteFile(info->m_pDLSession.get(), info->m_pszFile.get(), info->Ticket())
            : DL_writeFile(info->m_pDLSession.get(), info->m_pszFile.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::WriteFileDLFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::WriteFileDLFinalize", request, false);
}

int32_t CComm_Concord::CloseSessionDL(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordDLInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = DL_closeSession(info->m_pDLSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// The file's session is closed: the next file starts at step 0 of its own, and after the last
// one the list is released.
int32_t CComm_Concord::CloseSessionDLFinalize(CUserRequest& request)
{
    // The result is kept while the cursor moves on, so the list is also advanced or released when
    // the close has failed.
    const int32_t result = FinalizeStep("CComm_Concord::CloseSessionDLFinalize", request, true);
    CImportJobsData* list = ImportListOf(request);
    // With three files the third increment reaches the end and the list is released. The list must
    // not be touched after that.
    if (list != nullptr && ++list->m_itCurrent == list->m_mapFiles.end())
        ReleaseImportList(request);
    return result;
}

// Ends the current file after a failed step. The order matters: the ticket goes first because its
// call may use the session, then the session is closed, and last the action data that holds the
// session handle is released.
void CComm_Concord::CloseFailedImport(CUserRequest& request)
{
    if (auto* info = ActionOf<CDataActionConcordDLInfo>(request)) {
        ReleaseConcordTicket(info->m_pTicket, false);
        // The result is ignored, as the caller reports the error of the step that failed.
        if (IsSessionOpen(info->m_pDLSession.get()))
            (void)DL_closeSession(info->m_pDLSession.get(), nullptr);
    }
    request.ReleaseActionData();
}

// Runs one step per call and finds the file's own step from the running number. With three files
// there are 30 steps, and number 23 is step 3 of the third file, GetJobIDFinalize.
int32_t CComm_Concord::ImportFilesTransaction(CUserRequest& request)
{
    static constexpr Step Steps[StepsPerFile] = {
        &CComm_Concord::OpenSessionDL,    &CComm_Concord::OpenSessionDLFinalize,
        &CComm_Concord::GetJobID,         &CComm_Concord::GetJobIDFinalize,
        &CComm_Concord::SetJobAttributes, &CComm_Concord::SetJobAttributesFinalize,
        &CComm_Concord::WriteFileDL,      &CComm_Concord::WriteFileDLFinalize,
        &CComm_Concord::CloseSessionDL,   &CComm_Concord::CloseSessionDLFinalize,
    };
    // Checked before the remainder is taken, because a negative number would give a negative index
    // into Steps.
    if (request.m_nStep < 0)
        return TransactionStepError(request);
    CImportJobsData* list = ImportListOf(request);
    // The list was released after the last file, so the import is complete. A missing list at step
    // 0 is different: it falls through to OpenSessionDL, which returns kApNullParameter.
    if (list == nullptr && request.m_nStep > 0) {
        request.m_nProgress = 100;
        return kApOk;
    }
    // An empty list counts as success. Without this check OpenSessionDL would return
    // kApIndexOutOfBounds.
    if (list != nullptr && list->m_mapFiles.empty()) {
        ReleaseImportList(request);
        request.m_nProgress = 100;
        return kApOk;
    }
    if (list != nullptr)
        request.m_nStepCount = static_cast<int32_t>(list->m_mapFiles.size()) * StepsPerFile;
    // Taken before the step runs, because steps advance m_nStep even when their call fails; the
    // check below needs the step that ran.
    const int32_t step = request.m_nStep % StepsPerFile;
    const int32_t result = (this->*Steps[step])(request);
    if (result == kApOk)
        return kApOk;
    // Step 0 is left out because the session is not open yet, and step 9 because its FinalizeStep
    // call has already ended the session's work.
    if (step >= FirstCollectingStep && step <= CloseStep)
        CloseFailedImport(request);
    request.m_nState = kRequestStateError;
    return result;
}

} // namespace quarn_ap_internal_framework
