// The virtual-printer requests: the listing ("GetLogicalPrinters", and the unregistered second
// listing) and the add, delete and modify requests. All share one action record, one session of
// the server's virtual-printer service (opened first, closed last) and one numbering of steps.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/virtualprinters/CDataActionConcordLPInfo.h"
#include "comm/requests/import/CDataImportJobFeature.h"
#include "comm/requests/virtualprinters/CDataTransLP.h"
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"
#include "processing/TransactionRecords.h"
#include "text/ServerText.h"
#include "StrFmt.h"

#include <array>

namespace quarn_ap_internal_framework {

namespace {

// The family's step numbers; a request completes past the last (step count 20).
enum LPStep : int32_t
{
    // The add, remove and modify steps each have their finalize at the next number.
    // RunVirtualPrinterChange relies on this when it fills issueStep and issueStep + 1.
    kLPOpen = 0,
    kLPOpenFinalize = 1,
    kLPEnableHidden = 2,
    kLPEnableHiddenFinalize = 3,
    kLPAttributesList = 4,
    kLPAttributesListFinalize = 5,
    kLPNameList = 6,
    kLPNameListFinalize = 7,
    kLPPrinterAttributes = 8,
    kLPPrinterAttributesFinalize = 9,
    kLPVirtualPrintersFinalize = 10,
    kLPAdd = 11,
    kLPAddFinalize = 12,
    kLPRemove = 13,
    kLPRemoveFinalize = 14,
    kLPModify = 15,
    kLPModifyFinalize = 16,
    kLPClose = 17,
    kLPCloseFinalize = 18,
    // Sizes the step table, slots 0 to 18; it is not a step.
    kLPStepSlots = 19,
};
// Lies beyond every slot of the table, so setting m_nStep to it ends a request.
constexpr int32_t LPStepCount = 20;

// OpenSessionLP creates the record, and the later steps check the result for null before using it.
CDataActionConcordLPInfo* LPInfo(CUserRequest& request)
{
    return ActionOf<CDataActionConcordLPInfo>(request);
}

CDataTransLP* ListingOf(CUserRequest& request)
{
    // Null when the request has no payload or one of another type.
    return dynamic_cast<CDataTransLP*>(request.m_pTransData.get());
}

// Hands one listed printer to the payload: its name to the import-job feature, a new record
// filled from its attributes (when the server sent any) to the vector.
void AppendListed(CDataTransLP& listing, const char* name, const ConcordAttributes* attributes)
{
    const CStdStr<wchar_t> wide = ServerTextToWide(name);
    if (listing.m_pImportJobFeature != nullptr)
        listing.m_pImportJobFeature->m_vVirtualPrinters.push_back(wide);
    if (listing.m_pPrinters == nullptr)
        return;
    // An unlocked hold queue is what remains when the server sent no attributes; otherwise
    // SetAttributes replaces both. The unique_ptr holds the record until it is handed to the
    // vector.
    auto printer = std::make_unique<CDataVirtualPrinter>(wide, CDataVirtualPrinter::kQueueHold,
                                                         /*locked=*/false);
    if (attributes != nullptr)
        printer->SetAttributes(attributes);
    listing.m_pPrinters->push_back(printer.release());
}

void AppendAllListed(CDataTransLP& listing, const CDataActionConcordLPInfo& info)
{
    // Names and attribute lists are parallel arrays. A null name skips that index only, and
    // without any lists each named printer still gets a record with the defaults.
    for (int32_t i = 0; info.m_ppszNames != nullptr && i < info.m_nCount; ++i) {
        if (info.m_ppszNames[i] == nullptr)
            continue;
        const ConcordAttributes* attributes =
            info.m_ppAttributeLists != nullptr ? info.m_ppAttributeLists[i] : nullptr;
        AppendListed(listing, info.m_ppszNames[i], attributes);
    }
}

// A listing call that failed at once started nothing to wait for: the step is done and the
// listing goes on at `next`.
int32_t FailedAtOnce(CUserRequest& request, int32_t next)
{
    request.m_bStepDone = true;
    return next;
}

// Starts one call of a listing on the request's action data: the collecting step is next, or
// `fallback` when the call fails at once.
template <typename Call>
int32_t IssueListingCall(CUserRequest& request, int32_t collect, int32_t fallback, Call call)
{
    // A call refused at once is not an error of the request: kApOk goes back and only the step
    // differs, so the listing can go on. A refusal of hidden printers, for example, leads from
    // step 2 to step 6.
    CDataActionConcordLPInfo* info = LPInfo(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = call(*info);
    request.m_nStep = result == kApOk ? collect : FailedAtOnce(request, fallback);
    return kApOk;
}

// The steps of one transaction by number; a slot without a step completes the request.
using LPSteps = std::array<int32_t (CComm_Concord::*)(CUserRequest&), kLPStepSlots>;

LPSteps SharedSteps()
{
    // The braces set every slot to null; each transaction adds its own steps between open and
    // close.
    LPSteps steps{};
    steps[kLPOpen] = &CComm_Concord::OpenSessionLP;
    steps[kLPOpenFinalize] = &CComm_Concord::OpenSessionLPFinalize;
    steps[kLPClose] = &CComm_Concord::CloseSessionLP;
    steps[kLPCloseFinalize] = &CComm_Concord::CloseSessionLPFinalize;
    return steps;
}

} // namespace

int32_t CComm_Concord::OpenSessionLP(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandleEx(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // The request keeps this record because the session, the tickets and the results of the later
    // steps live in it. `info` stays valid after the move, which passes on the pointer and not the
    // object.
    auto action = std::make_unique<CDataActionConcordLPInfo>();
    CDataActionConcordLPInfo& info = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = LP_openSession(handle, info.m_pSession.get(), info.Ticket());
    // The step advances even when the call failed; the failure shows in the returned result.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionLPFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionLPFinalize", request, false);
}

int32_t CComm_Concord::CloseSessionLP(CUserRequest& request)
{
    CDataActionConcordLPInfo* info = LPInfo(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // The result of the close call is dropped, and the finalize comes next either way.
    LP_closeSession(info->m_pSession.get(), info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::CloseSessionLPFinalize(CUserRequest& request)
{
    // The last step of a session, and the only finalize here that passes true.
    return FinalizeStep("CComm_Concord::CloseSessionLPFinalize", request, true);
}

int32_t CComm_Concord::EnableHiddenLogicalPrinters(CUserRequest& request)
{
    // A refusal at once sends the listing to the plain name list, just as a refusal in the answer
    // does.
    return IssueListingCall(
        request, kLPEnableHiddenFinalize, kLPNameList, [](CDataActionConcordLPInfo& info) {
            return LP_enableHiddenLogicalPrinters(info.m_pSession.get(), info.Ticket());
        });
}

int32_t CComm_Concord::EnableHiddenLogicalPrintersFinalize(CUserRequest& request)
{
    const int32_t result =
        FinalizeStep("CComm_Concord::EnableHiddenLogicalPrintersFinalize", request, false);
    // Set after FinalizeStep so that this choice of route stands. The refusal only changes the
    // route and is not returned.
    request.m_nStep = result == kApOk ? kLPAttributesList : kLPNameList;
    return kApOk;
}

int32_t CComm_Concord::GetLogicalPrinterAttributesList(CUserRequest& request)
{
    return IssueListingCall(
        request, kLPAttributesListFinalize, kLPNameList, [](CDataActionConcordLPInfo& info) {
            // One call brings the names, the attribute lists and the count for all printers. They
            // arrive in the action record, which outlives this step, so the finalize can read
            // them.
            return LP_getLogicalPrinterAttributesList(info.m_pSession.get(),
                                                      &info.m_ppAttributeLists, &info.m_ppszNames,
                                                      &info.m_nCount, info.Ticket());
        });
}

int32_t CComm_Concord::GetLogicalPrinterAttributesListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordLPInfo* info = LPInfo(request);
    CDataTransLP* listing = ListingOf(request);
    if (info == nullptr || listing == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ReleaseConcordTicket(info->m_pTicket, false);
    // A refusal switches to the name list at step 6. What the call left is released first, because
    // that route fills m_ppszNames and m_nCount again.
    if (info->m_nActionResult != kApOk) {
        info->ReleaseListings();
        request.m_nStep = kLPNameList;
        return kApOk;
    }
    // The payload is filled before the release, since it is read from the very listings that are
    // released.
    AppendAllListed(*listing, *info);
    info->ReleaseListings();
    request.m_nStep = kLPClose;
    return kApOk;
}

int32_t CComm_Concord::GetListLogicalPrinters(CUserRequest& request)
{
    // No other way to list remains after this one, so a failure at once goes to the close.
    return IssueListingCall(
        request, kLPNameListFinalize, kLPClose, [](CDataActionConcordLPInfo& info) {
            info.m_nCount = 0;
            return LP_getLogicalPrinterNameList(info.m_pSession.get(), &info.m_ppszNames,
                                                &info.m_nCount, info.Ticket());
        });
}

int32_t CComm_Concord::GetListLogicalPrintersFinalize(CUserRequest& request)
{
    const int32_t result =
        FinalizeStep("CComm_Concord::GetListLogicalPrintersFinalize", request, false);
    CDataActionConcordLPInfo* info = LPInfo(request);
    if (info == nullptr)
        return kApRequestDataNull;
    // Starts the loop of steps 8 and 9, which fetches one printer's attributes per round. A failed
    // call, missing names or a count of zero goes straight to the close.
    info->m_nIndex = 0;
    if (result != kApOk || info->m_ppszNames == nullptr || info->m_nCount <= 0) {
        info->ReleaseListings();
        request.m_nStep = kLPClose;
        return kApOk;
    }
    request.m_nStep = kLPPrinterAttributes;
    return kApOk;
}

int32_t CComm_Concord::GetLogicalPrinterAttrs(CUserRequest& request)
{
    CDataActionConcordLPInfo* info = LPInfo(request);
    if (info == nullptr)
        return kApRequestDataNull;
    // A name the server left out adds nothing: the fetch goes on with the next one.
    while (info->m_nIndex < info->m_nCount && info->m_ppszNames[info->m_nIndex] == nullptr)
        ++info->m_nIndex;
    // Reached when only left-out names remained; no call is issued, so the step is marked done at
    // once. With the names {a, null, b}, index 1 is skipped and b is fetched at index 2; the
    // finalize then closes, as 3 is not below 3.
    if (info->m_nIndex >= info->m_nCount) {
        info->ReleaseListings();
        request.m_nStep = FailedAtOnce(request, kLPClose);
        return kApOk;
    }
    request.m_nState = kRequestStateCallIssued;
    const int32_t result =
        LP_getAttributes(info->m_pSession.get(), info->m_ppszNames[info->m_nIndex],
                         &info->m_pAttributes, info->Ticket());
    // One failed fetch ends the listing; printers appended before it stay in the payload.
    if (result != kApOk) {
        info->ReleaseListings();
        request.m_nStep = FailedAtOnce(request, kLPClose);
        return kApOk;
    }
    request.m_nStep = kLPPrinterAttributesFinalize;
    return kApOk;
}

int32_t CComm_Concord::GetLogicalPrinterAttrsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordLPInfo* info = LPInfo(request);
    CDataTransLP* listing = ListingOf(request);
    if (info == nullptr || listing == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ReleaseConcordTicket(info->m_pTicket, false);
    // The result decides both the append and the loop. The attributes are released only after the
    // append has read them, and the index moves on only after a success, so a failed fetch leads
    // to the close.
    const bool fetched = info->m_nActionResult == kApOk;
    if (fetched)
        AppendListed(*listing, info->m_ppszNames[info->m_nIndex], info->m_pAttributes);
    info->ReleaseAttributes();
    if (fetched && ++info->m_nIndex < info->m_nCount) {
        request.m_nStep = kLPPrinterAttributes;
        return kApOk;
    }
    info->ReleaseListings();
    request.m_nStep = kLPClose;
    return kApOk;
}

int32_t CComm_Concord::GetVirtualPrinterAttributesListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordLPInfo* info = LPInfo(request);
    CDataTransLP* listing = ListingOf(request);
    // This listing fills the vector only, so a payload that carries just a feature is turned away
    // here.
    if (info == nullptr || listing == nullptr || listing->m_pPrinters == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ReleaseConcordTicket(info->m_pTicket, false);
    if (info->m_nActionResult == kApOk) {
        // A borrowing payload around the same vector. Its feature is null, so no names go to the
        // import feature, and it does not own the vector, so its destructor leaves the records
        // alone.
        CDataTransLP printersOnly(listing->m_pPrinters);
        AppendAllListed(printersOnly, *info);
    }
    info->ReleaseListings();
    request.m_nStep = kLPClose;
    return kApOk;
}

int32_t CComm_Concord::AddVirtualPrinter(CUserRequest& request)
{
    CDataActionConcordLPInfo* info = LPInfo(request);
    CDataVirtualPrinter* printer = RecordOf<CDataVirtualPrinter>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    if (printer == nullptr)
        return kApNullParameter;
    request.m_nState = kRequestStateCallIssued;
    // The narrow texts and the list are kept in the action record because the call gets bare
    // pointers to them and its answer is collected in a later step.
    info->m_strPrinterName = StrFmt::String2string(printer->GetName(), false);
    info->m_strQueueName = StrFmt::String2string(printer->GetQueueName(), false);
    // Releases a list the record may still hold before the pointer is overwritten.
    info->ReleaseSentAttributes();
    info->m_pSentAttributes = printer->GetConcordAttrs();
    const int32_t result = LP_createLogicalPrinter(
        info->m_pSession.get(), nullptr, info->m_strPrinterName.c_str(),
        info->m_strQueueName.c_str(), info->m_pSentAttributes, info->Ticket());
    request.m_nStep = kLPAddFinalize;
    return result;
}

int32_t CComm_Concord::AddVirtualPrinterFinalize(CUserRequest& request)
{
    const int32_t result = FinalizeStep("CComm_Concord::AddVirtualPrinterFinalize", request, false);
    // The sent list is kept until the answer has been dealt with, then released whatever the
    // result.
    if (CDataActionConcordLPInfo* info = LPInfo(request))
        info->ReleaseSentAttributes();
    return result;
}

int32_t CComm_Concord::RemoveVirtualPrinter(CUserRequest& request)
{
    CDataActionConcordLPInfo* info = LPInfo(request);
    const CDataVirtualPrinter* printer = RecordOf<CDataVirtualPrinter>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    if (printer == nullptr)
        return kApNullParameter;
    request.m_nState = kRequestStateCallIssued;
    info->m_strPrinterName = StrFmt::String2string(printer->GetName(), false);
    // The name alone identifies the printer, so no attribute list is built for a delete.
    const int32_t result =
        LP_delete(info->m_pSession.get(), info->m_strPrinterName.c_str(), info->Ticket());
    request.m_nStep = kLPRemoveFinalize;
    return result;
}

int32_t CComm_Concord::RemoveVirtualPrinterFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::RemoveVirtualPrinterFinalize", request, false);
}

int32_t CComm_Concord::ModifyVirtualPrinter(CUserRequest& request)
{
    CDataActionConcordLPInfo* info = LPInfo(request);
    CDataVirtualPrinter* printer = RecordOf<CDataVirtualPrinter>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    if (printer == nullptr)
        return kApNullParameter;
    request.m_nState = kRequestStateCallIssued;
    info->m_strPrinterName = StrFmt::String2string(printer->GetName(), false);
    info->ReleaseSentAttributes();
    // The whole attribute map is sent, not just changed values. Building the list can add the
    // imposition keys to the record, which is why the printer is not const here.
    info->m_pSentAttributes = printer->GetConcordAttrs();
    const int32_t result = LP_setAttributes(info->m_pSession.get(), info->m_strPrinterName.c_str(),
                                            info->m_pSentAttributes, info->Ticket());
    request.m_nStep = kLPModifyFinalize;
    return result;
}

int32_t CComm_Concord::ModifyVirtualPrinterFinalize(CUserRequest& request)
{
    const int32_t result =
        FinalizeStep("CComm_Concord::ModifyVirtualPrinterFinalize", request, false);
    if (CDataActionConcordLPInfo* info = LPInfo(request))
        info->ReleaseSentAttributes();
    return result;
}

int32_t CComm_Concord::GetLogicalPrintersTransaction(CUserRequest& request)
{
    // The full route is steps 0 to 5, then 17 and 18. A refusal along the way turns to 6 and 7,
    // repeats 8 and 9 for each printer, and ends with 17 and 18 as well.
    LPSteps steps = SharedSteps();
    steps[kLPEnableHidden] = &CComm_Concord::EnableHiddenLogicalPrinters;
    steps[kLPEnableHiddenFinalize] = &CComm_Concord::EnableHiddenLogicalPrintersFinalize;
    steps[kLPAttributesList] = &CComm_Concord::GetLogicalPrinterAttributesList;
    steps[kLPAttributesListFinalize] = &CComm_Concord::GetLogicalPrinterAttributesListFinalize;
    steps[kLPNameList] = &CComm_Concord::GetListLogicalPrinters;
    steps[kLPNameListFinalize] = &CComm_Concord::GetListLogicalPrintersFinalize;
    steps[kLPPrinterAttributes] = &CComm_Concord::GetLogicalPrinterAttrs;
    steps[kLPPrinterAttributesFinalize] = &CComm_Concord::GetLogicalPrinterAttrsFinalize;
    return RunStep(request, LPStepCount, steps.data(), steps.size());
}

int32_t CComm_Concord::GetVirtualPrintersTransaction(CUserRequest& request)
{
    // Slots 5 to 9 stay empty here, although the shared steps name 5 or 6 as the next one. The
    // code after RunStep redirects them.
    LPSteps steps = SharedSteps();
    steps[kLPEnableHidden] = &CComm_Concord::EnableHiddenLogicalPrinters;
    steps[kLPEnableHiddenFinalize] = &CComm_Concord::EnableHiddenLogicalPrintersFinalize;
    steps[kLPAttributesList] = &CComm_Concord::GetLogicalPrinterAttributesList;
    steps[kLPVirtualPrintersFinalize] = &CComm_Concord::GetVirtualPrinterAttributesListFinalize;
    // Kept from before the run, because the step that runs changes m_nStep.
    const int32_t step = request.m_nStep;
    const int32_t result = RunStep(request, LPStepCount, steps.data(), steps.size());
    // A refusal of hidden printers ends this listing with nothing listed.
    if ((step == kLPEnableHidden || step == kLPEnableHiddenFinalize) &&
        request.m_nStep == kLPNameList)
        request.m_nStep = LPStepCount;
    else if (step == kLPAttributesList)
        request.m_nStep = kLPVirtualPrintersFinalize;
    return result;
}

int32_t CComm_Concord::RunVirtualPrinterChange(CUserRequest& request, int32_t issueStep, Step issue,
                                               Step finalize)
{
    // Slots 2 to 10 are empty for a change, so the step after the opening is set by hand. An add
    // runs 0, 1, 11, 12, 17 and 18.
    LPSteps steps = SharedSteps();
    steps[static_cast<std::size_t>(issueStep)] = issue;
    steps[static_cast<std::size_t>(issueStep) + 1] = finalize;
    const int32_t step = request.m_nStep;
    const int32_t result = RunStep(request, LPStepCount, steps.data(), steps.size());
    // After the change's finalize the close comes next even when the change failed, so the session
    // does not stay open; the error is still returned.
    if (step == kLPOpenFinalize)
        request.m_nStep = issueStep;
    else if (step == issueStep + 1)
        request.m_nStep = kLPClose;
    return result;
}

int32_t CComm_Concord::AddVirtualPrinterTransaction(CUserRequest& request)
{
    return RunVirtualPrinterChange(request, kLPAdd, &CComm_Concord::AddVirtualPrinter,
                                   &CComm_Concord::AddVirtualPrinterFinalize);
}

// Runs steps 0, 1, 13, 14, 17 and 18.
int32_t CComm_Concord::DeleteVirtualPrinterTransaction(CUserRequest& request)
{
    return RunVirtualPrinterChange(request, kLPRemove, &CComm_Concord::RemoveVirtualPrinter,
                                   &CComm_Concord::RemoveVirtualPrinterFinalize);
}

// Runs steps 0, 1, 15, 16, 17 and 18.
int32_t CComm_Concord::ModifyVirtualPrinterTransaction(CUserRequest& request)
{
    return RunVirtualPrinterChange(request, kLPModify, &CComm_Concord::ModifyVirtualPrinter,
                                   &CComm_Concord::ModifyVirtualPrinterFinalize);
}

} // namespace quarn_ap_internal_framework
