/*
 * Releases what a virtual-printer request still holds, each kind with the release function that
 * matches its origin. The destructor ends the running call first, as it could still be using this
 * memory. Pointers are cleared after release, so steps may release early and leave the rest to the
 * destructor.
 */
#include "comm/requests/virtualprinters/CDataActionConcordLPInfo.h"

#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"

namespace quarn_ap_internal_framework {

CDataActionConcordLPInfo::~CDataActionConcordLPInfo()
{
    ReleaseTicket();
    ReleaseListings();
    ReleaseAttributes();
    ReleaseSentAttributes();
}

void CDataActionConcordLPInfo::ReleaseListings()
{
    if (m_ppAttributeLists != nullptr) {
        for (int32_t i = 0; i < m_nCount; ++i)
            if (m_ppAttributeLists[i] != nullptr)
                freeConcordAttributes(m_ppAttributeLists[i]);
        concord_free(m_ppAttributeLists);
        m_ppAttributeLists = nullptr;
    }
    if (m_ppszNames != nullptr) {
        // The same m_nCount sizes both arrays, so it must stay unchanged until both are released.
        freeStringList(m_ppszNames, m_nCount);
        m_ppszNames = nullptr;
    }
}

void CDataActionConcordLPInfo::ReleaseAttributes()
{
    if (m_pAttributes != nullptr)
        freeConcordAttributes(m_pAttributes);
    m_pAttributes = nullptr;
}

void CDataActionConcordLPInfo::ReleaseSentAttributes()
{
    CDataVirtualPrinter::ReleaseConcordAttrs(m_pSentAttributes);
    m_pSentAttributes = nullptr;
}

} // namespace quarn_ap_internal_framework
