/*
 * Releases the trays and page size that a tray-alignment read still holds. The destructor ends the
 * running call first, because that call could still fill these fields, and each release clears its
 * pointer afterwards.
 */
#include "comm/requests/trays/CDataActionConcordTrayAlignment.h"

namespace quarn_ap_internal_framework {

CDataActionConcordTrayAlignment::~CDataActionConcordTrayAlignment()
{
    ReleaseTicket();
    ReleaseTrays(nullptr);
    ReleasePageSize();
}

void CDataActionConcordTrayAlignment::ReleaseTrays(ConcordServerHandle* server)
{
    for (int32_t i = 0; m_ppTrays != nullptr && i < m_nTrayCount; ++i)
        DEV_freeTrayInfo(server, m_ppTrays[i], nullptr);
    concord_free(m_ppTrays);
    m_ppTrays = nullptr;
    m_nTrayCount = 0;
}

void CDataActionConcordTrayAlignment::ReleasePageSize()
{
    concord_free(m_pszPageSize);
    m_pszPageSize = nullptr;
}

} // namespace quarn_ap_internal_framework
