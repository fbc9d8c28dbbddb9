// The global-object requests, each in a global-objects session of its own: the global-resources
// request lists the top level and reads the sub-path titles of the first object; the archive and
// restore transactions (bound to no request name) take the path of the list's current object
// and ask the server nothing more.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/globalobjects/CDataActionConcordGLOBInfo.h"
#include "processing/TransactionRecords.h"

namespace quarn_ap_internal_framework {

// Creates the action data that the later steps find through ActionOf, then issues the open. An
// unknown data source returns before action data is attached and before the step number moves.
int32_t CComm_Concord::OpenSessionGLOB(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordGLOBInfo>(handle);
    CDataActionConcordGLOBInfo& info = *action;
    // The request takes ownership before the call is issued, because the session and the ticket
    // must outlive this method. The reference stays good, as moving the pointer does not move the
    // object.
    request.m_pActionData = std::move(action);
    const int32_t result = GLOBOBJ_openSession(handle, info.m_pGLOBSession.get(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionGLOBFinalize(CUserRequest& request)
{
    // The flag is false while the session still has work to do; the closing finalizers pass true.
    return FinalizeStep("CComm_Concord::OpenSessionGLOBFinalize", request, false);
}

// Asks for the objects under m_ObjPath, which no step changes from its empty initial value. The
// answer lands in m_pObjList and stays there until ReleaseObjList.
int32_t CComm_Concord::GetListGlobalResources(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = GLOBOBJ_GetObjList(info->m_pGLOBSession.get(), &info->m_ObjPath,
                                              &info->m_pObjList, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetListGlobalResourcesFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetListGlobalResourcesFinalize", request, false);
}

int32_t CComm_Concord::GetDataGlobalResources(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The step number moves before the index check, so an out-of-bounds return leaves it already
    // advanced.
    request.m_nStep = NextStep(request.m_nStep);
    // The titles are always those of the first object; the index only counts the reads.
    const std::optional<std::string> first = info->ObjectPath(0);
    // The index starts at 0, so a list with count 0 gives kApIndexOutOfBounds here. An object
    // without a name passes, because ObjectPath returns an empty text for it, not nullopt.
    if (!first || !info->ObjectPath(info->m_nObjIndex))
        return kApIndexOutOfBounds;
    // The path must be copied before ReleaseObjList frees the list. It is kept in the action data
    // so that the c_str() pointer stays good while the call runs.
    info->m_sObjPath = *first;
    info->ReleaseObjList();
    return GLOBOBJ_GetGlobObjSubPathTitles(info->m_pGLOBSession.get(), info->m_sObjPath.c_str(),
                                           &info->m_pTitles, info->Ticket());
}

// Does its own clean-up instead of going through FinalizeStep, which lets it return kApOk after a
// failed read.
int32_t CComm_Concord::GetDataGlobalResourcesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    // The index goes from 0 to 1 after a successful read and stays at 0 after a failed one.
    if (info->m_nActionResult == kApOk)
        ++info->m_nObjIndex;
    // The titles are freed without being handed on; after a failed read that left no titles this
    // does nothing.
    info->ReleaseTitles();
    request.m_nStep = NextStep(request.m_nStep);
    // A failed title read is not the request's failure: the session is closed next.
    return kApOk;
}

int32_t CComm_Concord::CloseSessionGLOB(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = GLOBOBJ_closeSession(info->m_pGLOBSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionGLOBFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::CloseSessionGLOBFinalize", request, true);
}

int32_t CComm_Concord::ArchiveGlobObj(CUserRequest& request)
{
    return TakeCurrentGlobObj(request);
}

int32_t CComm_Concord::RestoreGlobObj(CUserRequest& request)
{
    return TakeCurrentGlobObj(request);
}

// Both the archive and the restore step end here, so a change affects both transactions.
int32_t CComm_Concord::TakeCurrentGlobObj(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    request.m_bStepDone = true; // no call to wait for
    request.m_nStep = NextStep(request.m_nStep);
    const std::optional<std::string> path = info->ObjectPath(info->m_nObjIndex);
    if (!path) {
        // Kept for the end, so that the session is closed first.
        info->m_nElementResult = kApIndexOutOfBounds;
        return kApOk;
    }
    info->m_sObjPath = *path;
    return kApOk;
}

// Finalizes the close, then chooses the result: a failed close wins, otherwise the stored element
// result is returned. A good close after kApIndexOutOfBounds in the element step therefore still
// ends in kApIndexOutOfBounds.
int32_t CComm_Concord::CloseSessionGLOBAfterElement(CUserRequest& request)
{
    const auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    // Copied before FinalizeStep runs, so nothing here reads the action data after the session's
    // last step.
    const int32_t element = info != nullptr ? info->m_nElementResult : kApOk;
    const int32_t closed =
        FinalizeStep("CComm_Concord::CloseSessionGLOBAfterElement", request, true);
    return closed != kApOk ? closed : element;
}

// Steps 0 and 1 open the session, step 2 is the given element step, and steps 3 and 4 close it.
// The element step has no finalizer because it issues no call and sets m_bStepDone itself.
int32_t CComm_Concord::RunGlobObjElementStep(CUserRequest& request, Step element)
{
    return RunStep(request, 5,
                   {&CComm_Concord::OpenSessionGLOB, &CComm_Concord::OpenSessionGLOBFinalize,
                    element, &CComm_Concord::CloseSessionGLOB,
                    &CComm_Concord::CloseSessionGLOBAfterElement});
}

int32_t CComm_Concord::ArchiveGlobObjTransaction(CUserRequest& request)
{
    return RunGlobObjElementStep(request, &CComm_Concord::ArchiveGlobObj);
}

int32_t CComm_Concord::RestoreGlobObjTransaction(CUserRequest& request)
{
    return RunGlobObjElementStep(request, &CComm_Concord::RestoreGlobObj);
}

// Works in pairs of a call and its finalizer: open (0, 1), list (2, 3), titles (4, 5) and close
// (6, 7).
int32_t CComm_Concord::GetDataGlobalResourcesTransaction(CUserRequest& request)
{
    return RunStep(
        request, 8,
        {&CComm_Concord::OpenSessionGLOB, &CComm_Concord::OpenSessionGLOBFinalize,
         &CComm_Concord::GetListGlobalResources, &CComm_Concord::GetListGlobalResourcesFinalize,
         &CComm_Concord::GetDataGlobalResources, &CComm_Concord::GetDataGlobalResourcesFinalize,
         &CComm_Concord::CloseSessionGLOB, &CComm_Concord::CloseSessionGLOBFinalize});
}

} // namespace quarn_ap_internal_framework
