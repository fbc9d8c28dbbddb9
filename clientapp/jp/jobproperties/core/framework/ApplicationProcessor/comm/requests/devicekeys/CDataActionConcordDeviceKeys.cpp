/*
 * Frees each key record before the array that holds its pointer, then resets the pointers and the
 * count, so the destructor can repeat the release without touching freed records.
 */
#include "comm/requests/devicekeys/CDataActionConcordDeviceKeys.h"

namespace quarn_ap_internal_framework {

CDataActionConcordDeviceKeys::~CDataActionConcordDeviceKeys()
{
    ReleaseTicket();
    ReleaseKeys(m_pKeysHandle);
}

void CDataActionConcordDeviceKeys::ReleaseKeys(ConcordServerHandle* handle)
{
    for (int32_t i = 0; m_ppKeys != nullptr && i < m_nKeys; ++i) {
        if (m_ppKeys[i] != nullptr)
            ATTR_freeKey(handle, m_ppKeys[i], nullptr);
    }
    concord_free(m_ppKeys);
    concord_free(m_pKeyExtra);
    m_ppKeys = nullptr;
    m_pKeyExtra = nullptr;
    m_nKeys = 0;
}

} // namespace quarn_ap_internal_framework
