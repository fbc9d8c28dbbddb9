/*
 * Frees what the library allocated during a connect's device loop and finds the current device's
 * media types. The destructor ends the running call, then frees each list with the count kept
 * beside it. Both key releases null their pointers, so a step can run them between calls and the
 * destructor can run them again.
 */
#include "comm/CDataActionConcordDevInfo.h"

namespace quarn_ap_internal_framework {

CDataActionConcordDevInfo::~CDataActionConcordDevInfo()
{
    // The base destructor ends the call too, but only after this class's members, which the call
    // writes into, are gone.
    ReleaseTicket();
    ReleaseAttributeKey();
    ReleaseInstallableKeys();
    freeStringList(m_ppInstallableValues, m_nInstallableValueCount);
    concord_free(m_pDefaultValue);
    for (ConcordDeviceInfo* info : m_vDeviceInfos)
        DEV_freeInfo(nullptr, info, nullptr);
    for (auto* texts : {&m_vMessages1, &m_vMessages2, &m_vSupportPhones})
        for (char* text : *texts)
            concord_free(text);
    for (const auto& columns : m_vDeviceColumns)
        for (const auto& group : columns->m_vGroups) {
            freeStringList(group->m_ppKeys, group->m_nKeyCount);
            freeStringList(group->m_ppSecondList, group->m_nKeyCount);
            concord_free(group->m_pBuffer);
        }
    for (const auto& dictionary : m_vDictionaries) {
        freeStringList(dictionary->m_ppNames, dictionary->m_nCount);
        freeStringList(dictionary->m_ppTexts, dictionary->m_nCount);
    }
}

void CDataActionConcordDevInfo::ReleaseAttributeKey()
{
    ATTR_freeKey(nullptr, m_pAttributeKey, nullptr);
    concord_free(m_pAttributeKeyBuffer);
    m_pAttributeKey = nullptr;
    m_pAttributeKeyBuffer = nullptr;
}

void CDataActionConcordDevInfo::ReleaseInstallableKeys()
{
    // Both lists share one count, so it is zeroed only after both are freed.
    freeStringList(m_ppInstallableKeys, m_nInstallableKeyCount);
    freeStringList(m_ppInstallableSecond, m_nInstallableKeyCount);
    concord_free(m_pInstallableBuffer);
    m_ppInstallableKeys = m_ppInstallableSecond = nullptr;
    m_pInstallableBuffer = nullptr;
    m_nInstallableKeyCount = 0;
    m_bHasCurrentKey = false;
}

stDeviceMediaTypes& CDataActionConcordDevInfo::CurrentMediaTypes()
{
    const std::size_t index = static_cast<std::size_t>(m_nCurrentDevice);
    // With one entry and device 3 current, the list grows to four. Growing may move the entries,
    // so a reference from an earlier device no longer holds.
    if (m_vMediaTypes.size() <= index)
        m_vMediaTypes.resize(index + 1);
    return m_vMediaTypes[index];
}

} // namespace quarn_ap_internal_framework
