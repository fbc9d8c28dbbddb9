// A device's option keys outside its description file with their localized choices: read on
// the caller's thread and as "GetKeysOptionsOutsidePPD", the copier's dynamic options through
// CTP, the Tintwell colour keys of the colour-defaults walk, and the request "GetDeviceKeys",
// which nothing prepares.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/colour/CColorDefaultsSession.h"
#include "comm/requests/devicekeys/CDataActionConcordDeviceKeys.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include "cctp.h"
#include "cquarn_color.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t KeyRequestStepCount = 4;

std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// The localized name of a value in the context, or the value between "+++" when the lookup
// fails or gives nothing.
CStdStr<wchar_t> DisplayName(ConcordSessionHandle* locl, const std::string& context,
                             const char* value, const CStdStr<wchar_t>& encoding)
{
    char* text = nullptr;
    const int32_t result = LOCL_getStringWithContext(locl, context.c_str(), value, &text, nullptr);
    CStdStr<wchar_t> name;
    // A value "A4" without a localized name becomes "+++A4+++", so a missing translation stays
    // visible and the choice is still listed.
    if (result == 0 && text != nullptr)
        name = CComm_Concord::ConvertcharToString(text, encoding);
    else
        name = L"+++" + CStdStr<wchar_t>(value) + L"+++";
    // Freed on both paths, and only after the conversion has read it.
    CComm_Concord::FreeMemBuffer(text);
    return name;
}

// The dynamic options of one key into its list, when the record lists the key.
void StoreOptions(CDataDeviceKeys& keys, const std::string& key, ConcordSessionHandle* locl,
                  const CStdStr<wchar_t>& encoding, CtpDynamicOptionStruct** options,
                  int32_t count)
{
    // Looked up with find, since indexing would add a key that the record does not list.
    auto found = keys.m_mapKeys.find(CStdStr<wchar_t>(key.c_str()));
    if (found == keys.m_mapKeys.end())
        return;
    // The new options replace the list read earlier; a null array or a count of 0 leaves it empty.
    found->second.clear();
    for (int32_t i = 0; options != nullptr && i < count; ++i) {
        const char* option = options[i] != nullptr ? options[i]->option : nullptr;
        if (option == nullptr)
            continue;
        found->second.emplace_back(CStdStr<wchar_t>(option),
                                   DisplayName(locl, key, option, encoding));
    }
}

// Frees both texts of an option before the structure that points to them, and the array last. It
// must run after StoreOptions, which reads these texts.
void ReleaseOptions(CtpDynamicOptionStruct** options, int32_t count)
{
    for (int32_t i = 0; options != nullptr && i < count; ++i) {
        if (options[i] != nullptr) {
            concord_free(options[i]->option);
            concord_free(options[i]->text);
            concord_free(options[i]);
        }
    }
    concord_free(options);
}

// The current colour key's values as choices; the display names' context is the key as the
// library gave it, a leading "*" included.
void ReadColorChoices(CColorDefaultsSession& walk, ConcordSessionHandle* locl,
                      const std::string& context, const CStdStr<wchar_t>& encoding,
                      std::vector<KeyValue>& choices)
{
    for (;;) {
        std::optional<std::string> value;
        const int32_t status = walk.NextValue(value);
        // The last value arrives together with CLDF_LAST_VALUE, so it is stored before the status
        // ends the loop. Three values with statuses 0, 0 and CLDF_LAST_VALUE give three choices. A
        // status of 0 without a text adds nothing and the loop goes on, bounded by the limit in
        // NextValue.
        if ((status == 0 || status == CLDF_LAST_VALUE) && value) {
            KeyValue choice;
            CComm_Concord::ConvertConcordKeyToUnicode(value->c_str(), choice.key, encoding);
            choice.value = DisplayName(locl, context, value->c_str(), encoding);
            choices.push_back(choice);
        }
        if (status != 0)
            return;
    }
}

// Every colour key of the walk into the keys record with its choices, and its default into the
// defaults record unless that lists the key already.
void ReadTintwellKeys(CColorDefaultsSession& walk, ConcordSessionHandle* locl,
                      const CStdStr<wchar_t>& encoding, CDataDeviceKeys& keys,
                      CDataDeviceKeysDefaultValues* defaults)
{
    while (const std::optional<std::string> name = walk.NextKey()) {
        const bool starred = !name->empty() && (*name)[0] == '*';
        // A key "*X" is recorded as "X", while the full "*X" stays in `name` as the context for
        // display names. The test for an empty name above protects the access to its first
        // character.
        const CStdStr<wchar_t> key = StrFmt::string2String(starred ? name->substr(1) : *name);
        std::vector<KeyValue>& choices = keys.m_mapKeys[key];
        // Indexing has added the key if it was new; choices from an earlier read are dropped.
        choices.clear();
        std::optional<std::string> value;
        // The entry is created only after every test has passed, so a key without a default leaves
        // no empty entry behind, and a default already in the record wins over the one from the
        // walk.
        if (defaults != nullptr && walk.DefaultValue(value) == 0 && value &&
            defaults->m_mapDefaults.count(key) == 0)
            CComm_Concord::ConvertConcordKeyToUnicode(value->c_str(), defaults->m_mapDefaults[key],
                                                      encoding);
        ReadColorChoices(walk, locl, *name, encoding, choices);
    }
}

// The mixed-media switch's colour default, unless the record lists it already.
void ReadMixedMediaDefault(CColorDefaultsSession& walk, const CStdStr<wchar_t>& encoding,
                           CDataDeviceKeysDefaultValues& defaults)
{
    const CStdStr<wchar_t> key(L"USEMIXEDMEDIA");
    std::optional<std::string> value;
    // Makes this key current in the session, which moves it away from the walk's position; it
    // therefore runs after the key walk. A failure at any of these tests leaves the record as it
    // was.
    if (walk.SetCurrentKey("USEMIXEDMEDIA") == 0 && walk.DefaultValue(value) == 0 && value &&
        defaults.m_mapDefaults.count(key) == 0)
        CComm_Concord::ConvertConcordKeyToUnicode(value->c_str(), defaults.m_mapDefaults[key],
                                                  encoding);
}

} // namespace

// Turns the records of a finished key read into choices with display names. With `restricted` set,
// only keys the record already lists are filled; otherwise missing keys are added first. If the
// record lists A and the server returns A and B, the restricted form fills A alone and the other
// fills both. The texts are converted into the record's own strings, so the read may be released
// afterwards.
void CComm_Concord::StoreKeyChoices(const CStdStr<wchar_t>& dataSource,
                                    const CDataActionConcordDeviceKeys& read,
                                    CDataDeviceKeys& keys, bool restricted)
{
    ConcordSessionHandle* locl =
        GetLOCLSessionHandle(static_cast<unsigned long>(keys.m_nDevice), dataSource);
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    for (int32_t i = 0; read.m_ppKeys != nullptr && i < read.m_nKeys; ++i) {
        const ConcordAttributeKey* record = read.m_ppKeys[i];
        if (record == nullptr || record->name == nullptr)
            continue;
        const CStdStr<wchar_t> key(record->name);
        if (!restricted && keys.m_mapKeys.find(key) == keys.m_mapKeys.end())
            keys.m_mapKeys[key];
        auto found = keys.m_mapKeys.find(key);
        if (found == keys.m_mapKeys.end())
            continue;
        // Cleared for each record, so when the server returns a name twice the later record's
        // values remain.
        found->second.clear();
        const std::string context = Utf8(key);
        for (int32_t v = 0; record->values != nullptr && v < record->valueCount; ++v) {
            const char* value = record->values[v].text;
            if (value == nullptr)
                continue;
            KeyValue choice;
            ConvertConcordKeyToUnicode(value, choice.key, encoding);
            choice.value = DisplayName(locl, context, value, encoding);
            found->second.push_back(choice);
        }
    }
}

// Reads the key records in one blocking call and hands them to StoreKeyChoices. The local `read`
// owns what the server returned, and its destructor frees it on every return below.
int32_t CComm_Concord::BlockGetKeysOptionsOutsidePPD(const CStdStr<wchar_t>& dataSource,
                                                     CDataDeviceKeys* keys, bool restricted)
{
    ConcordSessionHandle* attr = GetATTRSessionHandle(dataSource);
    if (!IsSessionOpen(attr))
        return kApDataSourceNotFound;
    if (keys == nullptr)
        return kApNullParameter;
    // The group pointer is borrowed from the caller's record, so m_strGroup must not change while
    // `read` exists.
    CDataActionConcordDeviceKeys read(keys->m_nDevice, keys->m_strGroup.c_str(), /*blocking=*/true);
    // Set before the call because the destructor releases the records with this handle, also when
    // the call fails.
    read.m_pKeysHandle = attr->server;
    const int32_t result = ATTR_getAttributeKeysEx(attr, read.m_nDevice, read.m_pszGroup,
                                                   &read.m_ppKeys, &read.m_pKeyExtra, &read.m_nKeys,
                                                   nullptr);
    if (result != 0)
        return result;
    // Without a localization session the records are dropped and the caller's map stays as it was,
    // yet the result is still 0.
    if (GetLOCLSessionHandle(static_cast<unsigned long>(keys->m_nDevice), dataSource) != nullptr)
        StoreKeyChoices(dataSource, read, *keys, restricted);
    return 0;
}

// Asks CTP for the options of each listed key and replaces the choices of those that the record
// holds. A key whose query fails is skipped and keeps its earlier choices; only opening or closing
// the session decides the result.
int32_t CComm_Concord::BlockGetKeysOptionsDynamic(const CStdStr<wchar_t>& dataSource,
                                                  CDataDeviceKeys* keys,
                                                  std::vector<CStdStr<wchar_t>> starredKeys)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    if (keys == nullptr)
        return kApNullParameter;
    ConcordSessionHandle ctp{};
    const int32_t opened = CTP_openSession(handle, &ctp, nullptr);
    if (opened != 0)
        return opened;
    ConcordSessionHandle* locl =
        GetLOCLSessionHandle(static_cast<unsigned long>(keys->m_nDevice), dataSource);
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    for (const CStdStr<wchar_t>& starred : starredKeys) {
        // An empty entry has no leading character to strip.
        if (starred.empty())
            continue;
        // Drops the first character without testing that it is a star, so callers must pass "*X"
        // to ask for "X".
        const std::string key = Utf8(starred.substr(1));
        CtpDynamicOptionStruct** options = nullptr;
        int32_t count = 0;
        if (CTP_getOptionsForKey(&ctp, key.c_str(), &options, &count, nullptr) != 0)
            continue;
        StoreOptions(*keys, key, locl, encoding, options, count);
        ReleaseOptions(options, count);
    }
    return CTP_closeSession(&ctp, nullptr);
}

// Fills the colour keys and their defaults from a colour-defaults walk over the device. A device
// without a usable name is not an error: it gives kApOk and changes nothing. Once the arguments
// and the server handle have passed, failures of the walk are not reported either.
int32_t CComm_Concord::BlockGetTintwellKeys(const CStdStr<wchar_t>& dataSource,
                                            CDataDeviceKeys* keys,
                                            CDataDeviceKeysDefaultValues* defaults)
{
    if (keys == nullptr)
        return kApNullParameter;
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    const std::optional<std::string> device = CColorDefaultsSession::DeviceName(handle,
                                                                                keys->m_nDevice);
    if (!device)
        return kApOk;
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    {
        // Lives in its own block so that the session is closed before the control bar and trapping
        // call below.
        CColorDefaultsSession walk(handle, *device);
        ConcordSessionHandle* locl =
            GetLOCLSessionHandle(static_cast<unsigned long>(keys->m_nDevice), dataSource);
        const bool answering = CColorDefaultsSession::IsInterfaceAnswering(handle);
        // The key walk needs the localization session and an interface that answers; the
        // mixed-media default needs neither, only the open session and a record to write to.
        if (walk.IsOpen() && locl != nullptr && answering)
            ReadTintwellKeys(walk, locl, encoding, *keys, defaults);
        if (walk.IsOpen() && defaults != nullptr)
            ReadMixedMediaDefault(walk, encoding, *defaults);
    }
    // Runs after the walk, even when the session did not open, and its result does not affect the
    // return value.
    if (defaults != nullptr)
        (void)GetSetControlBarAndTrapping(dataSource, defaults);
    return kApOk;
}

// Fills one record in three passes whose order matters. The first reads the server's "dynamic"
// group and adds its keys, the second replaces the choices of listed keys with those from CTP, and
// the third adds the colour keys and their defaults. A failure of the first ends the method, the
// second's result is dropped, and the third's is returned.
int32_t CComm_Concord::BlockGetDynamicKeysOptions(const CStdStr<wchar_t>& dataSource,
                                                  CDataDeviceKeys* keys,
                                                  CDataDeviceKeysDefaultValues* defaults)
{
    if (keys == nullptr)
        return kApNullParameter;
    // Overwrites the caller's group, which stays "dynamic" after the return.
    keys->m_strGroup = "dynamic";
    if (const int32_t failed = BlockGetKeysOptionsOutsidePPD(dataSource, keys, false))
        return failed;
    std::vector<CStdStr<wchar_t>> starredKeys;
    // The star is added because the callee strips one character: "X" travels as "*X" and is asked
    // for as "X". Keys the caller listed beforehand are included.
    for (const auto& entry : keys->m_mapKeys)
        starredKeys.push_back(L"*" + entry.first);
    (void)BlockGetKeysOptionsDynamic(dataSource, keys, std::move(starredKeys));
    return BlockGetTintwellKeys(dataSource, keys, defaults);
}

// Issues the key read without waiting and leaves the results to GetDeviceKeysOptionsFinalize. The
// group is borrowed from the caller's record, so that record must stay alive and its group
// unchanged while the call is pending.
int32_t CComm_Concord::GetDeviceKeysOptions(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* attr = GetATTRSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(attr))
        return kApDataSourceNotFound;
    CDataDeviceKeys* keys = RecordOf<CDataDeviceKeys>(request);
    if (keys == nullptr)
        return kApNullParameter;
    auto action = std::make_unique<CDataActionConcordDeviceKeys>(
        keys->m_nDevice, keys->m_strGroup.c_str(), /*blocking=*/false);
    // Refers to the heap object itself, so it stays valid when ownership moves to the request
    // below.
    CDataActionConcordDeviceKeys& read = *action;
    read.m_pKeysHandle = attr->server;
    // The request takes ownership before the call, since the library gets pointers to fields of
    // this object and they must outlive this method.
    request.m_pActionData = std::move(action);
    const int32_t result =
        ATTR_getAttributeKeysEx(attr, read.m_nDevice, read.m_pszGroup, &read.m_ppKeys,
                                &read.m_pKeyExtra, &read.m_nKeys, read.Ticket());
    // The step moves on even when the call returned an error, which is passed back to the caller.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Replaces the value lists of the keys the record lists with the plain values; no display names.
int32_t CComm_Concord::GetDeviceKeysOptionsFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* read = ActionOf<CDataActionConcordDeviceKeys>(request);
    CDataDeviceKeys* keys = RecordOf<CDataDeviceKeys>(request);
    if (read == nullptr || keys == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(read->m_pTicket, false);
    // Copied out first, because releasing the action data destroys the object `read` points to.
    const int32_t result = read->m_nActionResult;
    // A failed read leaves the caller's choices untouched and does not advance the step.
    if (result != 0) {
        request.ReleaseActionData();
        request.m_nState = kRequestStateError;
        return result;
    }
    for (int32_t i = 0; read->m_ppKeys != nullptr && i < read->m_nKeys; ++i) {
        const ConcordAttributeKey* record = read->m_ppKeys[i];
        if (record == nullptr || record->name == nullptr)
            continue;
        // Keys the record does not list are ignored, as in the restricted form of StoreKeyChoices.
        auto found = keys->m_mapKeys.find(CStdStr<wchar_t>(record->name));
        if (found == keys->m_mapKeys.end())
            continue;
        found->second.clear();
        for (int32_t v = 0; record->values != nullptr && v < record->valueCount; ++v) {
            if (record->values[v].text != nullptr)
                found->second.emplace_back(CStdStr<wchar_t>(record->values[v].text),
                                           CStdStr<wchar_t>());
        }
    }
    // Only now may the records go: the loop above reads their names and values, and the action's
    // destructor frees them.
    request.ReleaseActionData();
    request.m_nStep = NextStep(request.m_nStep);
    return 0;
}

// The handlers are listed in the order they depend on: the first issues the read and stores its
// action data, the second collects from that data and fails with kApRequestDataNull when it is
// absent.
int32_t CComm_Concord::GetKeysOptionsOutsidePPDTransaction(CUserRequest& request)
{
    return RunStep(request, KeyRequestStepCount,
                   {&CComm_Concord::GetDeviceKeysOptions,
                    &CComm_Concord::GetDeviceKeysOptionsFinalize});
}

// Nothing prepares action data for this request: it fails before reading any.
int32_t CComm_Concord::GetDeviceKeys(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    return kApRequestDataNull;
}

// Built like the transaction above, but its first handler returns kApRequestDataNull without
// making a server call.
int32_t CComm_Concord::GetDeviceKeysTransaction(CUserRequest& request)
{
    return RunStep(request, KeyRequestStepCount,
                   {&CComm_Concord::GetDeviceKeys, &CComm_Concord::GetDeviceKeysFinalize});
}

} // namespace quarn_ap_internal_framework
