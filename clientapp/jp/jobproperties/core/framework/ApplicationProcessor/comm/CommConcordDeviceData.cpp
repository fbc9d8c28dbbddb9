// The connect's per-device attribute steps: mixed-media support, tab-media types, column groups,
// the device's dictionary and the installable options with their defaults.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/CDataActionConcordDevInfo.h"
#include "comm/CDataTransConnect.h"
#include "comm/ConnectSteps.h"

#include <cstring>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t FunctionNotAvailable = -100;
// Replaces the handle's normal limit just around the call that asks for all option defaults at
// once.
constexpr int32_t DefaultsTimeOutSeconds = 45;

// Mixed-media flag bits of a device.
constexpr int32_t MixedMediaOther = 0x01;
constexpr int32_t Chapter = 0x02;
constexpr int32_t SubsetFinishing = 0x04;
constexpr int32_t Insertion = 0x08;
constexpr int32_t Version12 = 0x10;
constexpr int32_t Version13 = 0x20;
constexpr int32_t Tabs = 0x40;
// The three bits together are 0x02 | 0x04 | 0x08 = 0x0E, which a single attribute sets in one go.
constexpr int32_t ChapterSeparation = Chapter | SubsetFinishing | Insertion;

// Media-type value flags.
constexpr int32_t DefaultValue = 0x01;
// Counts until a value marked DefaultValue turns up.
constexpr int32_t DefaultCandidate = 0x02;

int32_t VersionBits(const ConcordAttributeKey& key)
{
    // Without a "version" item the result stays 0x01. A version of "12" gives 0x10, "13" gives
    // 0x20, and another or a null value gives 0x01 again. The result is therefore never 0, which
    // leaves 0 to mean that the attribute could not be read.
    int32_t flags = MixedMediaOther;
    for (int32_t i = 0; key.itemNames != nullptr && i < key.itemCount; ++i) {
        if (key.itemNames[i] == nullptr || std::strcmp(key.itemNames[i], "version") != 0)
            continue;
        const char* value = key.itemValues != nullptr ? key.itemValues[i] : nullptr;
        // Cleared for each version item and set again below if the value is unknown. Two items
        // "12" and "13" add up to 0x30.
        flags &= ~MixedMediaOther;
        if (value != nullptr && std::strcmp(value, "12") == 0)
            flags |= Version12;
        else if (value != nullptr && std::strcmp(value, "13") == 0)
            flags |= Version13;
        else
            flags |= MixedMediaOther;
    }
    return flags;
}

// The entry that describes the value list itself: items "type", "editable", "polymorphic".
bool IsDescriptor(const ConcordAttributeKeyValue& value)
{
    static const char* const Names[] = {"type", "editable", "polymorphic"};
    // The three names must stand in exactly this order and be the only items; otherwise the entry
    // counts as a normal value.
    if (value.itemCount != 3 || value.itemNames == nullptr)
        return false;
    for (int32_t i = 0; i < 3; ++i) {
        if (value.itemNames[i] == nullptr || std::strcmp(value.itemNames[i], Names[i]) != 0)
            return false;
    }
    return true;
}

void CollectMediaTypes(const ConcordAttributeKey& key, stDeviceMediaTypes& types)
{
    // Once a DefaultValue has been seen, later candidates are ignored. With flags 2, 1, 2 on three
    // values, the first sets the default, the second replaces it and the third changes nothing.
    // Among several values with the same flag the last one wins.
    bool defaultSet = false;
    for (int32_t i = 0; key.values != nullptr && i < key.valueCount; ++i) {
        const ConcordAttributeKeyValue& value = key.values[i];
        // Skips a text that begins with the character '0', whatever follows it. A skipped entry
        // cannot become the default either, even if its flag says so. An empty text is kept.
        if (value.text == nullptr || value.text[0] == '0' || IsDescriptor(value))
            continue;
        types.m_vValues.push_back(value.text);
        // Without a flag array the values are still collected, but none of them becomes the
        // default.
        const int32_t flags = key.valueFlags != nullptr ? key.valueFlags[i] : 0;
        if ((flags & DefaultValue) != 0) {
            types.m_sDefault = value.text;
            defaultSet = true;
        } else if ((flags & DefaultCandidate) != 0 && !defaultSet) {
            types.m_sDefault = value.text;
        }
    }
}

int32_t& DeviceFlags(CDataActionConcordDevInfo& devices)
{
    const std::size_t index = static_cast<std::size_t>(devices.m_nCurrentDevice);
    // Grows the list on demand and fills it with zeros: for device 2 and a list of one entry, the
    // size becomes 3. The returned reference is good until the list grows again, so it should be
    // used at once.
    if (devices.m_vMixedMediaFlags.size() <= index)
        devices.m_vMixedMediaFlags.resize(index + 1, 0);
    return devices.m_vMixedMediaFlags[index];
}

} // namespace

// Issues the read of one attribute of the current device. The outcome is judged later by the
// matching finalize step, from m_nActionResult and the key stored in the action.
int32_t CComm_Concord::GetAttributeKey(const char* key, CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    // The call overwrites both pointers, so a key left by an earlier step has to be released
    // first.
    devices->ReleaseAttributeKey();
    const int32_t result =
        ATTR_getAttributeKey(session, devices->m_nCurrentDevice, key, &devices->m_pAttributeKey,
                             &devices->m_pAttributeKeyBuffer, devices->Ticket());
    // A blocking call has its outcome in the return value, which is stored where the finalize step
    // looks for it.
    if (devices->m_bBlocking)
        devices->m_nActionResult = result;
    return result;
}

int32_t CComm_Concord::IssueAttributeStep(const char* key, CUserRequest& request)
{
    const int32_t result = GetAttributeKey(key, request);
    // The step number moves on even if the call could not be issued; the returned error is what
    // ends the connect.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Shared end of the steps that read one on/off attribute. That the read succeeded is enough to set
// the bit, and the attribute's contents are not looked at. A device without the attribute keeps
// the bit unset and the connect goes on.
int32_t CComm_Concord::FinalizeAttributeFlag(CUserRequest& request, int32_t bit)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    if (devices->m_nActionResult == kApOk)
        DeviceFlags(*devices) |= bit;
    devices->ReleaseAttributeKey();
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::GetDeviceMixedMediaVersion(CUserRequest& request)
{
    const int32_t result = GetAttributeKey("QnMixedMedia", request);
    // Moves on after success alone, unlike IssueAttributeStep.
    if (result == kApOk)
        request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetDeviceMixedMediaVersionFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    if (!IsSessionOpen(GetATTRSessionHandle(request.m_strDataSrcName)))
        return kApDataSourceNotFound;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    // Stays 0 if the attribute could not be read, which below means no mixed media and leads past
    // all of its steps.
    int32_t flags = 0;
    if (devices->m_nActionResult == kApOk && devices->m_pAttributeKey != nullptr)
        flags = VersionBits(*devices->m_pAttributeKey);
    devices->ReleaseAttributeKey();
    // Versions 12 and 13 go on with the chapter attribute and the steps after it. An unknown
    // version, flags 0x01, goes straight to chapter separation.
    if ((flags & (Version12 | Version13)) != 0)
        request.m_nStep = kStepGetDeviceEnableChapter;
    else if ((flags & MixedMediaOther) != 0)
        request.m_nStep = kStepGetDeviceChapterSeparation;
    else
        request.m_nStep = kStepGetDeviceSupportPhone;
    // Assigned and not added, so this is the base on which the following steps set their bits.
    // Version 12 with chapter and tabs ends as 0x10 | 0x02 | 0x40 = 0x52.
    DeviceFlags(*devices) = flags;
    return kApOk;
}

int32_t CComm_Concord::GetDeviceEnableChapter(CUserRequest& request)
{
    return IssueAttributeStep("QnEnableChapter", request);
}

int32_t CComm_Concord::GetDeviceEnableChapterFinalize(CUserRequest& request)
{
    return FinalizeAttributeFlag(request, Chapter);
}

int32_t CComm_Concord::GetDeviceEnableSubsetFinishing(CUserRequest& request)
{
    return IssueAttributeStep("QnEnableSubsetFinishing", request);
}

int32_t CComm_Concord::GetDeviceEnableSubsetFinishingFinalize(CUserRequest& request)
{
    return FinalizeAttributeFlag(request, SubsetFinishing);
}

int32_t CComm_Concord::GetDeviceEnableMixedMediaInsertion(CUserRequest& request)
{
    return IssueAttributeStep("QnEnableMixedMediaInsertion", request);
}

int32_t CComm_Concord::GetDeviceEnableMixedMediaInsertionFinalize(CUserRequest& request)
{
    return FinalizeAttributeFlag(request, Insertion);
}

int32_t CComm_Concord::GetDeviceEnableMixedMediaTabs(CUserRequest& request)
{
    return IssueAttributeStep("QnEnableMixedMediaTabs", request);
}

int32_t CComm_Concord::GetDeviceEnableMixedMediaTabsFinalize(CUserRequest& request)
{
    return FinalizeAttributeFlag(request, Tabs);
}

int32_t CComm_Concord::GetDeviceChapterSeparation(CUserRequest& request)
{
    return IssueAttributeStep("QnChapterSep", request);
}

int32_t CComm_Concord::GetDeviceChapterSeparationFinalize(CUserRequest& request)
{
    // On a device of unknown version this turns 0x01 into 0x0F.
    return FinalizeAttributeFlag(request, ChapterSeparation);
}

int32_t CComm_Concord::ReadMediaTypeInfo(CUserRequest& request)
{
    return IssueAttributeStep("QnTabMedia", request);
}

int32_t CComm_Concord::ReadMediaTypeInfoFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    if (!IsSessionOpen(GetATTRSessionHandle(request.m_strDataSrcName)))
        return kApDataSourceNotFound;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    stDeviceMediaTypes& types = devices->CurrentMediaTypes();
    // A device whose key cannot be read gets no media types from this step, and the connect goes
    // on without them.
    if (devices->m_nActionResult == kApOk && devices->m_pAttributeKey != nullptr)
        CollectMediaTypes(*devices->m_pAttributeKey, types);
    devices->ReleaseAttributeKey();
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::GetAttributeKeys(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    // Cleared before the call, so that the result of an earlier step is not taken for this one's.
    devices->m_nActionResult = kApOk;
    const std::size_t device = static_cast<std::size_t>(devices->m_nCurrentDevice);
    // The record is made when the device's first group is read. Device 0 finds size 0 and adds
    // one; its next group finds size 1 and uses the same record; device 1 then adds the second. A
    // device number beyond the size is refused below, so the index stays equal to the device
    // number.
    if (devices->m_vDeviceColumns.size() == device)
        devices->m_vDeviceColumns.push_back(std::make_unique<CDeviceColumns>());
    if (device >= devices->m_vDeviceColumns.size())
        return kApIndexOutOfBounds;
    CDeviceColumns& columns = *devices->m_vDeviceColumns[device];
    if (columns.m_nCurrentGroup >= columns.m_vGroups.size())
        return kApIndexOutOfBounds;
    // The lists go into the group's own record, so reading the next group does not overwrite them.
    stDeviceScopeColumns& group = *columns.m_vGroups[columns.m_nCurrentGroup];
    const int32_t result = ATTR_getAttributeKeys(
        session, devices->m_nCurrentDevice, group.m_sGroup.c_str(), &group.m_ppKeys,
        &group.m_ppSecondList, &group.m_pBuffer, &group.m_nKeyCount, devices->Ticket());
    if (devices->m_bBlocking)
        devices->m_nActionResult = result;
    return result;
}

int32_t CComm_Concord::GetColumns(CUserRequest& request)
{
    const int32_t result = GetAttributeKeys(request);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Loops over the column groups of the device by sending the request back to kStepGetColumns. The
// result of the read is not checked, so a group that could not be read does not stop the others.
int32_t CComm_Concord::GetColumnsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    const std::size_t device = static_cast<std::size_t>(devices->m_nCurrentDevice);
    if (device >= devices->m_vDeviceColumns.size())
        return kApIndexOutOfBounds;
    CDeviceColumns& columns = *devices->m_vDeviceColumns[device];
    // With three groups the counter goes from 0 to 1 to 2, and then 2 + 1 >= 3 ends the loop.
    // Comparing with + 1 also ends it for an empty group list, where subtracting 1 from the
    // unsigned size would wrap.
    if (columns.m_nCurrentGroup + 1 >= columns.m_vGroups.size()) {
        request.m_nStep = NextStep(request.m_nStep);
    } else {
        request.m_nStep = kStepGetColumns;
        ++columns.m_nCurrentGroup;
    }
    ReleaseConcordTicket(devices->m_pTicket, false);
    return kApOk;
}

int32_t CComm_Concord::BuildDeviceDictionaryLUT(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    devices->m_nActionResult = kApOk;
    // One record is added on each run, even when the strings are just cached, so running the step
    // once per device keeps the index equal to the device number.
    devices->m_vDictionaries.push_back(std::make_unique<stDeviceDictionary>());
    ConcordSessionHandle* session = GetLOCLSessionHandle(
        static_cast<unsigned long>(devices->m_nCurrentDevice), request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    stDeviceDictionary& dictionary = *devices->m_vDictionaries.back();
    const bool frameworkDictionary =
        m_pGateway != nullptr && m_pGateway->IsUsingFrameworkDictionary();
    // With the framework dictionary the names and texts are fetched into the record. Otherwise the
    // session caches the strings itself and the record stays as it was made.
    const int32_t result = frameworkDictionary
                               ? LOCL_getTree(session, &dictionary.m_ppNames, &dictionary.m_ppTexts,
                                              &dictionary.m_nCount, devices->Ticket())
                               : LOCL_cacheStrings(session, devices->Ticket());
    if (devices->m_bBlocking)
        devices->m_nActionResult = result;
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::BuildDeviceDictionaryLUTFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (devices == nullptr)
        return kApRequestDataNull;
    if (static_cast<std::size_t>(devices->m_nCurrentDevice) >= devices->m_vDictionaries.size())
        return kApIndexOutOfBounds;
    ReleaseConcordTicket(devices->m_pTicket, false);
    request.m_nStep = NextStep(request.m_nStep);
    // Here the outcome of the call is returned, so a dictionary that cannot be read ends the
    // connect, whereas a missing attribute does not.
    return devices->m_nActionResult;
}

int32_t CComm_Concord::GetDeviceInstallableOptionsKeys(CUserRequest& request)
{
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    // Releases the key list of the previous device before the call below writes its pointers.
    devices->ReleaseInstallableKeys();
    if (RequestInstallableKeys(session, *devices)) {
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    // No category gave a usable call, so there are no defaults to read. The device messages are
    // requested in this same step, and the request therefore continues at their finalize step.
    request.m_nStep = kStepGetDeviceMsgFinalize;
    return IssueDeviceMessages(request, *devices);
}

bool CComm_Concord::RequestInstallableKeys(ConcordSessionHandle* session,
                                           CDataActionConcordDevInfo& devices)
{
    // The categories are tried in order until a call is accepted, and m_nCategory and m_sCategory
    // then name that category. If the first is refused and the second accepted, m_nCategory is 1.
    // Unless the action is blocking, acceptance says nothing yet about the outcome.
    for (std::size_t i = 0; i < devices.m_vInstallableCategories.size(); ++i) {
        devices.m_nCategory = i;
        devices.m_sCategory = devices.m_vInstallableCategories[i];
        const int32_t result = ATTR_getAttributeKeys(
            session, devices.m_nCurrentDevice, devices.m_sCategory.c_str(),
            &devices.m_ppInstallableKeys, &devices.m_ppInstallableSecond,
            &devices.m_pInstallableBuffer, &devices.m_nInstallableKeyCount, devices.Ticket());
        if (devices.m_bBlocking)
            devices.m_nActionResult = result;
        if (result == kApOk)
            return true;
    }
    return false;
}

int32_t CComm_Concord::GetDeviceInstallableOptionsKeysFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (devices == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    // The step to take when there are no keys; it is replaced below once a first key is known.
    request.m_nStep = kStepGetDeviceMsg;
    if (devices->m_nActionResult != kApOk)
        return kApOk;
    // A new, empty set of options for this device. The steps that read the defaults write to the
    // last element, so it must exist before they run.
    payload->m_vInstallableOptions.emplace_back();
    devices->m_nKeyCounter = 0;
    if (devices->m_nInstallableKeyCount >= 1 && devices->m_ppInstallableKeys != nullptr) {
        const char* first = devices->m_ppInstallableKeys[0];
        // A string cannot hold null, so the flag tells a null entry in the list from a key with an
        // empty name.
        devices->m_bHasCurrentKey = first != nullptr;
        devices->m_sCurrentKey = first != nullptr ? first : "";
        request.m_nStep = kStepGetDeviceInstallableOptionsDefaultValues;
    } else {
        devices->ReleaseInstallableKeys();
    }
    return kApOk;
}

int32_t CComm_Concord::GetDeviceInstallableOptionsDefaultValues(CUserRequest& request)
{
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    int32_t timeOut = 0;
    // The current limit is read first and put back after the call has been issued, so later calls
    // on this connection do not inherit the 45 seconds.
    INIT_getTimeout(handle, &timeOut, nullptr);
    INIT_setTimeout(handle, DefaultsTimeOutSeconds, nullptr);
    // The result is stored and not returned, because the finalize step decides what an error
    // means: a missing function leads to another way of reading, other errors end the connect.
    devices->m_nActionResult = ATTR_getMultipleDefaults(
        session, devices->m_nCurrentDevice, const_cast<const char**>(devices->m_ppInstallableKeys),
        &devices->m_ppInstallableValues, devices->m_nInstallableKeyCount,
        &devices->m_nInstallableValueCount, devices->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    INIT_setTimeout(handle, timeOut, nullptr);
    return kApOk;
}

int32_t CComm_Concord::GetDeviceInstallableOptionsDefaultValuesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (devices == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    const int32_t result = devices->m_nActionResult;
    // The key list and the counter at 0 are left as they are, since reading key by key starts from
    // them. ConnectTransaction turns this result into success.
    if (result == FunctionNotAvailable) {
        request.m_nStep = NextStep(request.m_nStep);
        return result;
    }
    if (result != kApOk)
        return result;
    auto& defaults = payload->m_vInstallableOptions.back();
    for (int32_t i = 0; i < devices->m_nInstallableKeyCount; ++i) {
        const char* key = devices->m_ppInstallableKeys[i];
        if (key == nullptr)
            continue;
        // The value list may be shorter than the key list. With three keys and two values, the
        // third key gets an empty value, as does a key whose value is null.
        const char* value =
            i < devices->m_nInstallableValueCount && devices->m_ppInstallableValues != nullptr
                ? devices->m_ppInstallableValues[i]
                : nullptr;
        defaults.emplace(key, value != nullptr ? value : "");
    }
    // Freed with its count after the texts have been copied, then reset so that nothing later uses
    // the freed list.
    freeStringList(devices->m_ppInstallableValues, devices->m_nInstallableValueCount);
    devices->m_ppInstallableValues = nullptr;
    devices->m_nInstallableValueCount = 0;
    devices->ReleaseInstallableKeys();
    request.m_nStep = kStepGetDeviceMsg;
    return kApOk;
}

int32_t CComm_Concord::GetDeviceInstallableOptionsDefaultValue(CUserRequest& request)
{
    ConcordSessionHandle* session = GetATTRSessionHandle(request.m_strDataSrcName);
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    if (devices == nullptr)
        return kApRequestDataNull;
    // Set first, because a null key makes no call and must not carry over the failure of an
    // earlier one.
    devices->m_nActionResult = kApOk;
    if (devices->m_bHasCurrentKey)
        devices->m_nActionResult =
            ATTR_getDefault(session, devices->m_nCurrentDevice, devices->m_sCurrentKey.c_str(),
                            &devices->m_pDefaultValue, devices->Ticket());
    // Without a call running (no key, or the call could not start) the next step comes at once.
    request.m_bStepDone = !devices->m_bHasCurrentKey || devices->m_nActionResult != kApOk;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// A key whose default cannot be read (the call did not start, or the server refused it) gets an
// empty value; the reading goes on with the next key and releases the key list once, at its end.
int32_t CComm_Concord::GetDeviceInstallableOptionsDefaultValueFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    CDataActionConcordDevInfo* devices = DevInfoOf(request);
    CDataTransConnect* payload = ConnectPayloadOf(request);
    if (devices == nullptr || payload == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(devices->m_pTicket, false);
    if (devices->m_bHasCurrentKey) {
        // The pointer is read just after a successful call; in other cases it holds no value for
        // this key.
        const char* value = devices->m_nActionResult == kApOk ? devices->m_pDefaultValue : nullptr;
        payload->m_vInstallableOptions.back().emplace(devices->m_sCurrentKey,
                                                      value != nullptr ? value : "");
    }
    concord_free(devices->m_pDefaultValue);
    // A key that makes no call leaves this pointer untouched, so without the reset the next pass
    // would free the same text again.
    devices->m_pDefaultValue = nullptr;
    devices->m_nActionResult = kApOk;
    ++devices->m_nKeyCounter;
    // With three keys the counter reaches 1 and 2, which go back for another key, and then 3,
    // which releases the list and moves on.
    if (devices->m_nKeyCounter >= devices->m_nInstallableKeyCount) {
        devices->ReleaseInstallableKeys();
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    const char* next = devices->m_ppInstallableKeys[devices->m_nKeyCounter];
    devices->m_bHasCurrentKey = next != nullptr;
    // Copied into the action, so the issuing step does not need the list itself.
    devices->m_sCurrentKey = next != nullptr ? next : "";
    request.m_nStep = kStepGetDeviceInstallableOptionsDefaultValue;
    return kApOk;
}

} // namespace quarn_ap_internal_framework
