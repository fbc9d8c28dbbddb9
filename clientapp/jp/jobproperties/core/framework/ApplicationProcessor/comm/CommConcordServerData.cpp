// The connect's server and device data: device count and loop, device information, messages and
// support telephone, the device records, server information, RIPs, features, installed
// options, the drives of the file-transfer root and the server logo.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcordDevInfo.h"
#include "comm/CDataActionConcordFTInfo.h"
#include "comm/CDataActionConcordFeatureList.h"
#include "comm/CDataActionConcordRipInfo.h"
#include "comm/CDataActionConcordServerInfo.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "comm/ConnectSteps.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Fetches the server's and devices' data in pairs of steps and copies it into the connect payload.
// An issuing step puts action data on the request and lets the library write into it; its Finalize
// partner releases the ticket, copies what arrived and sets m_nStep. The device and RIP sequences
// loop by setting m_nStep back to an earlier step, with the list sizes or m_nCurrentDevice as
// their counters. Library records belong to the action data, so copying has to come before
// ReleaseActionData. The file-transfer steps instead share one action object, which must already
// be on the request.
constexpr int32_t FunctionNotAvailable = -100;
constexpr int32_t StepsPerDevice = 14;
constexpr int32_t StepsPerRip = 2;
constexpr int32_t HiddenEntry = 0x100;
constexpr const char* LogoServerPath = "/not-scsi0/KRD/bitmaps/oemlogo2.bmp";

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

// Gives null both for a request without action data and for one holding another type, so a single
// null test in a step also catches a call out of order.
template <class Action> Action* ActionOf(CUserRequest& request)
{
    return dynamic_cast<Action*>(request.m_pActionData.get());
}

// The text lists can be shorter than the device list, and a slot stays null if the library wrote
// nothing to it; both read as empty.
std::string TextOrEmpty(const std::deque<char*>& texts, std::size_t index)
{
    return index < texts.size() && texts[index] != nullptr ? texts[index] : "";
}

// The kind of a drive from its attribute word: the first matching bit decides.
int32_t DriveKind(int32_t attributes)
{
    // The order of the table matters when several bits are set: 0x30 matches 0x10 first and gives
    // 3, and 0xC0 gives 6, not 5. With none of the five bits set the default kind is returned.
    static constexpr std::pair<int32_t, int32_t> Kinds[] = {
        {0x08, 2}, {0x10, 3}, {0x20, 4}, {0x40, 6}, {0x80, 5}};
    for (const auto& [bit, kind] : Kinds) {
        if ((attributes & bit) != 0)
            return kind;
    }
    return CCalderDriveInfo::DefaultKind;
}

stDevInfo DeviceRecord(const ConcordDeviceInfo* info)
{
    stDevInfo device;
    // An empty slot still yields a default record, so the devices after it keep their positions.
    if (info == nullptr)
        return device;
    device.m_nIndex = info->index;
    device.m_nKind = info->kind;
    device.m_nQueuedJobs = info->queuedJobs;
    device.m_nState = info->state;
    device.m_nSpeedPpm = info->speedPpm;
    device.m_sName = info->name != nullptr ? info->name : "";
    device.m_sPrettyName = info->prettyName != nullptr ? info->prettyName : "";
    return device;
}

void AddColumns(CDeviceColumns& columns, CColumnInfoSrv& record)
{
    for (const auto& group : columns.m_vGroups) {
        if (group->m_ppKeys == nullptr)
            continue;
        for (int32_t j = 0; j < group->m_nKeyCount; ++j) {
            const char* key = group->m_ppKeys[j];
            if (key != nullptr && *key != '\0')
                record.AddColumn(CStdStr<wchar_t>(group->m_sGroup.c_str()), CStdStr<wchar_t>(key));
        }
        // The record has taken the keys by now, so the library's list can go. Clearing the pointer
        // makes another pass skip this group instead of reading or freeing the list again.
        freeStringList(group->m_ppKeys, group->m_nKeyCount);
        group->m_ppKeys = nullptr;
    }
}

// Each media-type value serves as its own display value.
void AddMediaTypes(const std::string& name, const stDeviceMediaTypes& types, CMediaTypeInfo& record)
{
    record.SetName(CStdStr<wchar_t>(name.c_str()));
    for (const std::string& value : types.m_vValues) {
        const CStdStr<wchar_t> wide(value.c_str());
        record.AddValue(wide, wide);
    }
    record.SetDefaultValue(CStdStr<wchar_t>(types.m_sDefault.c_str()));
}

using FeatureCall = ConcordResult (*)(ConcordServerHandle*, char***, char***, int32_t*,
                                      ConcordNBTicket*);

// Starts a name and value list call on new feature-list action data of the request, which
// keeps its code, and advances; the code.
int32_t StartFeatureCall(CUserRequest& request, ConcordServerHandle* handle, bool blocking,
                         FeatureCall call)
{
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcordFeatureList>(blocking);
    CDataActionConcordFeatureList& lists = *action;
    // The request owns the action before the call starts, because the library writes its lists
    // straight into it and, without blocking, may do so after this function has returned.
    request.m_pActionData = std::move(action);
    lists.m_nActionResult =
        call(handle, &lists.m_ppNames, &lists.m_ppValues, &lists.m_nCount, lists.Ticket());
    // The step moves on even when the call failed; the failure travels in the returned code and in
    // m_nActionResult.
    request.m_nStep = CComm_Concord::NextStep(request.m_nStep);
    return lists.m_nActionResult;
}

} // namespace

CDataActionConcordDevInfo* CComm_Concord::DevInfoOf(CUserRequest& request)
{
    return ActionOf<CDataActionConcordDevInfo>(request);
}

// Puts fresh device action data on the request, which the later device steps all share, then asks
// for the count and the device names. A missing server handle returns before the request's old
// action data is replaced.
int32_t CComm_Concord::GetDeviceCount(CUserRequest& request, bool blocking)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordDevInfo>(blocking);
    CDataActionConcordDevInfo& devices = *action;
    request.m_pActionData = std::move(action);
    const int32_t counted = DEV_getNumDevices(handle, &devices.m_nDeviceCount, devices.Ticket());
    // Only a blocking call has its final code at this point, so only then is it stored for the
    // collecting step.
    if (blocking)
        devices.m_nActionResult = counted;
    char** names = nullptr;
    int32_t length = 0;
    const int32_t listed = DEV_getDeviceNameList(handle, &names, &length, nullptr);
    // A failed name list outranks the count's code and returns before the step advances.
    if (listed != kApOk)
        return listed;
    if (names != nullptr) {
        // Without blocking the count call may still be writing the count; the names are kept
        // only against a count already known.
        if (blocking && length == devices.m_nDeviceCount && length >= 1)
            devices.m_vDeviceNames.assign(names, names + length);
        // The list is freed whether or not the names were kept, and a negative length is passed as
        // zero.
        freeStringList(names, std::max(length, 0));
    }
    request.m_nStep = NextStep(request.m_nStep);
    return counted;
}

int32_t CComm_Concord::GetDeviceCountFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    const int32_t result = devices->m_nActionResult;
    // Without devices the whole device loop is skipped: the next step is the server data, and the
    // action data goes now because no device step will use it. A failed count that left the number
    // at zero takes the same way, with its code returned.
    if (devices->m_nDeviceCount < 1) {
        request.m_nStep = kStepGetServerData;
        request.ReleaseActionData();
        return result;
    }
    // The step count already includes the steps of one device, hence the subtraction. With three
    // devices and a count of 40 it becomes 3 * 14 + 40 - 14 = 68; the lower limit of 1 keeps it
    // positive.
    request.m_nStepCount = std::max(
        devices->m_nDeviceCount * StepsPerDevice + request.m_nStepCount - StepsPerDevice, 1);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Reads the record of the next device. The index is not passed in but follows from how many slots
// the list already has, so each device must take exactly one slot.
int32_t CComm_Concord::GetDeviceInfo(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    // The slot is added before the call because the library writes the record's pointer into it.
    devices->m_vDeviceInfos.push_back(nullptr);
    devices->m_nCurrentDevice = static_cast<int32_t>(devices->m_vDeviceInfos.size()) - 1;
    const int32_t result = DEV_getInfo(handle, devices->m_nCurrentDevice,
                                       &devices->m_vDeviceInfos.back(), devices->Ticket());
    if (devices->m_bBlocking)
        devices->m_nActionResult = result;
    // After a failure the slot stays in the list and the step does not advance.
    if (result != kApOk)
        return result;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::GetDeviceInfoFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetDeviceInfoFinalize", request, false);
}

// Reads one default value of a device through the ATTR session into `text`, which must stay valid
// until the call is collected. It uses whatever Concord action data the request holds, and does
// not advance the step.
int32_t CComm_Concord::ReadDefaultAttr(int32_t device, const char* key, char** text,
                                       CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    auto* action = ActionOf<CDataActionConcord>(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (action == nullptr)
        return kApRequestDataNull;
    const int32_t result = ATTR_getDefault(session, device, key, text, action->Ticket());
    if (action->m_bBlocking)
        action->m_nActionResult = result;
    return result;
}

int32_t CComm_Concord::GetDeviceSupportPhone(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    // The new slot receives the text. These lists are deques, so slots appended later do not move
    // it, and its address stays good while a call is pending.
    devices->m_vSupportPhones.push_back(nullptr);
    // Advanced before the call, so the sequence moves on even if the read cannot be started.
    request.m_nStep = NextStep(request.m_nStep);
    return ReadDefaultAttr(devices->m_nCurrentDevice, "support_contact_phone",
                           &devices->m_vSupportPhones.back(), request);
}

int32_t CComm_Concord::GetDeviceSupportPhoneFinalize(CUserRequest& request)
{
    // The code is dropped on purpose of the return below: a device without a readable telephone
    // number does not stop the connect.
    FinalizeStep("CComm_Concord::GetDeviceSupportPhoneFinalize", request, false);
    return kApOk;
}

int32_t CComm_Concord::IssueDeviceMessages(CUserRequest& request,
                                           CDataActionConcordDevInfo& devices)
{
    request.m_nState = kRequestStateInTransaction;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // Both lists grow together, so one index serves the two messages of a device. A missing handle
    // returns earlier and adds to neither.
    devices.m_vMessages1.push_back(nullptr);
    devices.m_vMessages2.push_back(nullptr);
    const int32_t result =
        DEV_getMessages(handle, devices.m_nCurrentDevice, &devices.m_vMessages1.back(),
                        &devices.m_vMessages2.back(), devices.Ticket());
    devices.m_nActionResult = result;
    return result;
}

int32_t CComm_Concord::GetDeviceMsg(CUserRequest& request)
{
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    const int32_t result = IssueDeviceMessages(request, *devices);
    // The step advances whatever the result, so that GetDeviceMsgFinalize can decide between the
    // next device and the end of the loop.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// A device whose messages cannot be read keeps empty ones; the loop goes on to the next device.
int32_t CComm_Concord::GetDeviceMsgFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    // This is the turning point of the device loop. With three devices, indexes 0 and 1 go back to
    // opening a LOCL session, and index 2 moves on.
    if (devices->m_nCurrentDevice < devices->m_nDeviceCount - 1)
        request.m_nStep = kStepOpenSessionLOCL;
    else
        request.m_nStep = NextStep(request.m_nStep);
    ReleaseConcordTicket(devices->m_pTicket, false);
    // A failure is wiped from the shared action data so that it does not carry over to the next
    // device.
    devices->m_nActionResult = kApOk;
    return kApOk;
}

// Builds one record per slot of m_vDeviceInfos, joining the parallel lists by index; a list that
// is too short contributes empty values. Column key lists are used up on the way, so a second run
// would find no columns.
void CComm_Concord::StoreDeviceRecords(CUserRequest& request, CDataActionConcordDevInfo& devices)
{
    CDataTransConnect* payload = ConnectPayloadOf(request);
    for (std::size_t i = 0; i < devices.m_vDeviceInfos.size(); ++i) {
        stDevInfo device = DeviceRecord(devices.m_vDeviceInfos[i]);
        if (i < devices.m_vDeviceColumns.size() && devices.m_vDeviceColumns[i] != nullptr)
            AddColumns(*devices.m_vDeviceColumns[i], device.m_Columns);
        // The media type name is set even for a device that has no types of its own; it then gets
        // no values and an empty default.
        AddMediaTypes(devices.m_sMediaTypeName,
                      i < devices.m_vMediaTypes.size() ? devices.m_vMediaTypes[i]
                                                       : stDeviceMediaTypes{},
                      device.m_MediaType);
        device.m_sMessage1 = TextOrEmpty(devices.m_vMessages1, i);
        device.m_sMessage2 = TextOrEmpty(devices.m_vMessages2, i);
        device.m_sSupportPhone = TextOrEmpty(devices.m_vSupportPhones, i);
        if (payload != nullptr) {
            // Each device adds one entry to both lists, so they grow in step and can be matched by
            // index.
            payload->m_vDevices.push_back(std::move(device));
            payload->m_vOutputCounters.push_back(CDeviceOutputCounters{"???"});
        }
    }
}

int32_t CComm_Concord::SetDeviceDataFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    // The data source may have gone since the calls were issued; nothing is stored then and the
    // step stays where it is.
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    request.m_nStep = NextStep(request.m_nStep);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    StoreDeviceRecords(request, *devices);
    // Must follow StoreDeviceRecords, which reads the library's memory through pointers held in
    // the action data.
    request.ReleaseActionData(); // releases the records and texts of the library
    return kApOk;
}

// Replaces the request's action data with one for the server record, so the device records must
// have been stored before this step.
int32_t CComm_Concord::GetServerData(CUserRequest& request, bool blocking)
{
    request.m_nState = kRequestStateInTransaction;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordServerInfo>(blocking);
    CDataActionConcordServerInfo& server = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = SERVER_getInfo(handle, &server.m_pServerInfo, server.Ticket());
    if (blocking)
        server.m_nActionResult = result;
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetServerDataFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* server = ActionOf<CDataActionConcordServerInfo>(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (server == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(server->m_pTicket, false);
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    // A refused call and a successful one without a record end in the same code, so the library's
    // own code does not reach the caller from here.
    int32_t result = kApErrorGettingServerInfo;
    if (server->m_nActionResult == kApOk && server->m_pServerInfo != nullptr) {
        // The record is handed over before ReleaseActionData below frees it.
        payload->m_pServerInfo->Assign(*server->m_pServerInfo);
        result = kApOk;
    }
    request.m_nStep = NextStep(request.m_nStep);
    request.ReleaseActionData(); // releases the record
    return result;
}

// Starts the RIP sequence with new action data, which GetRipInfo then fills one record at a time.
int32_t CComm_Concord::GetRipCount(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcordRipInfo>();
    CDataActionConcordRipInfo& rips = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = SERVER_getNumRips(handle, &rips.m_nRipCount, rips.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetRipCountFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* rips = ActionOf<CDataActionConcordRipInfo>(request);
    if (rips == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(rips->m_pTicket, false);
    if (rips->m_nRipCount > 0 && rips->m_nActionResult == kApOk) {
        // One RIP's two steps are already counted. With three RIPs and a count of 20 it becomes 20
        // + 2 * 3 - 2 = 24.
        request.m_nStepCount =
            std::max(request.m_nStepCount + StepsPerRip * rips->m_nRipCount - StepsPerRip, 1);
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    // No RIPs and a failed count are treated alike: the RIP steps are skipped, the sequence goes
    // on with the features, and kApOk is returned.
    request.ReleaseActionData();
    request.m_nStep = kStepGetFeatureList;
    return kApOk;
}

int32_t CComm_Concord::GetRipInfo(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    auto* rips = ActionOf<CDataActionConcordRipInfo>(request);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    if (rips == nullptr)
        return kApRequestDataNull;
    // The list size before the append is the index to ask for, so the first call reads RIP 0 and
    // the collecting step needs no counter of its own.
    const int32_t index = static_cast<int32_t>(rips->m_vRips.size());
    rips->m_vRips.push_back(nullptr);
    const int32_t result = SERVER_getRipInfo(handle, index, &rips->m_vRips.back(), rips->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetRipInfoFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* rips = ActionOf<CDataActionConcordRipInfo>(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (rips == nullptr || payload == nullptr)
        return kApRequestDataNull;
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    ReleaseConcordTicket(rips->m_pTicket, false);
    // One failed record ends the RIP loop without failing the connect. The records read before it
    // are not copied, because copying happens only after the last one.
    if (rips->m_nActionResult != kApOk) {
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    // Goes back for another record until the list is as long as the count: with three RIPs this
    // happens after the first and the second.
    if (static_cast<int32_t>(rips->m_vRips.size()) < rips->m_nRipCount) {
        request.m_nStep = kStepGetRipInfo;
        return kApOk;
    }
    request.m_nStep = NextStep(request.m_nStep);
    for (const ConcordRipInfo* rip : rips->m_vRips) {
        if (rip == nullptr)
            continue;
        // Names and states are copied by value, as the library's records are freed right after the
        // loop.
        payload->m_vRips.push_back(stRipInfo{rip->index, rip->kind, rip->state,
                                             rip->name != nullptr ? rip->name : "",
                                             rip->status != nullptr ? rip->status : ""});
    }
    request.ReleaseActionData(); // releases the records
    return kApOk;
}

int32_t CComm_Concord::GetFeatureList(CUserRequest& request, bool blocking)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    return StartFeatureCall(request, handle, blocking, FEAT_getFeatureList);
}

int32_t CComm_Concord::GetFeatureListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* features = ActionOf<CDataActionConcordFeatureList>(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (features == nullptr || payload == nullptr)
        return kApRequestDataNull;
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    ReleaseConcordTicket(features->m_pTicket, false);
    const int32_t result = features->m_nActionResult;
    // The result is part of the loop condition, so a failed call copies nothing and still reaches
    // the step change and release below.
    for (int32_t i = 0; result == kApOk && features->m_ppNames != nullptr && i < features->m_nCount;
         ++i) {
        if (features->m_ppNames[i] == nullptr)
            continue;
        // A feature without a value is kept with an empty one, while one without a name has been
        // skipped above.
        const char* value = features->m_ppValues != nullptr ? features->m_ppValues[i] : nullptr;
        payload->m_mapFeatures.emplace(StrFmt::string2String(features->m_ppNames[i]),
                                       StrFmt::string2String(value != nullptr ? value : ""));
    }
    request.m_nStep = NextStep(request.m_nStep);
    request.ReleaseActionData(); // releases both lists
    return result;
}

int32_t CComm_Concord::GetInstalledOptions(CUserRequest& request, bool blocking)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // The call's code is left to the collecting step, which alone knows that -100 is acceptable.
    // Only a missing server handle is reported from here.
    StartFeatureCall(request, handle, blocking, FEAT_getFeatureOptions);
    return kApOk;
}

int32_t CComm_Concord::GetInstalledOptionsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* options = ActionOf<CDataActionConcordFeatureList>(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (options == nullptr || payload == nullptr)
        return kApRequestDataNull;
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    ReleaseConcordTicket(options->m_pTicket, false);
    int32_t result = options->m_nActionResult;
    if (result == kApOk) {
        for (int32_t i = 0; options->m_ppNames != nullptr && i < options->m_nCount; ++i) {
            const char* value = options->m_ppValues != nullptr ? options->m_ppValues[i] : nullptr;
            // An option without a name is stored with an empty name, unlike a feature, so
            // positions match the library's list.
            payload->m_vOptions.push_back(
                stOptionsInfo{options->m_ppNames[i] != nullptr ? options->m_ppNames[i] : "",
                              value != nullptr ? value : ""});
        }
    }
    // A server that does not offer the call (-100) counts as having no options. With another
    // failure the data source is removed altogether and the code returned.
    if (result == kApOk || result == FunctionNotAvailable)
        result = kApOk;
    else
        DataMgr().RemoveDataSource(request.m_strDataSrcName);
    request.m_nStep = NextStep(request.m_nStep);
    request.ReleaseActionData(); // releases both lists
    return result;
}

// Lists the directory named in the file-transfer action data. It creates no action data itself, so
// the session and path must have been set up by an earlier step.
int32_t CComm_Concord::CheckIfMediaServer(CUserRequest& request)
{
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FT_dirList(info->m_pSession.get(), info->m_pszDirPath.c_str(),
                                      &info->m_pDirList, info->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CheckIfMediaServerFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (info == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(info->m_pTicket, false);
    const ConcordDirList* list = info->m_pDirList;
    if (info->m_nActionResult == kApOk && list != nullptr && list->entries != nullptr) {
        for (int32_t i = 0; i < list->entryCount; ++i) {
            const ConcordDirEntry& entry = list->entries[i];
            // Bit 0x100 lies outside the bits DriveKind looks at, so it filters an entry without
            // affecting its kind.
            if ((entry.flags & HiddenEntry) != 0 || entry.name == nullptr)
                continue;
            auto drive = std::make_unique<CCalderDriveInfo>();
            drive->m_strName = CStdStr<wchar_t>(entry.name);
            drive->m_nKind = DriveKind(entry.flags);
            payload->m_vDrives.push_back(std::move(drive));
        }
    }
    // The outcome of the listing is forgotten here: a server that cannot list its drives just adds
    // none, and the method still returns kApOk.
    info->m_nActionResult = kApOk;
    if (info->m_pDirList != nullptr) {
        info->m_nActionResult =
            FT_freeDirList(GetSrvHandleEx(request.m_strDataSrcName), info->m_pDirList, nullptr);
        // Cleared after freeing, so the action data, which stays on the request, holds no stale
        // pointer.
        info->m_pDirList = nullptr;
    }
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// Starts the transfer of the logo, reusing the file-transfer action data: the first path names the
// file on the server, the second the local file that GetLogoFinalize passes on.
int32_t CComm_Concord::GetLogo(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    info->m_strFirstPath = LogoServerPath;
    // Advanced before the local path is looked up, so a failed lookup returns with the step
    // already moved.
    request.m_nStep = NextStep(request.m_nStep);
    const int32_t located =
        DataMgr().GetLogoFilePath(request.m_strDataSrcName, info->m_strSecondPath);
    if (located != kApOk)
        return located;
    return GetRemoteFile(info);
}

int32_t CComm_Concord::GetLogoFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* info = ActionOf<CDataActionConcordFTInfo>(request);
    if (info == nullptr)
        return kApRequestDataNull;
    int32_t result = kApOk;
    ReleaseConcordTicket(info->m_pTicket, false);
    // The data manager hears of the file only after a successful transfer. A failed one leaves the
    // result at kApOk, so a missing logo does not fail the connect, whereas a failed update is
    // returned.
    if (info->m_nActionResult == kApOk)
        result = DataMgr().UpdateLogoFile(request.m_strDataSrcName,
                                          StrFmt::string2String(info->m_strSecondPath));
    info->m_nActionResult = kApOk;
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

} // namespace quarn_ap_internal_framework
