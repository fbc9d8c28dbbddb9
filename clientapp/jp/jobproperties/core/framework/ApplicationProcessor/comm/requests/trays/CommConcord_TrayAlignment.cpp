// Tray alignment: the trays and default page size of every device ("GetDataTrayAlignment"), and
// the five alignment calls of one device, which pass the caller's values on.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/trays/CDataActionConcordTrayAlignment.h"
#include "data/CDataMgr.h"
#include "comm/requests/trays/CDataTrayAlignment.h"
#include "processing/TransactionRecords.h"
#include "gateway/SingletonHolderMod.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// The four steps repeated for each device: ask for the trays, collect them, ask for the page size,
// collect it.
constexpr int32_t StepsPerDevice = 4;
// Place of GetDataTrayAlignment in the transaction's step list, counted from 0; the loop over the
// devices returns here.
constexpr int32_t TrayInfoStep = 1;
// One past the last place in that list, which runs from 0 to 4.
constexpr int32_t TrayDoneStep = 5;
constexpr int32_t AlignmentSteps = 3;

// Guards the conversion, since building a std::string from a null pointer is undefined.
std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

// Copies a tray record with its lists, so the result outlives the release of the server's trays.
_stTrayInfo TrayOf(const ConcordTrayInfo& record)
{
    _stTrayInfo tray;
    tray.m_sText1 = TextOf(record.text1);
    tray.m_sText2 = TextOf(record.text2);
    // The three lists always grow together, so one index fits them all. With entryCount 2 and a
    // null list2, m_vList2 gets two empty texts, and a null list3 likewise gives zeros.
    for (int32_t k = 0; k < record.entryCount; ++k) {
        tray.m_vList1.push_back(record.list1 != nullptr ? TextOf(record.list1[k]) : "");
        tray.m_vList2.push_back(record.list2 != nullptr ? TextOf(record.list2[k]) : "");
        tray.m_vList3.push_back(record.list3 != nullptr ? record.list3[k] : 0);
    }
    tray.m_nInteger1 = record.number1;
    tray.m_nInteger2 = record.number2;
    tray.m_nList1Count = static_cast<int32_t>(tray.m_vList1.size());
    // Integers 3 to 6 are the record's last four numbers, 7 to 12 its first six after the lists.
    tray.m_nIntegers = {record.number9, record.number10, record.number11, record.number12,
                        record.number3, record.number4,  record.number5,  record.number6,
                        record.number7, record.number8};
    return tray;
}

} // namespace

// Finds out how many devices there are, sizes the request accordingly and goes straight on to the
// first device's tray call, so this step also issues a call.
int32_t CComm_Concord::PrepareGetDataTrayAlignment(CUserRequest& request)
{
    // A provisional count, in force if the device lookup below fails; the real one depends on the
    // number of devices.
    request.m_nStepCount = TrayDoneStep;
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcordTrayAlignment>();
    CDataActionConcordTrayAlignment& info = *action;
    request.m_pActionData = std::move(action);
    const int32_t found = SingletonHolderMod<CDataMgr>::GetInstance()->GetDeviceCount(
        CStdStr<wchar_t>(request.m_strDataSrcName), info.m_nDeviceCount);
    if (found != kApOk)
        return found;
    info.m_nDevice = 0;
    // One preparing step plus four for each device: 3 devices give 13 steps and 1 device gives 5.
    // The lower bound keeps the count at 1 or more.
    request.m_nStepCount = std::max(StepsPerDevice * info.m_nDeviceCount + 1, 1);
    if (info.m_nDeviceCount == 0) {
        // Nothing to ask: the request completes with its lists as they are.
        request.ReleaseActionData();
        request.m_bStepDone = true;
        request.m_nStep = TrayDoneStep;
        return kApOk;
    }
    return GetDataTrayAlignment(request);
}

// Asks for the trays of device m_nDevice. It runs both from the preparing step and as a step of
// its own for each later device.
int32_t CComm_Concord::GetDataTrayAlignment(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordTrayAlignment>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = DEV_getTrayInfo(handle, info->m_nDevice, &info->m_ppTrays,
                                           &info->m_nTrayCount, info->Ticket());
    // Set outright instead of advanced, because the step may still be the preparing one here.
    // Either way the next step is 2, the collecting one.
    request.m_nStep = TrayInfoStep + 1;
    return result;
}

// Turns the delivered trays into one list for the current device. The server handle is fetched
// first because the release of the trays is given it; without a handle the step is not marked
// done.
int32_t CComm_Concord::GetDataTrayAlignmentFinalize(CUserRequest& request)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordTrayAlignment>(request);
    auto* record = RecordOf<CDataTrayAlignment>(request);
    if (info == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    request.m_nStep = NextStep(request.m_nStep);
    // A failed call adds no list for the device. Anything it delivered stays in the action data
    // and is released with it.
    if (info->m_nActionResult != kApOk)
        return info->m_nActionResult;
    std::vector<_stTrayInfo> trays;
    for (int32_t i = 0; info->m_ppTrays != nullptr && i < info->m_nTrayCount; ++i) {
        if (info->m_ppTrays[i] != nullptr)
            trays.push_back(TrayOf(*info->m_ppTrays[i]));
    }
    // Appended even when empty, so that the list's position still matches the device number. Null
    // entries were left out, so a tray's position within its list can differ from the server's.
    record->m_vTrays.push_back(std::move(trays));
    info->ReleaseTrays(handle);
    return kApOk;
}

// Asks for the page size of the same device whose trays were just collected; m_nDevice moves on
// only in GetDefaultPageSizeFinalize. This call needs the open ATTR session, not the server
// handle.
int32_t CComm_Concord::GetDefaultPageSize(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordTrayAlignment>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    const int32_t result = ATTR_getDefault(session, info->m_nDevice, "PageSize",
                                           &info->m_pszPageSize, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Stores the page size and decides whether the request goes round again for another device or
// ends.
int32_t CComm_Concord::GetDefaultPageSizeFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordTrayAlignment>(request);
    auto* record = RecordOf<CDataTrayAlignment>(request);
    if (info == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    if (info->m_nActionResult != kApOk)
        return info->m_nActionResult;
    // A null text is stored as an empty one, so that m_vDefaultPageSizes keeps one entry for each
    // device read and lines up with m_vTrays.
    record->m_vDefaultPageSizes.push_back(TextOf(info->m_pszPageSize));
    info->ReleasePageSize();
    ++info->m_nDevice;
    // With 2 devices, the first pass raises m_nDevice to 1 and goes back to step 1; the second
    // raises it to 2, which equals the count and ends the loop. After the release info must not be
    // used.
    if (info->m_nDevice == info->m_nDeviceCount) {
        request.ReleaseActionData();
        request.m_nStep = NextStep(request.m_nStep);
    } else {
        request.m_nStep = TrayInfoStep;
    }
    return kApOk;
}

// Common first step of the alignment requests: checks the server handle and the caller's record,
// then lets the given function make the one call. These calls deliver only a result, so the plain
// action data is enough.
int32_t CComm_Concord::StartAlignmentCall(CUserRequest& request, AlignmentCall call)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcord>(false);
    // The ticket pointer is taken before the move empties action; the object itself stays where it
    // is, now owned by the request for as long as the call needs it.
    ConcordNBTicket* ticket = action->Ticket();
    request.m_pActionData = std::move(action);
    const auto* record = RecordOf<CDataTrayAlignment>(request);
    // No call has been made at this point, and the step stays where it was.
    if (record == nullptr)
        return kApNullParameter;
    const int32_t result = call(handle, *record, ticket);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// The lambda captures nothing; handle, record and ticket all come from StartAlignmentCall, which
// has already ruled out a null handle or record.
int32_t CComm_Concord::SetAlignmentValues(CUserRequest& request)
{
    return StartAlignmentCall(request, [](ConcordServerHandle* handle,
                                          const CDataTrayAlignment& record,
                                          ConcordNBTicket* ticket) {
        const auto& values = record.m_nAlignmentValues;
        return DEV_setAlignmentValuesWithPageSize(handle, record.m_nDevice, record.m_nSetValue0,
                                                  values[0], values[1], values[2],
                                                  record.m_nPageSize, ticket);
    });
}

int32_t CComm_Concord::SetAlignmentValuesDuplex(CUserRequest& request)
{
    return StartAlignmentCall(request, [](ConcordServerHandle* handle,
                                          const CDataTrayAlignment& record,
                                          ConcordNBTicket* ticket) {
        // The first three values go in the same places as in the simplex call, followed by the
        // three that only duplex uses.
        const auto& values = record.m_nAlignmentValues;
        return DEV_setDuplexAlignmentValuesWithPageSize(
            handle, record.m_nDevice, record.m_nSetValue0, values[0], values[1], values[2],
            values[3], values[4], values[5], record.m_nPageSize, ticket);
    });
}

// The duplex page is asked for with the simplex call and arguments.
int32_t CComm_Concord::PrintAlignmentPage(CUserRequest& request)
{
    return StartAlignmentCall(request, [](ConcordServerHandle* handle,
                                          const CDataTrayAlignment& record,
                                          ConcordNBTicket* ticket) {
        // Value A goes before value B, although the record declares B first. Both are int32_t, so
        // a swap would compile unnoticed.
        return DEV_printAlignmentPage(handle, record.m_nDevice, record.m_nPrintValueA,
                                      record.m_nPrintValueB, record.m_nPageSize, ticket);
    });
}

// Takes the same record fields in the same order as PrintAlignmentPage; only the device call
// differs.
int32_t CComm_Concord::PrintAlignmentConfirmPage(CUserRequest& request)
{
    return StartAlignmentCall(request, [](ConcordServerHandle* handle,
                                          const CDataTrayAlignment& record,
                                          ConcordNBTicket* ticket) {
        return DEV_printAlignmentConfirmationPage(handle, record.m_nDevice, record.m_nPrintValueA,
                                                  record.m_nPrintValueB, record.m_nPageSize,
                                                  ticket);
    });
}

// Second step of all the alignment transactions; it needs nothing from the particular call but its
// result.
int32_t CComm_Concord::AlignmentCallFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::AlignmentCallFinalize", request, true);
}

// The list holds one round of steps, while the count covers all the devices.
// PrepareGetDataTrayAlignment sets that count, and GetDefaultPageSizeFinalize sends the step back
// to 1 to reuse the last four entries.
int32_t CComm_Concord::GetDataTrayAlignmentTransaction(CUserRequest& request)
{
    return RunStep(request, request.m_nStepCount,
                   {&CComm_Concord::PrepareGetDataTrayAlignment,
                    &CComm_Concord::GetDataTrayAlignment,
                    &CComm_Concord::GetDataTrayAlignmentFinalize,
                    &CComm_Concord::GetDefaultPageSize,
                    &CComm_Concord::GetDefaultPageSizeFinalize});
}

int32_t CComm_Concord::SetAlignmentValuesTransaction(CUserRequest& request)
{
    return RunStep(request, AlignmentSteps,
                   {&CComm_Concord::SetAlignmentValues, &CComm_Concord::AlignmentCallFinalize});
}

int32_t CComm_Concord::SetAlignmentValuesDuplexTransaction(CUserRequest& request)
{
    return RunStep(request, AlignmentSteps,
                   {&CComm_Concord::SetAlignmentValuesDuplex,
                    &CComm_Concord::AlignmentCallFinalize});
}

int32_t CComm_Concord::PrintAlignmentPageTransaction(CUserRequest& request)
{
    return RunStep(request, AlignmentSteps,
                   {&CComm_Concord::PrintAlignmentPage, &CComm_Concord::AlignmentCallFinalize});
}

int32_t CComm_Concord::PrintAlignmentPageDuplexTransaction(CUserRequest& request)
{
    return PrintAlignmentPageTransaction(request);
}

int32_t CComm_Concord::PrintAlignmentConfirmPageTransaction(CUserRequest& request)
{
    return RunStep(request, AlignmentSteps,
                   {&CComm_Concord::PrintAlignmentConfirmPage,
                    &CComm_Concord::AlignmentCallFinalize});
}

} // namespace quarn_ap_internal_framework
