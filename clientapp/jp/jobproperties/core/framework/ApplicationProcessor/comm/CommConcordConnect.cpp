// The connect transaction: 64 steps (0 to 63) plus 14 for every device after the first, the
// optional ones chosen by the feature flags; the results gathered in the request's
// CDataTransConnect and handed to the data manager at the last step, which also starts the
// event streams.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcordConnect.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "comm/ConnectSteps.h"
#include "gateway/SingletonHolderMod.h"
#include "gateway/stAppSettings.h"

#include "cquarn.h"

#include <cstring>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t FunctionNotAvailable = -100;
constexpr int32_t ConnectTimeOutSeconds = 20;
constexpr int32_t JobPropertiesConnectTimeOutSeconds = 10;
// Set on the handle once the connection stands, so a job-properties connect has 10 seconds to
// connect but 20 for its later calls.
constexpr int32_t ConnectedTimeOutSeconds = 20;
constexpr int32_t DoneProgress = 100;

// A step that, without any of `flags`, goes on at `to` in the same call.
struct SkipRule
{
    int32_t step;
    // One of these bits is enough for the step to run.
    uint64_t flags;
    int32_t to;
};

// A target may have a rule of its own, and the rules are then followed one after the other. Each
// target has to lie after its step, because a circle of rules would never end.
constexpr SkipRule SkipRules[] = {
    {kStepOpenSessionATTR, kAppFlagDeviceData, kStepGetServerData},
    {kStepGetDeviceMixedMediaVersion, kAppFlagMixedMedia, kStepGetDeviceSupportPhone},
    {kStepGetDeviceSupportPhone, kAppFlagDeviceData, kStepGetServerData},
    {kStepReadMediaTypeInfo, kAppFlagMediaTypes, kStepGetColumns},
    {kStepGetColumns, kAppFlagColumns, kStepBuildDeviceDictionaryLUT},
    {kStepGetRipCount, kAppFlagRipInfo, kStepGetFeatureList},
    {kStepGetFeatureList, kAppFlagFeatures, kStepOpenSessionJOBM},
    {kStepOpenSessionJOBM, kAppFlagJobSession | kAppFlagJobStatus, kStepGetInstalledOptions},
    {kStepGetInstalledOptions, kAppFlagInstalledOptions, kStepOpenSessionACCT},
    {kStepOpenSessionACCT, kAppFlagJobLog, kStepOpenSessionFT},
    {kStepOpenSessionFT, kAppFlagJobStatus, kStepConnectTransactionFinalize},
    {kStepOpenSessionSCAN, kAppFlagScan, kStepConnectTransactionFinalize},
};

using ConnectStep = int32_t (*)(CComm_Concord&, CUserRequest&);

// The lambdas capture nothing, so they turn into plain function pointers, and members with
// different parameter lists fit into one table. AP_ISSUE is for the members that take a second
// argument.
#define AP_STEP(member)                                                                            \
    [](CComm_Concord& comm, CUserRequest& request) { return comm.member(request); }
#define AP_ISSUE(member)                                                                           \
    [](CComm_Concord& comm, CUserRequest& request) { return comm.member(request, false); }

// Steps 0 to 63 in order; step 0 depends on the mode and is not listed.
constexpr ConnectStep ConnectSteps[] = {
    nullptr,
    AP_STEP(ConnectFinalize),
    AP_ISSUE(OpenSessionATTR),
    AP_STEP(OpenSessionATTRFinalize),
    AP_ISSUE(GetDeviceCount),
    AP_STEP(GetDeviceCountFinalize),
    AP_STEP(OpenSessionLOCL),
    AP_STEP(OpenSessionLOCLFinalize),
    AP_STEP(GetDeviceInfo),
    AP_STEP(GetDeviceInfoFinalize),
    AP_STEP(GetDeviceMixedMediaVersion),
    AP_STEP(GetDeviceMixedMediaVersionFinalize),
    AP_STEP(GetDeviceEnableChapter),
    AP_STEP(GetDeviceEnableChapterFinalize),
    AP_STEP(GetDeviceEnableSubsetFinishing),
    AP_STEP(GetDeviceEnableSubsetFinishingFinalize),
    AP_STEP(GetDeviceEnableMixedMediaInsertion),
    AP_STEP(GetDeviceEnableMixedMediaInsertionFinalize),
    AP_STEP(GetDeviceEnableMixedMediaTabs),
    AP_STEP(GetDeviceEnableMixedMediaTabsFinalize),
    AP_STEP(GetDeviceChapterSeparation),
    AP_STEP(GetDeviceChapterSeparationFinalize),
    AP_STEP(GetDeviceSupportPhone),
    AP_STEP(GetDeviceSupportPhoneFinalize),
    AP_STEP(ReadMediaTypeInfo),
    AP_STEP(ReadMediaTypeInfoFinalize),
    AP_STEP(GetColumns),
    AP_STEP(GetColumnsFinalize),
    AP_STEP(BuildDeviceDictionaryLUT),
    AP_STEP(BuildDeviceDictionaryLUTFinalize),
    AP_STEP(GetDeviceInstallableOptionsKeys),
    AP_STEP(GetDeviceInstallableOptionsKeysFinalize),
    AP_STEP(GetDeviceInstallableOptionsDefaultValues),
    AP_STEP(GetDeviceInstallableOptionsDefaultValuesFinalize),
    AP_STEP(GetDeviceInstallableOptionsDefaultValue),
    AP_STEP(GetDeviceInstallableOptionsDefaultValueFinalize),
    AP_STEP(GetDeviceMsg),
    AP_STEP(GetDeviceMsgFinalize),
    AP_STEP(SetDeviceDataFinalize),
    AP_ISSUE(GetServerData),
    AP_STEP(GetServerDataFinalize),
    AP_STEP(GetRipCount),
    AP_STEP(GetRipCountFinalize),
    AP_STEP(GetRipInfo),
    AP_STEP(GetRipInfoFinalize),
    AP_ISSUE(GetFeatureList),
    AP_STEP(GetFeatureListFinalize),
    AP_ISSUE(OpenSessionJOBM),
    AP_STEP(OpenSessionJOBMFinalize),
    AP_ISSUE(GetInstalledOptions),
    AP_STEP(GetInstalledOptionsFinalize),
    AP_STEP(OpenSessionACCT),
    AP_STEP(OpenSessionACCTFinalize),
    AP_STEP(OpenSessionFT),
    AP_STEP(OpenSessionFTFinalize),
    AP_STEP(CheckIfMediaServer),
    AP_STEP(CheckIfMediaServerFinalize),
    AP_STEP(GetLogo),
    AP_STEP(GetLogoFinalize),
    AP_STEP(CloseSessionFT),
    AP_STEP(CloseSessionFTFinalize),
    AP_ISSUE(OpenSessionSCAN),
    AP_STEP(OpenSessionSCANFinalize),
    AP_STEP(ConnectTransactionFinalize),
};

#undef AP_STEP
#undef AP_ISSUE

// Catches a missing or surplus entry, but not two entries in the wrong order; the position in the
// table has to match the step's number.
static_assert(sizeof ConnectSteps / sizeof ConnectSteps[0] == kStepConnectTransactionFinalize + 1,
              "one entry per connect step");

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

} // namespace

int32_t CComm_Concord::StartConnect(const CDataTransConnect& payload,
                                    CDataActionConcordConnect& action)
{
    // An empty user name picks the call that takes no user, password or client ID. Both calls fill
    // the action's handle record.
    if (payload.m_sUser.empty())
        return QUARNM_connect(payload.m_sDataSrc.c_str(), action.m_nConnectTimeout, -1,
                              action.m_pServerHandle.get(), action.Ticket());
    return INIT_connectToNonStandardServer(payload.m_sDataSrc.c_str(), payload.GetUser(),
                                           payload.GetPswd(), action.m_sClientID.c_str(), -1, -1,
                                           action.m_nConnectTimeout, action.m_pServerHandle.get(),
                                           action.Ticket());
}

void CComm_Concord::AddConnectTicket(const CStdStr<wchar_t>& dataSource,
                                     const CDataTransConnect& payload,
                                     const CDataActionConcordConnect& connect)
{
    // Its sessions hold the earlier connection's handle, which the new one would replace; it is
    // closed outside the lock.
    std::unique_ptr<CServerTicket> earlier;
    // Locals are destroyed in reverse order, so the mutex is released before `earlier` goes. Its
    // destructor joins a worker and calls the server, and other users of the map need not wait for
    // that.
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    earlier = m_Tickets.Detach(dataSource);
    // The detach has freed the name, so a new ticket is made here. With the earlier ticket still
    // in the map the call would return 0 and keep it.
    m_Tickets.AddTicket(dataSource, payload.m_sDataSrc, payload.m_sUser, payload.m_sPswd,
                        connect.m_sClientID, connect.m_nConnectTimeout);
}

CDataTransConnect* CComm_Concord::ConnectPayloadOf(CUserRequest& request)
{
    // Gives null both for a request without data and for one whose data is of another type; the
    // callers turn that into kApRequestDataNull.
    return dynamic_cast<CDataTransConnect*>(request.m_pTransData.get());
}

int32_t CComm_Concord::ConnectTimeOut() const
{
    return (m_nFlags & kAppFlagJobProperties) != 0 ? JobPropertiesConnectTimeOutSeconds
                                                   : ConnectTimeOutSeconds;
}

int32_t CComm_Concord::ConnectStepAfterSkips(int32_t step, uint64_t flags)
{
    for (const SkipRule& rule : SkipRules) {
        // Without kAppFlagMediaTypes and kAppFlagColumns, kStepReadMediaTypeInfo leads to
        // kStepGetColumns and from there to kStepBuildDeviceDictionaryLUT, all in one call. A step
        // without a matching rule comes back unchanged.
        if (rule.step == step && (flags & rule.flags) == 0)
            return ConnectStepAfterSkips(rule.to, flags);
    }
    return step;
}

// Runs one step for each call: the one in m_nStep, after the skips. The step itself sets the
// number of the next one, which lets the column groups and the option defaults loop back to an
// earlier step.
int32_t CComm_Concord::ConnectTransaction(CUserRequest& request)
{
    const int32_t step = request.m_nStep;
    if (step > kStepConnectTransactionFinalize) {
        request.m_nProgress = DoneProgress;
        return kApOk;
    }
    // A number below the error step is replaced by it and nothing runs in this call; the error
    // step is then handled by RunConnectStep.
    if (step < kStepError) {
        request.m_nStep = kStepError;
        request.m_bStepDone = true;
        return kApOk;
    }
    // A cancel that came after the last progress check would be lost to the next step's state.
    if (request.m_nState == kRequestStateCancel) {
        // Returning here also keeps FailConnect from replacing the cancel state with the error
        // state.
        CancelConnect(request);
        return kApRequestCanceled;
    }
    request.m_nStep = ConnectStepAfterSkips(step, m_nFlags);
    // Kept apart because the step changes m_nStep, and the check below needs the step that ran.
    const int32_t ran = request.m_nStep;
    int32_t result = RunConnectStep(request);
    const bool optionalDefaults = ran == kStepGetDeviceInstallableOptionsDefaultValues ||
                                  ran == kStepGetDeviceInstallableOptionsDefaultValuesFinalize;
    // A server without the call for the whole list of defaults does not fail the connect. The
    // finalize step has then already moved on to reading the defaults one key at a time.
    if (optionalDefaults && result == FunctionNotAvailable)
        result = kApOk;
    if (result != kApOk)
        FailConnect(request);
    return result;
}

int32_t CComm_Concord::RunConnectStep(CUserRequest& request)
{
    switch (request.m_nStep) {
    case kStepError:
        return TransactionStepError(request);
    case kStepConnect: {
        const int32_t prepared = PrepareConnectRequest(request);
        if (prepared != kApOk)
            return prepared;
        return (m_nFlags & kAppFlagJobProperties) != 0 ? ConnectJP(request) : Connect(request);
    }
    default:
        // Entry 0 is null, so kStepConnect must keep its own case above. ConnectTransaction has
        // already held back numbers past the end of the table.
        return ConnectSteps[request.m_nStep](*this, request);
    }
}

void CComm_Concord::FailConnect(CUserRequest& request)
{
    // A failure of the last step comes here as well, so an event registration that fails ends a
    // connect whose other steps all succeeded.
    request.m_nState = kRequestStateError;
    RemoveTicket(request.m_strDataSrcName);
    DataMgr().SetDataSrcConnectionState(request.m_strDataSrcName, kDataSourceNotConnected);
}

int32_t CComm_Concord::PrepareConnectRequest(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    // Set to the number of the last step, 63. The steps repeated for further devices cannot be
    // counted yet, as the device count is read later.
    request.m_nStepCount = kStepConnectTransactionFinalize;
    // Made once and used for every connect request. The request gets a bare pointer, so this
    // object has to outlive the requests it has prepared.
    if (m_pCancelConnect == nullptr)
        m_pCancelConnect = std::make_unique<CancelFunctor>(
            [this](CUserRequest& cancelled) { CancelConnect(cancelled); });
    request.m_pCancel = m_pCancelConnect.get();
    return kApOk;
}

int32_t CComm_Concord::Connect(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    const CDataTransConnect* payload = ConnectPayloadOf(request);
    if (payload == nullptr)
        return kApRequestDataNull;
    auto action = std::make_unique<CDataActionConcordConnect>(ConnectTimeOut(), false);
    // The reference stays valid after the move below, which hands over the ownership but leaves
    // the action where it is.
    CDataActionConcordConnect& connect = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = StartConnect(*payload, connect);
    // The ticket goes in while its main handle is still with the action. ConnectFinalize looks it
    // up by name to store the handle, and a cancel can detach it before that.
    if (result == kApOk)
        AddConnectTicket(request.m_strDataSrcName, *payload, connect);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ConnectFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    request.m_nState = kRequestStateCallIssued;
    auto* connect = dynamic_cast<CDataActionConcordConnect*>(request.m_pActionData.get());
    if (connect == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(connect->m_pTicket, false);
    int32_t result = connect->m_nActionResult;
    if (result == kApOk) {
        // Replaces the limit used for connecting. A failure to set it counts as a failed connect,
        // though the handle still goes to the ticket below.
        result = INIT_setTimeout(connect->m_pServerHandle.get(), ConnectedTimeOutSeconds, nullptr);
        connect->m_nConnectTimeout = ConnectedTimeOutSeconds;
    }
    // There is no ticket when a cancel has detached it since the connect was issued.
    CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    // Moved after a failure too, so that closing is left to the ticket. Moving the pointer keeps
    // the record at its address, and IsConnected depends on that: a copy elsewhere would no longer
    // match its own self pointer.
    ticket->m_pServerHandle = std::move(connect->m_pServerHandle);
    request.ReleaseActionData();
    if (result == kApOk)
        request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Connects within a single step: the handle is used as soon as StartConnect returns, and what
// ConnectFinalize does for the other modes is done here. A connect that fails at once returns
// before any ticket is added.
int32_t CComm_Concord::ConnectJP(CUserRequest& request)
{
    request.m_bStepDone = true;
    request.m_nState = kRequestStateCallIssued;
    const CDataTransConnect* payload = ConnectPayloadOf(request);
    if (payload == nullptr)
        return kApRequestDataNull;
    auto action = std::make_unique<CDataActionConcordConnect>(ConnectTimeOut(), true);
    CDataActionConcordConnect& connect = *action;
    request.m_pActionData = std::move(action);
    const int32_t connected = StartConnect(*payload, connect);
    if (connected != kApOk)
        return connected;
    AddConnectTicket(request.m_strDataSrcName, *payload, connect);
    const int32_t result =
        INIT_setTimeout(connect.m_pServerHandle.get(), ConnectedTimeOutSeconds, nullptr);
    connect.m_nConnectTimeout = ConnectedTimeOutSeconds;
    if (CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName))
        ticket->m_pServerHandle = std::move(connect.m_pServerHandle);
    request.ReleaseActionData();
    // Goes from step 0 to step 2, past ConnectFinalize, which would find no action data any more.
    if (result == kApOk)
        request.m_nStep = NextStep(NextStep(request.m_nStep));
    return result;
}

int32_t CComm_Concord::ConnectTransactionFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    const CDataTransConnect* payload = ConnectPayloadOf(request);
    if (payload == nullptr)
        return kApRequestDataNull;
    int32_t result = DataMgr().UpdateDataSource(request.m_strDataSrcName, payload);
    // Every registration is tried, even after one has failed, and the last failure is the one
    // reported: results of 0, -9 and 0 leave -9. A failure here also replaces the result of the
    // data-source update.
    for (const Registration registration : m_vRegistrations) {
        if (const int32_t registered = (this->*registration)(request.m_strDataSrcName))
            result = registered;
    }
    // The job log registration is left out for the user "Guest" and when none is set. An empty
    // user name does not count as "Guest".
    if (payload->m_sUser != "Guest" && m_pJobLogRegistration != nullptr) {
        if (const int32_t registered = (this->*m_pJobLogRegistration)(request.m_strDataSrcName))
            result = registered;
    }
    SetLastError(request.m_strDataSrcName, result);
    DataMgr().SetDataSrcConnectionState(
        request.m_strDataSrcName, result == kApOk ? kDataSourceConnected : kDataSourceNotConnected);
    request.m_nProgress = DoneProgress;
    return result;
}

void CComm_Concord::CancelConnect(CUserRequest& request)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexTickets);
        // The ticket is set aside and not destroyed, because its destructor joins the worker and
        // calls the server, which would happen under this lock. Its sessions and handle records
        // also stay alive for a call still using them.
        if (std::unique_ptr<CServerTicket> ticket = m_Tickets.Detach(request.m_strDataSrcName))
            m_vRetiredTickets.push_back(std::move(ticket));
    }
    DataMgr().SetDataSrcConnectionState(request.m_strDataSrcName, kDataSourceNotConnected);
}

} // namespace quarn_ap_internal_framework
