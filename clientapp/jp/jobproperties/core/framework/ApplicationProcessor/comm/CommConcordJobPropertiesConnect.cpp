// The job-properties connects: the connect sequence on the caller's thread with blocking calls,
// each issuing step followed at once by its collecting step.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/CDataActionConcordConnect.h"
#include "comm/CDataActionConcordDevInfo.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "text/ServerEncodings.h"
#include "gateway/SingletonHolderMod.h"
#include "gateway/stAppSettings.h"

#include <cstddef>

namespace quarn_ap_internal_framework {

namespace {

// Runs a server connect as one straight run of blocking calls. BlockConnectJP goes from the server
// connection through the ATTR session and the device loop to the server-wide steps, while
// BlockConnectJPLight opens at most one LOCL session and skips the rest. An issuing step hands its
// data to the collecting step through the request's action data; lasting results go to the connect
// payload and the data source's ticket. The server connection must come first, because later steps
// look up its handle by data source name. For several steps the collecting half runs even when
// issuing failed, and FirstFailure picks the code.
constexpr int32_t ConnectTimeOutSeconds = 20;

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

// The issuing code outranks the collecting one: (-100, kApOk) gives -100, (kApOk, 5) gives 5, and
// kApOk comes back only when both succeeded.
int32_t FirstFailure(int32_t first, int32_t second)
{
    return first != kApOk ? first : second;
}

// Grows `slots` with empty entries up to `device`, so that the entry appended next is that
// device's whatever the devices before it left.
template <class Slots> void PadToDevice(Slots& slots, int32_t device)
{
    const auto index = static_cast<std::size_t>(device);
    // Slots are added but never removed: an empty list padded for device 2 gets two empty entries,
    // so the next append lands at index 2.
    if (slots.size() < index)
        slots.resize(index);
}

} // namespace

int32_t CComm_Concord::SettingsTimeOut() const
{
    // Without a gateway the value is the one a default-constructed stAppSettings carries.
    return m_pGateway != nullptr ? m_pGateway->GetSettingsTimeOut() : stAppSettings{}.m_nTimeout;
}

// Connects under connectTimeOut, then switches the open handle to handleTimeOut for the calls that
// follow. On failure the data source is marked not connected and the code of StartConnect is
// returned.
int32_t CComm_Concord::BlockConnectServer(CUserRequest& request, int32_t connectTimeOut,
                                          int32_t handleTimeOut)
{
    request.m_bStepDone = true;
    request.m_nState = kRequestStateCallIssued;
    const CDataTransConnect* payload = ConnectPayloadOf(request);
    if (payload == nullptr)
        return kApRequestDataNull;
    auto action = std::make_unique<CDataActionConcordConnect>(connectTimeOut, true);
    // Moving the unique_ptr leaves the object where it is, so this reference stays good until
    // ReleaseActionData below.
    CDataActionConcordConnect& connect = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = StartConnect(*payload, connect);
    connect.m_nActionResult = result;
    if (result == kApOk) {
        AddConnectTicket(request.m_strDataSrcName, *payload, connect);
    } else {
        request.m_nState = kRequestStateError;
        DataMgr().SetDataSrcConnectionState(request.m_strDataSrcName, kDataSourceNotConnected);
    }
    SetLastError(request.m_strDataSrcName, result);
    if (result == kApOk) {
        connect.m_nConnectTimeout = handleTimeOut;
        // The timeout is set while the action still owns the handle. The handle then moves into
        // the ticket, which must happen before ReleaseActionData, or it would go away with the
        // action.
        INIT_setTimeout(connect.m_pServerHandle.get(), handleTimeOut, nullptr);
        if (CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName))
            ticket->m_pServerHandle = std::move(connect.m_pServerHandle);
    }
    request.ReleaseActionData();
    return result;
}

void CComm_Concord::ReadServerEncoding(const CStdStr<wchar_t>& dataSource)
{
    char* name = nullptr;
    if (LOCL_getDefaultEncoding(GetSrvHandle(dataSource), &name, nullptr) == kApOk &&
        name != nullptr)
        SetServerEncoding(dataSource, ServerEncodingName(name));
    // Freed outside the test, so that a name handed out together with a failure code does not
    // leak.
    concord_free(name);
}

int32_t CComm_Concord::BlockOpenATTR(CUserRequest& request)
{
    const int32_t opened = OpenSessionATTR(request, true);
    const int32_t collected = OpenSessionATTRFinalize(request);
    // A session that is not open outranks both step codes: the caller gets kApDataSourceNotFound
    // whatever they were.
    if (!IsSessionOpen(GetATTRSessionHandle(request.m_strDataSrcName)))
        return kApDataSourceNotFound;
    return FirstFailure(opened, collected);
}

// Every per-device slot stays at its device's index: a device whose session or information
// fails leaves an empty one.
int32_t CComm_Concord::BlockReadDevice(CUserRequest& request, CDataActionConcordDevInfo& devices,
                                       int32_t device)
{
    devices.m_nCurrentDevice = device;
    // GetDeviceInfo appends its record and takes the device index from the new size, so the list
    // must hold exactly `device` entries by then. If device 0 failed before its append, device 1
    // pads the empty list to one entry and still lands at index 1.
    PadToDevice(devices.m_vDeviceInfos, device);
    if (CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName))
        PadToDevice(ticket->m_vLOCLSessions, device);
    int32_t result = OpenSessionLOCL(request);
    if (result == kApOk)
        result = OpenSessionLOCLFinalize(request);
    if (result == kApOk)
        result = GetDeviceInfo(request);
    if (result == kApOk)
        result = GetDeviceInfoFinalize(request);
    return result;
}

// All defaults in one call; a server that cannot (-100, or any other failure) is asked one key
// at a time.
void CComm_Concord::BlockReadInstallableOptions(CUserRequest& request,
                                                CDataActionConcordDevInfo& devices)
{
    CDataTransConnect* payload = ConnectPayloadOf(request);
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    if (payload == nullptr || !IsSessionOpen(session))
        return;
    PadToDevice(payload->m_vInstallableOptions, devices.m_nCurrentDevice);
    // One action object serves the whole device loop, so the keys of the device before are dropped
    // first.
    devices.ReleaseInstallableKeys();
    if (!RequestInstallableKeys(session, devices))
        return;
    GetDeviceInstallableOptionsKeysFinalize(request);
    if (devices.m_ppInstallableKeys == nullptr)
        return; // the category holds no key
    // The collecting step runs even if issuing failed; a failure of either one leads to the loop
    // below.
    const int32_t issued = GetDeviceInstallableOptionsDefaultValues(request);
    if (FirstFailure(issued, GetDeviceInstallableOptionsDefaultValuesFinalize(request)) == kApOk)
        return;
    const int32_t keyCount = devices.m_nInstallableKeyCount;
    // The steps take no key argument, so the loop supplies only the number of rounds.
    for (int32_t key = 0; key < keyCount; ++key) {
        GetDeviceInstallableOptionsDefaultValue(request);
        GetDeviceInstallableOptionsDefaultValueFinalize(request);
    }
}

// Only the last device's failure is the loop's result.
int32_t CComm_Concord::BlockReadDevices(CUserRequest& request, int32_t& deviceCount)
{
    // The code is stored first because C++ does not fix the order in which arguments are
    // evaluated, and collecting must come second. The test after it counts a nonzero code as
    // failure and so relies on kApOk being zero.
    const int32_t issued = GetDeviceCount(request, true);
    if (const int32_t counted = FirstFailure(issued, GetDeviceCountFinalize(request)))
        return counted;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    deviceCount = devices != nullptr ? devices->m_nDeviceCount : 0;
    // GetDeviceCountFinalize releases the action data when there is no device, so null here means
    // zero devices and not an error.
    if (devices == nullptr)
        return kApOk;
    int32_t lastDevice = kApOk;
    for (int32_t device = 0; device < devices->m_nDeviceCount; ++device) {
        lastDevice = BlockReadDevice(request, *devices, device);
        BlockReadInstallableOptions(request, *devices);
    }
    // Records are stored only past this point. With three devices, a failure of the first still
    // lets all three records through, while a failure of the third stores none.
    if (lastDevice != kApOk)
        return lastDevice;
    return SetDeviceDataFinalize(request);
}

int32_t CComm_Concord::BlockConnectJP(CUserRequest& request, int32_t& deviceCount,
                                      const CStdStr<wchar_t>& locale)
{
    // The job-properties flag replaces the fixed 20 seconds for connecting with the configured
    // timeout; the handle timeout is the configured one either way.
    const int32_t connectTimeOut =
        (m_nFlags & kAppFlagJobProperties) != 0 ? SettingsTimeOut() : ConnectTimeOutSeconds;
    if (const int32_t connected = BlockConnectServer(request, connectTimeOut, SettingsTimeOut()))
        return connected;
    SetLocale(request.m_strDataSrcName, locale);
    ReadServerEncoding(request.m_strDataSrcName);
    if (const int32_t opened = BlockOpenATTR(request))
        return opened;
    if (const int32_t devices = BlockReadDevices(request, deviceCount))
        return devices;
    using Issue = int32_t (CComm_Concord::*)(CUserRequest&, bool);
    static constexpr std::pair<Issue, Step> ServerSteps[] = {
        {&CComm_Concord::GetServerData, &CComm_Concord::GetServerDataFinalize},
        {&CComm_Concord::GetFeatureList, &CComm_Concord::GetFeatureListFinalize},
        {&CComm_Concord::OpenSessionJOBM, &CComm_Concord::OpenSessionJOBMFinalize},
        {&CComm_Concord::GetInstalledOptions, &CComm_Concord::GetInstalledOptionsFinalize},
    };
    // The pairs run in table order and the first failing pair ends the connect.
    // GetInstalledOptions does not return the library's code, so a refused options call shows up
    // only in its collecting step.
    for (const auto& [issue, finalize] : ServerSteps) {
        const int32_t issued = (this->*issue)(request, true);
        if (const int32_t result = FirstFailure(issued, (this->*finalize)(request)))
            return result;
    }
    return ConnectTransactionFinalize(request);
}

int32_t CComm_Concord::BlockConnectJPLight(CUserRequest& request, int32_t timeOut)
{
    if (const int32_t connected = BlockConnectServer(request, timeOut, timeOut))
        return connected;
    if (const int32_t opened = BlockOpenATTR(request))
        return opened;
    // Both codes are dropped; the surviving action data decides. With no device it has been
    // released, and the connect finishes without a LOCL session.
    GetDeviceCount(request, true);
    GetDeviceCountFinalize(request);
    if (DevInfoOf(request) != nullptr) {
        int32_t result = OpenSessionLOCL(request);
        if (result == kApOk)
            result = OpenSessionLOCLFinalize(request);
        if (result != kApOk)
            return result;
    }
    return ConnectTransactionFinalize(request);
}

} // namespace quarn_ap_internal_framework
