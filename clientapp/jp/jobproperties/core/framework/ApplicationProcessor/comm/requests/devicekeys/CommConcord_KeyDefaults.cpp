// A device's default values on the caller's thread and as "GetKeysDefaultValues": attribute
// defaults (all at once, or key by key from a server without the joint read), colour defaults,
// the control-bar and trapping switches of the KT setup service, narrow defaults of a key map,
// and the values of an attribute key.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/colour/CColorDefaultsSession.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include "cktsetup.h"

#include <optional>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t KeyRequestStepCount = 4;
constexpr int32_t RequestDone = 100;

// Both the keys and the feature names compared here travel as narrow text; a byte order mark is
// not kept, so it cannot become part of a key.
std::string Narrow(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Copies the keys in the map's own order. ReadAttributeDefaults counts on this: name i belongs to
// the i-th map entry, so answers are paired by position without a lookup. Adding or removing map
// entries between the two would shift the pairs.
std::vector<std::string> NarrowKeys(const CDataDeviceKeysDefaultValues& defaults)
{
    std::vector<std::string> keys;
    for (const auto& entry : defaults.m_mapDefaults)
        keys.push_back(Narrow(entry.first));
    return keys;
}

// One default of the device: the read's code; `value` holds the text when there is one.
int32_t ReadDefault(ConcordSessionHandle* attr, int32_t device, const std::string& key,
                    std::optional<std::string>& value)
{
    char* text = nullptr;
    const int32_t result = ATTR_getDefault(attr, device, key.c_str(), &text, nullptr);
    // `value` stays empty when the read fails or yields no text, so a caller can tell "no default"
    // from a default that is the empty string "".
    if (result == 0 && text != nullptr)
        value = std::string(text);
    // The buffer was allocated by the call and has been copied above, so it is given back here on
    // success and failure alike.
    CComm_Concord::FreeMemBuffer(text);
    return result;
}

// The data source's attribute session for a defaults read: kApDataSourceNotFound without one,
// kApSessionWithoutServer when it holds no server handle.
int32_t CheckDefaultsSession(const ConcordSessionHandle* attr)
{
    if (attr == nullptr)
        return kApDataSourceNotFound;
    // Callers use the result directly as a condition and return it when it is nonzero, so this
    // relies on kApOk being zero.
    return attr->server == nullptr ? kApSessionWithoutServer : kApOk;
}

// "True" when the feature class's first value is exactly "YES", else "False"; nothing stored
// when the read fails or gives no list.
int32_t ReadSwitch(ConcordSessionHandle& kt, const char* featureClass, const wchar_t* key,
                   CDataDeviceKeysDefaultValues& defaults)
{
    char** values = nullptr;
    int32_t count = 0;
    const int32_t result =
        KT_getFeatureClassValue(&kt, featureClass, "ENABLED", &values, &count, nullptr);
    // A list with count 0 still stores "False", while a null list leaves the map alone. A first
    // value of "yes" also gives "False", since the comparison is case-sensitive.
    if (result == 0 && values != nullptr) {
        const bool enabled = count > 0 && values[0] != nullptr && std::string(values[0]) == "YES";
        // The subscript inserts the key when it is absent, so the map can gain an entry the caller
        // did not list.
        defaults.m_mapDefaults[key] = enabled ? L"True" : L"False";
    }
    freeStringList(values, count);
    return result;
}

// The colour defaults of the keys the record lists. The walk's key names lose their first
// character, whatever it is; the first failing call ends the walk.
void ReadColorDefaults(ConcordServerHandle* handle, const CStdStr<wchar_t>& encoding,
                       CDataDeviceKeysDefaultValues& defaults)
{
    // The walk is opened by device name, not by number; without a name the colour keys keep the
    // values they already have.
    const std::optional<std::string> device =
        CColorDefaultsSession::DeviceName(handle, defaults.m_nDevice);
    if (!device)
        return;
    const bool answering = CColorDefaultsSession::IsInterfaceAnswering(handle);
    CColorDefaultsSession walk(handle, *device);
    if (!walk.IsOpen() || !answering)
        return;
    // DefaultValue takes no key name and works on the walk's current position, so it has to follow
    // the NextKey call it belongs to. It is asked even for keys the record does not list. Values
    // stored before a failing call remain.
    while (const std::optional<std::string> name = walk.NextKey()) {
        std::optional<std::string> value;
        if (walk.DefaultValue(value) != 0)
            return;
        // A walked name "*ColorMode" is looked up as "ColorMode". The empty name is handled apart
        // because substr(1) would throw on it.
        const std::string bare = name->empty() ? std::string() : name->substr(1);
        auto found = defaults.m_mapDefaults.find(StrFmt::string2String(bare));
        // Looks the key up with find rather than a subscript, so colour keys the caller did not
        // ask for are not added to the record.
        if (value && found != defaults.m_mapDefaults.end())
            CComm_Concord::ConvertConcordKeyToUnicode(value->c_str(), found->second, encoding);
    }
}

} // namespace

int32_t CComm_Concord::GetSetControlBarAndTrapping(const CStdStr<wchar_t>& dataSource,
                                                   CDataDeviceKeysDefaultValues* defaults)
{
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    if (defaults == nullptr)
        return kApNullParameter;
    // The session lives on this stack frame, so once it has opened, the code must reach
    // KT_closeSession before returning.
    ConcordSessionHandle kt{};
    const int32_t opened = KT_openSession(handle, &kt, nullptr);
    if (opened != 0)
        return opened;
    // The code of this read is dropped, so the trapping switch is tried even if this one fails.
    // The caller gets the code of the trapping read alone.
    ReadSwitch(kt, "CONTROLBAR", L"QnControlBar", *defaults);
    const int32_t result = ReadSwitch(kt, "TRAPPING", L"QnTrapping", *defaults);
    KT_closeSession(&kt, nullptr);
    return result;
}

void CComm_Concord::ReadAttributeDefaults(const CStdStr<wchar_t>& dataSource,
                                          ConcordSessionHandle* attr,
                                          CDataDeviceKeysDefaultValues& defaults)
{
    // `keyTexts` holds pointers into these strings, so `keys` must stay unchanged until the joint
    // read has returned; the fallback below goes through it again.
    const std::vector<std::string> keys = NarrowKeys(defaults);
    std::vector<const char*> keyTexts;
    for (const std::string& key : keys)
        keyTexts.push_back(key.c_str());
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    char** values = nullptr;
    char* extra = nullptr;
    int32_t count = 0;
    const int32_t result = ATTR_getAvailableDefaults(
        attr, defaults.m_nDevice, keyTexts.data(), &values, &extra,
        static_cast<int32_t>(keyTexts.size()), &count, nullptr);
    // Map and answer advance together and stop at the shorter of the two. With three keys and the
    // answer {"A4", null, "True"}, the first and third entries are overwritten and the second
    // keeps its old value.
    auto entry = defaults.m_mapDefaults.begin();
    for (int32_t i = 0; result == 0 && values != nullptr && i < count &&
                        entry != defaults.m_mapDefaults.end();
         ++i, ++entry) {
        if (values[i] != nullptr)
            ConvertConcordKeyToUnicode(values[i], entry->second, encoding);
    }
    freeStringList(values, count);
    FreeMemBuffer(extra);
    // One code alone leads to the key-by-key reads: the server does not know the joint call. After
    // success or another failure the map stays as it is now.
    if (result != kRpcFunctionNotAvailable)
        return;
    entry = defaults.m_mapDefaults.begin();
    for (const std::string& key : keys) {
        std::optional<std::string> value;
        if (ReadDefault(attr, defaults.m_nDevice, key, value) == 0 && value)
            ConvertConcordKeyToUnicode(value->c_str(), entry->second, encoding);
        // Advances even when the key gave no value; otherwise the following defaults would land
        // under the wrong keys.
        ++entry;
    }
}

int32_t CComm_Concord::BlockGetKeysDefaultValues(const CStdStr<wchar_t>& dataSource,
                                                 CDataDeviceKeysDefaultValues* defaults)
{
    ConcordSessionHandle* attr = GetATTRSessionHandle(dataSource);
    if (const int32_t refused = CheckDefaultsSession(attr))
        return refused;
    if (defaults == nullptr)
        return kApNullParameter;
    // Reports no code, so a failed attribute read does not stop the colour and switch reads. If
    // the server handle is then missing, the attribute defaults already stored stay in the record.
    ReadAttributeDefaults(dataSource, attr, *defaults);
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    // Runs after the attribute defaults, so a colour default replaces an attribute default stored
    // under the same key. The switches come last because they may add keys to the map.
    ReadColorDefaults(handle, GetServerEncoding(dataSource), *defaults);
    (void)GetSetControlBarAndTrapping(dataSource, defaults);
    // Success means that the sessions were there, not that the individual reads worked; entries
    // without an answer keep the value the caller put in.
    return 0;
}

int32_t CComm_Concord::BlockUpdateDefaultOptions(const CStdStr<wchar_t>& dataSource, int device,
                                                 std::map<std::string, std::string>& options)
{
    ConcordSessionHandle* attr = GetATTRSessionHandle(dataSource);
    if (!IsSessionOpen(attr))
        return kApDataSourceNotFound;
    int32_t result = 0;
    // Updates the map in place, with the server's narrow text unconverted. An option whose read
    // fails or gives no text keeps its previous value.
    for (auto& [key, value] : options) {
        char* text = nullptr;
        result = ATTR_getDefault(attr, device, key.c_str(), &text, nullptr);
        if (result == 0 && text != nullptr)
            value = text;
        FreeMemBuffer(text);
        // A timeout or lost connection would probably meet the remaining keys too, so the loop
        // ends with that code. Other errors move on to the next key: a failure on the first of two
        // keys followed by a success on the second returns 0. An empty map also returns 0.
        if (result == kRpcTimeout || result == kRpcConnectionFailed)
            break;
    }
    return result;
}

int32_t CComm_Concord::BlockGetAttributeValuesEx(const CStdStr<wchar_t>& dataSource,
                                                 unsigned device, const CStdStr<wchar_t>& key,
                                                 std::vector<CStdStr<wchar_t>>& values,
                                                 std::vector<int>* flags)
{
    ConcordSessionHandle* attr = GetATTRSessionHandle(dataSource);
    if (!IsSessionOpen(attr))
        return kApDataSourceNotFound;
    char** texts = nullptr;
    int32_t* words = nullptr;
    int32_t count = 0;
    const int32_t result = ATTR_getAttributeValues(attr, static_cast<int32_t>(device),
                                                   Narrow(key).c_str(), &texts, &words, &count,
                                                   nullptr);
    // The caller's values are replaced on success alone; a failed read leaves them untouched, and
    // a success without texts leaves the vector empty.
    if (result == 0) {
        const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
        values.clear();
        for (int32_t i = 0; texts != nullptr && i < count; ++i) {
            CStdStr<wchar_t> value;
            ConvertConcordKeyToUnicode(texts[i], value, encoding);
            values.push_back(value);
            if (flags != nullptr && words != nullptr)
                flags->push_back(words[i]);
        }
    }
    // Both arrays come from the call and are released whatever its code, after the loop has copied
    // what it needs.
    freeStringList(texts, count);
    FreeMemBuffer(words);
    return result;
}

int32_t CComm_Concord::BlockGetAttributeValues(const CStdStr<wchar_t>& dataSource, unsigned device,
                                               const CStdStr<wchar_t>& key,
                                               std::vector<CStdStr<wchar_t>>& values)
{
    return BlockGetAttributeValuesEx(dataSource, device, key, values, nullptr);
}

// Reads each listed key's default blocking, widened as it comes; the last key's code.
int32_t CComm_Concord::GetDeviceKeysDefaultValues(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* attr = GetATTRSessionHandle(request.m_strDataSrcName);
    if (const int32_t refused = CheckDefaultsSession(attr))
        return refused;
    auto* defaults = RecordOf<CDataDeviceKeysDefaultValues>(request);
    if (defaults == nullptr)
        return kApNullParameter;
    int32_t result = 0;
    for (auto& [key, value] : defaults->m_mapDefaults) {
        std::optional<std::string> text;
        result = ReadDefault(attr, defaults->m_nDevice, Narrow(key), text);
        // Widens the text directly, without the server encoding that the blocking reads pass to
        // ConvertConcordKeyToUnicode. A key without a default keeps its value.
        if (text)
            value = CStdStr<wchar_t>(text->c_str());
    }
    // The reads above have already finished, so no finalizing step follows and this step marks
    // itself done. The early returns above leave step and progress unchanged.
    request.m_bStepDone = true;
    request.m_nStep = NextStep(request.m_nStep);
    request.m_nProgress = RequestDone;
    return result;
}

int32_t CComm_Concord::GetKeysDefaultValuesTransaction(CUserRequest& request)
{
    return RunStep(request, KeyRequestStepCount, {&CComm_Concord::GetDeviceKeysDefaultValues});
}

} // namespace quarn_ap_internal_framework
