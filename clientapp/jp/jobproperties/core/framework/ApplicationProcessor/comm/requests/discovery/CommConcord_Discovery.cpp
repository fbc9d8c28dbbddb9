// Server discovery: find the servers on the network or within an address range, check that a
// server answers at a data source's address, and admit a data source where exactly one does.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/requests/discovery/CDataActionAddDataSrc.h"
#include "data/CDataMgr.h"
#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"
#include "comm/requests/discovery/DiscoveredServers.h"
#include "gateway/SingletonHolderMod.h"
#include "processing/TransactionRecords.h"

#include <memory>
#include <string>
#include <utility>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t DiscoveryStepCount = 3;
constexpr int32_t DoneProgress = 100;

// The pointer borrows the string's buffer, so the string must stay alive and unchanged while the
// pointer is in use. An empty range end is passed on as null rather than as an empty text.
const char* TextOrNull(const std::string& range)
{
    return range.empty() ? nullptr : range.c_str();
}

// Building a std::string from a null pointer is undefined behaviour, so a missing text becomes an
// empty one here.
std::string TextOf(const char* text)
{
    return text != nullptr ? text : std::string();
}

// The one server that answers at the address goes into the caller's record; its pair holds the
// address, the range record's only further text, twice.
void FillDiscovered(const ConcordDiscoveredCalder& server, CDiscoveredDataSrcInfo& info)
{
    info.m_sID = TextOf(server.firstText);
    info.m_sDisplayName = TextOf(server.secondText);
    info.m_vNamePairs.emplace_back(TextOf(server.thirdText), TextOf(server.thirdText));
}

} // namespace

int32_t CComm_Concord::DiscoverCalders(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransDiscover*>(request.m_pTransData.get());
    if (payload == nullptr)
        return kApNullParameter;
    // The action data must be in the request before the call, because the call takes its ticket
    // from it.
    request.m_pActionData = std::make_unique<CDataActionConcord>(false);
    ActionOf<CDataActionConcord>(request)->m_bCallStaysOnTicketThread = true;
    // m_pData comes back as the callback's userData, where HCallbackDiscovery casts it to a
    // DiscoveryCallback. It must therefore point to one that lives as long as the discovery runs;
    // with null, servers are found but not reported.
    const int32_t result = DISCOV_getCalderList(
        payload->m_nDiscoverMethods, 0, TextOrNull(payload->m_sAddressFrom),
        TextOrNull(payload->m_sAddressTo), 0, &HCallbackDiscovery, payload->m_pData, 0, 0,
        ActionOf<CDataActionConcord>(request)->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::DiscoverCaldersFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::DiscoverCaldersFinalize", request, true);
}

// Common first step of verifying and adding. It resolves the data source's name to an address,
// then starts a lookup whose array and count land in the action data, where the finalize step
// reads them. Only verifying needs a CDataTransVerifyDataSrc with a place for the result; adding
// accepts any payload.
int32_t CComm_Concord::StartRangeLookup(CUserRequest& request, bool verifying)
{
    CDataTransaction* payload = request.m_pTransData.get();
    auto* verify = dynamic_cast<CDataTransVerifyDataSrc*>(payload);
    if (payload == nullptr ||
        (verifying && (verify == nullptr || verify->m_pDiscovered == nullptr)))
        return kApNullParameter;
    auto owned = std::make_unique<CDataActionAddDataSrc>();
    // The request takes ownership on the next line, so this plain pointer is valid only while the
    // request keeps its action data.
    CDataActionAddDataSrc* action = owned.get();
    request.m_pActionData = std::move(owned);
    if (m_pGateway == nullptr)
        return kApNotImplemented;
    const int32_t resolved =
        m_pGateway->GetIPFromName(request.m_strDataSrcName, payload->m_sDataSrc);
    if (resolved != kApOk)
        return resolved;
    // The resolved address is borrowed from the payload's string. Changing m_sDataSrc later would
    // leave m_pszAddress and the address given to the lookup dangling.
    const char* address = payload->m_sDataSrc.c_str();
    if (verifying)
        verify->m_pszAddress = address;
    // A verification chooses its discovery methods in the payload; an addition uses the default
    // held in the action data.
    const int32_t methods = verifying ? verify->m_nDiscoverMethods : action->m_nDiscoverMethods;
    // The same address serves as both ends, which narrows the range to a single address.
    const int32_t result = DISCOV_getCalderListEx(
        methods, &action->m_ppRecords, &action->m_nRecordCount, address, address, action->Ticket());
    // A lookup that did not start leaves the step where it is, unlike DiscoverCalders, which
    // advances whatever the result.
    if (result != kApOk)
        return result;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::VerifyDataSrcLookup(CUserRequest& request)
{
    return StartRangeLookup(request, true);
}

int32_t CComm_Concord::AddDataSrcLookup(CUserRequest& request)
{
    return StartRangeLookup(request, false);
}

// The lookup's array goes back whatever the number of servers in it.
int32_t CComm_Concord::VerifyDataSrcFinalize(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionAddDataSrc>(request);
    auto* payload = dynamic_cast<CDataTransVerifyDataSrc*>(request.m_pTransData.get());
    if (action == nullptr || payload == nullptr || payload->m_pDiscovered == nullptr)
        return kApRequestDataNull;
    // Only a count of exactly 1 with a usable entry passes. Counts of 0 and 2 both end as
    // kApDataSourceNotFound; the addition tells them apart.
    const bool one = action->m_nRecordCount == 1 && action->m_ppRecords != nullptr &&
                     action->m_ppRecords[0] != nullptr;
    // The texts belong to the framework's array, so they are copied into the payload's record
    // before the array is given back.
    if (one)
        FillDiscovered(*action->m_ppRecords[0], *payload->m_pDiscovered);
    action->FreeRecords();
    ReleaseConcordTicket(action->m_pTicket, false);
    // This ends the life of the action data, so the action pointer must not be used below; the
    // outcome is already kept in a local.
    request.ReleaseActionData();
    // The request is marked done even when no single server was found. The return value alone
    // carries that outcome.
    request.m_nStepProgress = DoneProgress;
    request.m_nState = kRequestStateDone;
    request.m_nStep = NextStep(request.m_nStep);
    return one ? kApOk : kApDataSourceNotFound;
}

// Admits the data source only when exactly one server answered: a count of 0 gives
// kApDataSourceNotFound, 1 goes on to the data manager, and 3 gives kApMultipleDataSources.
int32_t CComm_Concord::AddDataSrcFinalize(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionAddDataSrc>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    // The count is read first because FreeRecords sets it to zero.
    const int32_t count = action->m_nRecordCount;
    int32_t result = count == 1  ? kApOk
                     : count > 1 ? kApMultipleDataSources
                                 : kApDataSourceNotFound;
    action->FreeRecords();
    ReleaseConcordTicket(action->m_pTicket, false);
    // The data manager is asked only after a unique match, and its own failure replaces the
    // result.
    if (result == kApOk)
        result = SingletonHolderMod<CDataMgr>::GetInstance()->AddDataSrc(request.m_strDataSrcName);
    request.ReleaseActionData();
    // On failure the action data is already gone, but progress, state and step stay as they are;
    // the verification moves them in both cases.
    if (result != kApOk)
        return result;
    request.m_nStepProgress = DoneProgress;
    request.m_nState = kRequestStateDone;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::DiscoverDataSourcesTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    return RunStep(request, DiscoveryStepCount,
                   {&CComm_Concord::DiscoverCalders, &CComm_Concord::DiscoverCaldersFinalize});
}

// The lookup stores the array in the action data and the finalize step consumes it, so the two
// must stay in this order.
int32_t CComm_Concord::VerifyDataSrcTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, DiscoveryStepCount,
                   {&CComm_Concord::VerifyDataSrcLookup, &CComm_Concord::VerifyDataSrcFinalize});
}

int32_t CComm_Concord::AddDataSrcTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, DiscoveryStepCount,
                   {&CComm_Concord::AddDataSrcLookup, &CComm_Concord::AddDataSrcFinalize});
}

} // namespace quarn_ap_internal_framework
