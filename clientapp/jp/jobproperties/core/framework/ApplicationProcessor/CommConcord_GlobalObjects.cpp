// The global-resources request: opens a global-objects session of its own, lists the top
// level, reads the sub-path titles of the first object and closes the session.
#include "CComm_Concord.h"

#include "ApResultCodes.h"
#include "CDataActionConcordGLOBInfo.h"
#include "TransactionRecords.h"

namespace quarn_ap_internal_framework {

int32_t CComm_Concord::OpenSessionGLOB(CUserRequest& request)
{
    // Takes the request out of the new state, so the queue's next cycle checks progress instead of
    // running the transaction straight away.
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordGLOBInfo>(handle);
    // The reference stays good after the move below, which hands over the pointer and not the
    // object. The request owns the action data from then on, and the later steps find it there
    // through ActionOf.
    CDataActionConcordGLOBInfo& info = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = GLOBOBJ_openSession(handle, info.m_pGLOBSession.get(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionGLOBFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionGLOBFinalize", request, false);
}

int32_t CComm_Concord::GetListGlobalResources(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The list arrives in m_pObjList, where GetDataGlobalResources reads it and then releases it.
    const int32_t result = GLOBOBJ_GetObjList(info->m_pGLOBSession.get(), &info->m_ObjPath,
                                              &info->m_pObjList, info->Ticket());
    // The step advances whether or not the call succeeded; the result alone reports a failure.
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
    request.m_nStep = NextStep(request.m_nStep);
    const GlobObjList* list = info->m_pObjList;
    // A missing list or object array counts as 0 objects, so index 0 fails the test below and the
    // answer is kApIndexOutOfBounds. With 3 objects, index 0 passes.
    const int32_t count = list != nullptr && list->objects != nullptr ? list->count : 0;
    if (info->m_nObjIndex >= count)
        return kApIndexOutOfBounds;
    const char* path = list->objects[0].name;
    // Copied before ReleaseObjList, because the name is reached through the list and must not be
    // read afterwards. A null name becomes an empty path. The copy lives in the action data, so it
    // outlasts this function.
    info->m_sObjPath = path != nullptr ? path : "";
    info->ReleaseObjList();
    return GLOBOBJ_GetGlobObjSubPathTitles(info->m_pGLOBSession.get(), info->m_sObjPath.c_str(),
                                           &info->m_pTitles, info->Ticket());
}

int32_t CComm_Concord::GetDataGlobalResourcesFinalize(CUserRequest& request)
{
    // Lets the next CheckActionProgress report step progress 100, which moves the queue on to the
    // closing step. This step does its own clean-up instead of calling FinalizeStep, so that it
    // can answer kApOk after a failed read.
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordGLOBInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    // Counts successful reads only; the titles are released either way.
    if (info->m_nActionResult == kApOk)
        ++info->m_nObjIndex;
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
    // The last argument is true only here, in the last of the steps; the other finalize steps pass
    // false.
    return FinalizeStep("CComm_Concord::CloseSessionGLOBFinalize", request, true);
}

int32_t CComm_Concord::GetDataGlobalResourcesTransaction(CUserRequest& request)
{
    // The 8 must match the number of steps listed: four calls, each followed by its finalize step.
    // The order matters, since listing needs the open session, reading titles needs the list, and
    // closing comes after both.
    return RunStep(
        request, 8,
        {&CComm_Concord::OpenSessionGLOB, &CComm_Concord::OpenSessionGLOBFinalize,
         &CComm_Concord::GetListGlobalResources, &CComm_Concord::GetListGlobalResourcesFinalize,
         &CComm_Concord::GetDataGlobalResources, &CComm_Concord::GetDataGlobalResourcesFinalize,
         &CComm_Concord::CloseSessionGLOB, &CComm_Concord::CloseSessionGLOBFinalize});
}

} // namespace quarn_ap_internal_framework
