#pragma once

#include "c10.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quarn_ap_internal_framework {

// A walk over one device's colour defaults (cquarn_color's CLDF calls), key by key, in a
// session of its own opened for the device name before the first key and closed by the
// destructor. The walk is bounded, so a server that never ends it cannot hold the caller's
// thread. Used on one thread at a time.
class CColorDefaultsSession
{
public:
    // The name the library writes for a key, terminator included, fits this buffer.
    static constexpr std::size_t KeyBufferBytes = 32;
    static constexpr std::size_t MaxKeys = 4096;
    static constexpr std::size_t MaxValuesPerKey = 4096;

    CColorDefaultsSession(ConcordServerHandle* handle, const std::string& device);
    ~CColorDefaultsSession();
    CColorDefaultsSession(const CColorDefaultsSession&) = delete;
    CColorDefaultsSession& operator=(const CColorDefaultsSession&) = delete;

    // The name of the server's device at `device`; nullopt when the list cannot be read or
    // lacks the index, or the name is longer than 255 bytes.
    static std::optional<std::string> DeviceName(ConcordServerHandle* handle, int32_t device);
    // Whether the server answers the colour-defaults interface's version query.
    static bool IsInterfaceAnswering(ConcordServerHandle* handle);

    bool IsOpen() const { return m_bOpen; }
    // Moves to the next key and gives its name as the library has it (a leading "*" kept);
    // nullopt when either call fails or the walk reached MaxKeys, which ends the walk.
    std::optional<std::string> NextKey();
    // Makes `key` current; the library's status.
    int32_t SetCurrentKey(const char* key);
    // The current key's default into `value` (nullopt when it has none); the library's status.
    int32_t DefaultValue(std::optional<std::string>& value);
    // The current key's next value into `value`: 0 while more follow, CLDF_LAST_VALUE with the
    // last one, anything else when none is left (COLR_OBJECTERR past MaxValuesPerKey).
    int32_t NextValue(std::optional<std::string>& value);

private:
    ConcordSessionHandle m_session{};
    bool m_bOpen = false;
    std::size_t m_nKeysRead = 0;
    std::size_t m_nValuesRead = 0; // of the current key
};

} // namespace quarn_ap_internal_framework
