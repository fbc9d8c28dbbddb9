#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// Action data of a key-list read (ATTR_getAttributeKeysEx): the device and group asked for
// (the group borrowed from the caller's record) and the key records the server returned. The
// records and their array are released with the server handle once read, or by the destructor
// when a request ends before its collecting step.
class CDataActionConcordDeviceKeys : public CDataActionConcord
{
public:
    CDataActionConcordDeviceKeys(int32_t device, const char* group, bool blocking)
        : CDataActionConcord(blocking), m_nDevice(device), m_pszGroup(group)
    {}
    ~CDataActionConcordDeviceKeys() override;

    // Releases each key record through ATTR_freeKey on `handle`, then the array and the extra
    // text.
    void ReleaseKeys(ConcordServerHandle* handle);

    ConcordAttributeKey** m_ppKeys = nullptr;
    char* m_pKeyExtra = nullptr;
    int32_t m_nKeys = 0;
    int32_t m_nDevice = 0;
    const char* m_pszGroup = nullptr;
    ConcordServerHandle* m_pKeysHandle = nullptr; // the handle the records are released with
};

} // namespace quarn_ap_internal_framework
