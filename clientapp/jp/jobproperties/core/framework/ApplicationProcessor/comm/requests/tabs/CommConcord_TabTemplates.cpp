// Tab-template requests: read every template, add one; modify and delete are not offered. Each
// runs within a TAB session of its own.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/tabs/CDataActionConcordTabTemplates.h"
#include "comm/requests/tabs/CDataTabTemplates.h"
#include "processing/TransactionRecords.h"

namespace quarn_ap_internal_framework {

namespace {

// The read's answer for a server without templates.
constexpr int32_t NoTemplates = -5;

// Copies one server record in full, so the result stays valid after ReleaseTemplates frees the
// record. Null texts become empty strings.
std::unique_ptr<CDataTabTemplate> TemplateOf(const ConcordTabTemplateEx& record)
{
    auto tabTemplate = std::make_unique<CDataTabTemplate>();
    tabTemplate->m_sText1 = record.string1 != nullptr ? record.string1 : "";
    tabTemplate->m_sText2 = record.string2 != nullptr ? record.string2 : "";
    tabTemplate->m_nValues = {record.value1, record.value2,  record.value3,  record.value4,
                              record.value5, record.value6,  record.value7,  record.value8,
                              record.value9, record.value10, record.value11, record.value12};
    // The count decides the length, not the pointer: valueCount 3 with a null valueList gives
    // three zeros, and a count of 0 gives an empty list.
    for (int32_t i = 0; i < record.valueCount; ++i)
        tabTemplate->m_vValueList.push_back(record.valueList != nullptr ? record.valueList[i] : 0);
    return tabTemplate;
}

} // namespace

// Creates the action data that the later steps look up with ActionOf, then starts opening its
// session. Without a server handle it returns earlier and leaves the step and the request's action
// data as they were.
int32_t CComm_Concord::OpenSessionTAB(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordTabTemplates>();
    CDataActionConcordTabTemplates& info = *action;
    // The request owns the action data before the call starts, so the session and ticket given to
    // the call outlive this method. The move passes on only the pointer, so info still refers to
    // the same object.
    request.m_pActionData = std::move(action);
    const int32_t result = TAB_openSession(handle, info.m_pSession.get(), info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionTABFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionTABFinalize", request, false);
}

// Starts the read on the session opened before. The array and its count arrive in the action data,
// where GetDataTabTemplatesFinalize picks them up; the step moves on whatever the call returned.
int32_t CComm_Concord::GetDataTabTemplates(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    const int32_t result = TAB_getTemplatesEx(info->m_pSession.get(), &info->m_ppTemplates,
                                              &info->m_nTemplates, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Copies the delivered templates into the caller's record and frees the server's, which happens
// even when there is no caller record. A failed read is stored and kApOk returned, so that the
// closing steps still get their turn.
int32_t CComm_Concord::GetDataTabTemplatesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    if (auto* record = RecordOf<CDataTabTemplates>(request); record != nullptr) {
        // Null entries are skipped, so a count of 3 with one null entry appends two templates.
        // Templates already in the caller's list stay in front.
        for (int32_t i = 0; info->m_ppTemplates != nullptr && i < info->m_nTemplates; ++i) {
            if (info->m_ppTemplates[i] != nullptr)
                record->m_vTemplates.push_back(TemplateOf(*info->m_ppTemplates[i]));
        }
    }
    info->ReleaseTemplates();
    request.m_nStep = NextStep(request.m_nStep);
    // The session is closed first; its last step reports a failed read.
    info->m_nReadResult = info->m_nActionResult == NoTemplates ? kApOk : info->m_nActionResult;
    return kApOk;
}

int32_t CComm_Concord::AddTabTemplate(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    const auto* record = RecordOf<CDataTabTemplates>(request);
    // The template is copied into the action data because the call gets pointers to it and may
    // still be running when this method returns. Without a template the call is made with a null
    // record.
    if (record != nullptr && record->m_pTemplate != nullptr)
        info->m_pAddTemplate =
            std::make_unique<CDataActionConcordTabTemplates::AddRecord>(*record->m_pTemplate);
    const ConcordTabTemplateEx* sent =
        info->m_pAddTemplate != nullptr ? &info->m_pAddTemplate->m_Record : nullptr;
    const int32_t result = TAB_addTemplateEx(info->m_pSession.get(), sent, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::AddTabTemplateFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    // The ticket is released before the sent record, since its call was given pointers into that
    // record.
    ReleaseConcordTicket(info->m_pTicket, false);
    info->m_pAddTemplate.reset();
    request.m_nStep = NextStep(request.m_nStep);
    // The add's own result is returned here, not stored for the last step as the read's is.
    return info->m_nActionResult;
}

// Makes no call and does not advance the step; the error code is the whole answer.
int32_t CComm_Concord::ModifyTabTemplate(CUserRequest& /*request*/)
{
    return kApNotImplemented;
}

int32_t CComm_Concord::DeleteTabTemplate(CUserRequest& /*request*/)
{
    return kApNotImplemented;
}

// Closes the session held in the action data, the one OpenSessionTAB passed to the service, so the
// action data must survive until this step.
int32_t CComm_Concord::CloseSessionTAB(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = TAB_closeSession(info->m_pSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionTABFinalize(CUserRequest& request)
{
    const auto* info = ActionOf<CDataActionConcordTabTemplates>(request);
    // Copied out before FinalizeStep, so that nothing below depends on the action data still being
    // there.
    const int32_t readResult = info != nullptr ? info->m_nReadResult : kApOk;
    const int32_t result = FinalizeStep("CComm_Concord::CloseSessionTABFinalize", request, true);
    // A failed read outranks the close: a read result of -7 is returned even if the close
    // succeeds, while after a good read the close's own result counts.
    return readResult != kApOk ? readResult : result;
}

// Puts the given pair of steps between the shared open and close pairs, which makes the six steps
// counted here. The operation must keep to the session in the action data.
int32_t CComm_Concord::RunTabTemplateStep(CUserRequest& request, Step operation,
                                          Step operationFinalize)
{
    return RunStep(request, 6,
                   {&CComm_Concord::OpenSessionTAB, &CComm_Concord::OpenSessionTABFinalize,
                    operation, operationFinalize, &CComm_Concord::CloseSessionTAB,
                    &CComm_Concord::CloseSessionTABFinalize});
}

int32_t CComm_Concord::GetDataTabTemplatesTransaction(CUserRequest& request)
{
    return RunTabTemplateStep(request, &CComm_Concord::GetDataTabTemplates,
                              &CComm_Concord::GetDataTabTemplatesFinalize);
}

int32_t CComm_Concord::AddTabTemplateTransaction(CUserRequest& request)
{
    return RunTabTemplateStep(request, &CComm_Concord::AddTabTemplate,
                              &CComm_Concord::AddTabTemplateFinalize);
}

// The operation step fails the request, so nothing follows it (its collecting step is never
// reached) and the session opened before it is left to the connection.
int32_t CComm_Concord::ModifyTabTemplateTransaction(CUserRequest& request)
{
    return RunTabTemplateStep(request, &CComm_Concord::ModifyTabTemplate,
                              &CComm_Concord::ModifyTabTemplate);
}

// As with modify, the operation fills both middle places, because there is no call whose result
// could be collected.
int32_t CComm_Concord::DeleteTabTemplateTransaction(CUserRequest& request)
{
    return RunTabTemplateStep(request, &CComm_Concord::DeleteTabTemplate,
                              &CComm_Concord::DeleteTabTemplate);
}

} // namespace quarn_ap_internal_framework
