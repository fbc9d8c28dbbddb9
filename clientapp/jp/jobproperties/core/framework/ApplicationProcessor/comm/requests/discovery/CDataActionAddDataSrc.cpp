/*
 * Returns a range lookup's server array to the framework at most once: the ticket goes first, and
 * pointer and count are cleared after the release.
 */
#include "comm/requests/discovery/CDataActionAddDataSrc.h"

namespace quarn_ap_internal_framework {

CDataActionAddDataSrc::~CDataActionAddDataSrc()
{
    ReleaseTicket();
    FreeRecords();
}

void CDataActionAddDataSrc::FreeRecords()
{
    if (m_ppRecords != nullptr)
        DISCOV_freeCalderList(&m_ppRecords, m_nRecordCount, 0, nullptr);
    m_ppRecords = nullptr;
    m_nRecordCount = 0;
}

} // namespace quarn_ap_internal_framework
