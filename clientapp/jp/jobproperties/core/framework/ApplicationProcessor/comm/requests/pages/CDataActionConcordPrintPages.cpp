/*
 * Releases what the page listing still holds, the ticket before the blocks its call writes to.
 */
#include "comm/requests/pages/CDataActionConcordPrintPages.h"

namespace quarn_ap_internal_framework {

CDataActionConcordPrintPages::~CDataActionConcordPrintPages()
{
    ReleaseTicket();
    ReleasePageName();
    concord_free(m_pnPageIDs);
}

void CDataActionConcordPrintPages::ReleasePageName()
{
    concord_free(m_pszPageName);
    // Keeps the destructor from freeing the same name again.
    m_pszPageName = nullptr;
}

} // namespace quarn_ap_internal_framework
