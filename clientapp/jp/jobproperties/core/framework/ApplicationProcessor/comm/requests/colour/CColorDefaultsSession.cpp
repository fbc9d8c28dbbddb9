/*
 * Walks a device's colour defaults through the library's CLDF calls. The constructor opens the
 * session and IsOpen tells whether that worked; NextKey or SetCurrentKey then picks the key that
 * DefaultValue and NextValue read. Texts from the library are copied and released at once, so
 * callers hold only strings of their own. One counter bounds the keys of the whole session, the
 * other the values of the current key.
 */
#include "comm/requests/colour/CColorDefaultsSession.h"

#include "cquarn_color.h"

#include <cstring>

namespace quarn_ap_internal_framework {

namespace {

constexpr std::size_t MaxDeviceNameBytes = 255;
constexpr int32_t WalkAllKeys = 2;
constexpr int32_t VersionUnknown = -1;

// A text the colour library handed out, taken over and released.
std::optional<std::string> TakeText(char* text)
{
    if (text == nullptr)
        return std::nullopt;
    std::string copy(text);
    concord_free(text);
    return copy;
}

} // namespace

CColorDefaultsSession::CColorDefaultsSession(ConcordServerHandle* handle,
                                             const std::string& device)
{
    m_bOpen = CLDF_openSession(handle, device.c_str(), 0, 0, 0, 0, WalkAllKeys, &m_session,
                               nullptr) == 0;
}

CColorDefaultsSession::~CColorDefaultsSession()
{
    if (m_bOpen)
        (void)CLDF_closeSession(&m_session, nullptr);
}

std::optional<std::string> CColorDefaultsSession::DeviceName(ConcordServerHandle* handle,
                                                             int32_t device)
{
    char** names = nullptr;
    int32_t count = 0;
    if (DEV_getDeviceNameList(handle, &names, &count, nullptr) != 0 || names == nullptr)
        return std::nullopt;
    std::optional<std::string> name;
    // The index is tested before the array is read, and the name is copied before freeStringList
    // ends the list.
    if (device >= 0 && device < count && names[device] != nullptr &&
        std::strlen(names[device]) <= MaxDeviceNameBytes)
        name = names[device];
    freeStringList(names, count);
    return name;
}

bool CColorDefaultsSession::IsInterfaceAnswering(ConcordServerHandle* handle)
{
    // The answer rests on the call overwriting both -1 marks, not on its status.
    int32_t major = VersionUnknown;
    int32_t minor = VersionUnknown;
    CLDF_query_api_version(handle, &major, &minor, nullptr);
    return major != VersionUnknown && minor != VersionUnknown;
}

std::optional<std::string> CColorDefaultsSession::NextKey()
{
    if (m_nKeysRead >= MaxKeys)
        return std::nullopt;
    char name[KeyBufferBytes] = {};
    if (CLDF_setNextKey(&m_session, nullptr) != 0 ||
        CLDF_getCurrentKey(&m_session, name, nullptr) != 0)
        return std::nullopt;
    // Counted only when both calls succeed; the new key starts with its full allowance of 4096
    // values.
    ++m_nKeysRead;
    m_nValuesRead = 0;
    // strnlen stops at 32 bytes, so a name without a terminator is not read past the buffer.
    return std::string(name, strnlen(name, sizeof name));
}

int32_t CColorDefaultsSession::SetCurrentKey(const char* key)
{
    m_nValuesRead = 0;
    return CLDF_setCurrentKey(&m_session, key, nullptr);
}

int32_t CColorDefaultsSession::DefaultValue(std::optional<std::string>& value)
{
    char* text = nullptr;
    const int32_t status = CLDF_getDefaultValue(&m_session, &text, nullptr);
    value = TakeText(text);
    return status;
}

int32_t CColorDefaultsSession::NextValue(std::optional<std::string>& value)
{
    value.reset();
    // The 4097th request for one key fails here without a library call, which ends a caller's loop
    // that stops on a nonzero status.
    if (m_nValuesRead >= MaxValuesPerKey)
        return COLR_OBJECTERR;
    ++m_nValuesRead;
    char* text = nullptr;
    const int32_t status = CLDF_getNextValue(&m_session, &text, nullptr);
    value = TakeText(text);
    return status;
}

} // namespace quarn_ap_internal_framework
