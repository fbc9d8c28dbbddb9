/*
 * Ends the running call before freeing the listing that call may fill.
 */
#include "comm/CDataActionConcordFTInfo.h"

namespace quarn_ap_internal_framework {

CDataActionConcordFTInfo::~CDataActionConcordFTInfo()
{
    ReleaseTicket();
    FT_freeDirList(nullptr, m_pDirList, nullptr);
}

} // namespace quarn_ap_internal_framework
