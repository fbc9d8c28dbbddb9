/*
 * Frees what a global-objects request still holds and copies object paths out of its list. Both
 * release methods null their pointers, so a step and the destructor can each call them without a
 * double release.
 */
#include "comm/requests/globalobjects/CDataActionConcordGLOBInfo.h"

namespace quarn_ap_internal_framework {

CDataActionConcordGLOBInfo::~CDataActionConcordGLOBInfo()
{
    // The ticket goes first, since a call still running could write to the list and title pointers
    // released below.
    ReleaseTicket();
    ReleaseObjList();
    ReleaseTitles();
}

void CDataActionConcordGLOBInfo::ReleaseObjList()
{
    if (m_pObjList != nullptr)
        GLOBOBJ_FreeList(m_pServer, m_pObjList, nullptr);
    m_pObjList = nullptr;
}

void CDataActionConcordGLOBInfo::ReleaseTitles()
{
    if (m_pTitles != nullptr)
        GLOBOBJ_FreePath(m_pServer, m_pTitles, nullptr);
    m_pTitles = nullptr;
}

std::optional<std::string> CDataActionConcordGLOBInfo::ObjectPath(int32_t index) const
{
    if (m_pObjList == nullptr || m_pObjList->objects == nullptr || index < 0 ||
        index >= m_pObjList->count)
        return std::nullopt;
    const char* path = m_pObjList->objects[index].name;
    return std::string(path != nullptr ? path : "");
}

} // namespace quarn_ap_internal_framework
