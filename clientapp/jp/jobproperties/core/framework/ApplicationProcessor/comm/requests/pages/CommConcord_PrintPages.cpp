// Server pages: the pages the server prints of its own, listed with their localized names
// ("GetPrintPages"), and the selected ones printed copy by copy ("PrintPages").
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/pages/CDataActionConcordPrintPages.h"
#include "processing/TransactionRecords.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Step numbers are positions, from 0, in the handler lists given to RunStep below. The two counts
// fit a single page or copy (2 * 1 + 3 = 5 and 2 * 1 + 1 = 3) until the real number is known.
constexpr int32_t ListingSteps = 5;
constexpr int32_t NameStep = 2;
constexpr int32_t ListingDoneStep = 4;
constexpr int32_t PrintingSteps = 3;
constexpr int32_t PrintStep = 1;
constexpr int32_t PrintingDoneStep = 3;

// Looks the page's name key up in the localization session of device 0: the lookup's result,
// with the text in `name` (empty on failure).
int32_t LocalizedName(ConcordSessionHandle* session, const char* key, std::string& name)
{
    char* text = nullptr;
    const int32_t result = LOCL_getString(session, key, &text, nullptr);
    if (result == kApOk && text != nullptr)
        name = text;
    // The text is the library's block, so it is copied into `name` above and freed whether or not
    // the lookup succeeded.
    concord_free(text);
    return result;
}

// A request whose step has nothing to ask completes at `doneStep`.
int32_t CompleteWithoutCall(CUserRequest& request, int32_t doneStep)
{
    request.ReleaseActionData();
    request.m_bStepDone = true;
    request.m_nStep = doneStep;
    return kApOk;
}

} // namespace

// Starts the listing. The action data goes into the request before the call, since the call is
// given addresses inside it; `info` stays valid because moving the owning pointer does not move
// the object.
int32_t CComm_Concord::GetPrintPages(CUserRequest& request)
{
    request.m_nStepCount = ListingSteps;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcordPrintPages>();
    CDataActionConcordPrintPages& info = *action;
    request.m_pActionData = std::move(action);
    const int32_t result =
        DEV_getAvailablePages(handle, &info.m_pnPageIDs, &info.m_nPageCount, info.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Evaluates the id list and sets up the loop over its pages. A failed call returns its code with
// the step number unchanged.
int32_t CComm_Concord::GetPrintPagesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordPrintPages>(request);
    if (RecordOf<CDataPrintPages>(request) == nullptr || info == nullptr)
        return kApNullParameter;
    if (info->m_nActionResult != kApOk)
        return info->m_nActionResult;
    ReleaseConcordTicket(info->m_pTicket, false);
    if (info->m_nPageCount <= 0 || info->m_pnPageIDs == nullptr)
        return CompleteWithoutCall(request, ListingDoneStep);
    // Two steps for the list, two for each page and one more: three pages make 2 * 3 + 3 = 9.
    request.m_nStepCount = 2 * info->m_nPageCount + 3;
    request.m_nStep = NextStep(request.m_nStep);
    info->m_nPageIndex = 0;
    return kApOk;
}

int32_t CComm_Concord::GetPrintPageName(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordPrintPages>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // The index is in range: the list was checked to hold at least one page, and this step is
    // reached again only while the index differs from the count.
    const int32_t result = DEV_getPageName(handle, info->m_pnPageIDs[info->m_nPageIndex],
                                           &info->m_pszPageName, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetPrintPageNameFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordPrintPages>(request);
    auto* record = RecordOf<CDataPrintPages>(request);
    if (record == nullptr || info == nullptr)
        return kApNullParameter;
    if (info->m_nActionResult != kApOk) {
        // The code is saved first, because releasing the action data takes `info` with it.
        const int32_t failed = info->m_nActionResult;
        request.ReleaseActionData();
        request.m_nStep = NextStep(request.m_nStep);
        return failed;
    }
    ConcordSessionHandle* session = GetLOCLSessionHandle(0, request.m_strDataSrcName);
    if (session == nullptr)
        return kApDataSourceNotFound;
    std::string name;
    const int32_t lookup = LocalizedName(session, info->m_pszPageName, name);
    // The page is recorded even when the lookup fails, then with an empty name; the lookup's code
    // is returned only after the step has moved on.
    record->m_vPages.push_back({name, info->m_pnPageIDs[info->m_nPageIndex], false, 0});
    // The next page's call writes its key into the same pointer, so this key must go first.
    info->ReleasePageName();
    ReleaseConcordTicket(info->m_pTicket, false);
    ++info->m_nPageIndex;
    // With two pages the index becomes 1 and the request goes back to NameStep; at 2 it equals the
    // count and the listing ends.
    if (info->m_nPageIndex == info->m_nPageCount) {
        request.m_nStep = NextStep(request.m_nStep);
        request.ReleaseActionData();
    } else {
        request.m_nStep = NameStep;
    }
    return lookup;
}

int32_t CComm_Concord::PreparePrintPages(CUserRequest& request)
{
    request.m_nStepCount = PrintingSteps;
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcordDoPrintPages>();
    CDataActionConcordDoPrintPages& info = *action;
    request.m_pActionData = std::move(action);
    const auto* record = RecordOf<CDataPrintPages>(request);
    if (record == nullptr)
        return kApNullParameter;
    for (const _stPrintPage& page : record->m_vPages) {
        // Page 7 with two copies and page 9 with one give the entries 7, 7, 9. An unselected page,
        // or one with zero or negative copies, adds none.
        for (int32_t copy = 0; page.m_bSelected && copy < page.m_nCopies; ++copy)
            info.m_vToPrint.push_back({page.m_nPageID, 0});
    }
    // Two steps per entry and one more: three entries make 2 * 3 + 1 = 7.
    request.m_nStepCount = std::max(2 * static_cast<int32_t>(info.m_vToPrint.size()) + 1, 1);
    if (info.m_vToPrint.empty())
        return CompleteWithoutCall(request, PrintingDoneStep);
    // The first copy is sent within the preparing step; PrintStep itself serves the later ones.
    return PrintPage(request);
}

int32_t CComm_Concord::PrintPage(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordDoPrintPages>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    request.m_nState = kRequestStateCallIssued;
    // In range, since an empty list ends in PreparePrintPages and PrintPageFinalize comes back
    // only for an index below the size.
    const stPageToPrint& page = info->m_vToPrint[static_cast<std::size_t>(info->m_nPrintIndex)];
    const int32_t result = DEV_printPage(handle, page.m_nPrintArg, page.m_nPageID, info->Ticket());
    // Set outright, because the current step differs: this runs inside step 0 for the first copy
    // and as step 1 for later ones.
    request.m_nStep = PrintStep + 1;
    return result;
}

int32_t CComm_Concord::PrintPageFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordDoPrintPages>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    if (info->m_nActionResult != kApOk)
        return info->m_nActionResult;
    ++info->m_nPrintIndex;
    ReleaseConcordTicket(info->m_pTicket, false);
    if (static_cast<std::size_t>(info->m_nPrintIndex) < info->m_vToPrint.size()) {
        request.m_nStep = PrintStep;
        return kApOk;
    }
    request.ReleaseActionData();
    request.m_nStep = PrintingDoneStep;
    return kApOk;
}

int32_t CComm_Concord::GetPrintPagesTransaction(CUserRequest& request)
{
    return RunStep(request, request.m_nStepCount,
                   {&CComm_Concord::GetPrintPages, &CComm_Concord::GetPrintPagesFinalize,
                    &CComm_Concord::GetPrintPageName, &CComm_Concord::GetPrintPageNameFinalize});
}

int32_t CComm_Concord::PrintPagesTransaction(CUserRequest& request)
{
    return RunStep(request, 4,
                   {&CComm_Concord::PreparePrintPages, &CComm_Concord::PrintPage,
                    &CComm_Concord::PrintPageFinalize});
}

} // namespace quarn_ap_internal_framework
