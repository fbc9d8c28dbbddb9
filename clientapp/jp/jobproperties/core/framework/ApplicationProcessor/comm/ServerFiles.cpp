// Server files and directories: a file-transfer session scoped to its request, transfers within
// it, the directory listing of "GetDirectoryItems" and the page file names of
// "GetServerFileNames".
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcordFTInfo.h"
#include "comm/requests/pages/CDataActionServerFileName.h"
#include "comm/requests/directory/CDataFileSystemItem.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include <memory>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t HiddenEntry = 0x100;
constexpr int32_t DirectoryEntry = 0x4;
constexpr int32_t FileEntries = 0x1 | 0x2;
// The file names of a job's pages: steps 0 to 2, the request completes at step 3.
constexpr int32_t FileNamesLookupStep = 1;
constexpr int32_t FileNamesDoneStep = 3;

// The directory bit is tested first, so flags 0x5 (0x4 and 0x1) give a directory, 0x2 gives a
// file, and flags with none of the three bits give TypeOther.
int32_t TypeOf(int32_t flags)
{
    if ((flags & DirectoryEntry) != 0)
        return CFileSystemItem::TypeDirectory;
    if ((flags & FileEntries) != 0)
        return CFileSystemItem::TypeFile;
    return CFileSystemItem::TypeOther;
}

// Adds to the children already in the record. A null entry array or a count of zero adds nothing,
// and an entry with flags 0x104, a hidden directory, is skipped before its type is looked at.
void AppendEntries(const ConcordDirList& list, CDataFileSystemItem& record)
{
    for (int32_t i = 0; list.entries != nullptr && i < list.entryCount; ++i) {
        const ConcordDirEntry& entry = list.entries[i];
        if ((entry.flags & HiddenEntry) != 0 || entry.name == nullptr)
            continue;
        auto item = std::make_unique<CFileSystemItem>();
        item->m_strName = CStdStr<wchar_t>(entry.name);
        item->m_nType = TypeOf(entry.flags);
        item->m_nModified = entry.modified;
        item->m_nSize = entry.size;
        record.m_vChildren.push_back(std::move(item));
    }
}

} // namespace

// The session lives in the request's action data, not in the server's ticket, so the listing and
// close steps must find this same object in m_pActionData. It is put there before the handle
// lookup, so even a request that fails with kApDataSourceNotFound holds a new one.
int32_t CComm_Concord::OpenSessionFTscoped(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcordFTInfo>();
    CDataActionConcordFTInfo& info = *action;
    request.m_pActionData = std::move(action);
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = FT_openSession(handle, info.m_pSession.get(), info.Ticket());
    // The step advances whatever the call returned; the result goes back to the caller separately.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionFTscopedFinalize(CUserRequest& request)
{
    // False here and true in CloseSessionFTscopedFinalize: the steps in between still read the
    // session from the action data.
    return FinalizeStep("CComm_Concord::OpenSessionFTscopedFinalize", request, false);
}

int32_t CComm_Concord::CloseSessionFTscoped(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FT_closeSession(info->m_pSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionFTscopedFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::CloseSessionFTscopedFinalize", request, true);
}

int32_t CComm_Concord::GetCalderDirectoryList(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    const auto* record = RecordOf<CDataFileSystemItem>(request);
    if (info == nullptr || record == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The server gets the path with a leading slash, so "jobs/in" is listed as "/jobs/in". The
    // string is stored in the action because the call is given a pointer into it and is collected
    // only by the next step.
    info->m_strFirstPath = "/" + StrFmt::String2string(record->m_strPath, false);
    const int32_t result = FT_dirList(info->m_pSession.get(), info->m_strFirstPath.c_str(),
                                      &info->m_pDirList, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Collects the listing without FinalizeStep and leaves the action data in place, since
// CloseSessionFTscoped needs its session next. A failed listing adds no children and still returns
// kApOk, so it shows only as an unchanged record.
int32_t CComm_Concord::GetCalderDirectoryListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    auto* record = RecordOf<CDataFileSystemItem>(request);
    if (info == nullptr || record == nullptr)
        return kApRequestDataNull;
    // The ticket is released before the result and the list are read, as both belong to the call
    // it stands for.
    ReleaseConcordTicket(info->m_pTicket, false);
    if (info->m_nActionResult == kApOk && info->m_pDirList != nullptr)
        AppendEntries(*info->m_pDirList, *record);
    FT_freeDirList(GetSrvHandleEx(request.m_strDataSrcName), info->m_pDirList, nullptr);
    // Cleared so that the action, which lives on until the session is closed, does not keep a
    // pointer to the freed list.
    info->m_pDirList = nullptr;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// Works on an action whose session is already open and whose two paths are set. It only issues the
// call: state, step and collecting the ticket are left to the caller.
int32_t CComm_Concord::GetRemoteFile(CDataActionConcordFTInfo* action)
{
    if (action == nullptr)
        return kApRequestDataNull;
    return FT_getFile(action->m_pSession.get(), action->m_strFirstPath.c_str(),
                      action->m_strSecondPath.c_str(), action->Ticket());
}

int32_t CComm_Concord::WriteRemoteFile(CDataActionConcordFTInfo* action)
{
    if (action == nullptr)
        return kApRequestDataNull;
    return FT_putFile(action->m_pSession.get(), action->m_strFirstPath.c_str(),
                      action->m_strSecondPath.c_str(), action->Ticket());
}

// Makes no server call, so it marks its own step done. A record without pages goes straight to
// step 3 and gets no action data; otherwise the action is built from the record and step 1
// follows.
int32_t CComm_Concord::InitializeGetServerFileNameTransaction(CUserRequest& request)
{
    const auto* record = RecordOf<CDataServerFileNames>(request);
    if (record == nullptr)
        return kApNullParameter;
    request.m_bStepDone = true;
    if (record->m_vPages.empty()) {
        request.m_nStep = FileNamesDoneStep;
        return kApOk;
    }
    request.m_pActionData = std::make_unique<CDataActionServerFileName>(*record);
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::GetServerFileName(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionServerFileName>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    request.m_nState = kRequestStateCallIssued;
    // m_nIndex counts from 1 and the arrays from 0: index 1 asks for m_pPages[0] and has the name
    // written to m_ppszNames[0].
    const std::size_t page = static_cast<std::size_t>(action->m_nIndex - 1);
    const int32_t result = JOBM_getPreviewFilename(
        session, action->m_pszJobId.c_str(), action->m_pPages[page], action->m_nSizeCode,
        action->m_fScale, action->m_nWidth, action->m_nHeight, action->m_nFormatCode,
        action->m_ppszNames[page].data(), action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Ends one round of the page loop. With three pages, the round at index 1 stores a name, raises
// the index to 2 and returns to step 1; the round at index 3 raises it to 4, so more is false and
// the request can finish.
int32_t CComm_Concord::GetServerFileNameFinalize(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionServerFileName>(request);
    auto* record = RecordOf<CDataServerFileNames>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    const std::size_t page = static_cast<std::size_t>(action->m_nIndex - 1);
    record->m_vFileNames.push_back(CStdStr<wchar_t>(action->m_ppszNames[page].data()));
    ++action->m_nIndex;
    // Worked out before FinalizeStep, and the action is not touched after that call, which is told
    // on the last page that the request is through with it.
    const bool more = action->m_nIndex <= action->m_nPages;
    const int32_t result = FinalizeStep("CComm_Concord::GetServerFileNameFinalize", request, !more);
    // Set after FinalizeStep so that this value stands, whatever step that call left.
    if (more)
        request.m_nStep = FileNamesLookupStep;
    return result;
}

int32_t CComm_Concord::GetDirectoryItemsTransaction(CUserRequest& request)
{
    // The order matters: each issuing member is followed by the one that collects its call, and
    // the listing lies between the opening and closing of the session it uses.
    return RunStep(
        request, 8,
        {&CComm_Concord::OpenSessionFTscoped, &CComm_Concord::OpenSessionFTscopedFinalize,
         &CComm_Concord::GetCalderDirectoryList, &CComm_Concord::GetCalderDirectoryListFinalize,
         &CComm_Concord::CloseSessionFTscoped, &CComm_Concord::CloseSessionFTscopedFinalize});
}

int32_t CComm_Concord::GetServerFileNameTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // The positions must agree with the step constants: FileNamesLookupStep is 1 because
    // GetServerFileName is the second member, so adding a step before it means changing the
    // constants too.
    return RunStep(request, 4,
                   {&CComm_Concord::InitializeGetServerFileNameTransaction,
                    &CComm_Concord::GetServerFileName, &CComm_Concord::GetServerFileNameFinalize});
}

} // namespace quarn_ap_internal_framework
