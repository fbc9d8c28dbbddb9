/*
 * Keeps one list cell and one count cell per device under the same index, and hands remaining
 * lists back to the framework.
 */
#include "comm/requests/fonts/CDataActionConcordFontInfo.h"

namespace quarn_ap_internal_framework {

CDataActionConcordFontInfo::~CDataActionConcordFontInfo()
{
    // The ticket goes first, as a running call could still write to the cells freed below.
    ReleaseTicket();
    for (std::size_t device = 0; device < m_vListCells.size(); ++device)
        FreeFontList(device);
}

int32_t CDataActionConcordFontInfo::AddDevice()
{
    // Separately allocated cells keep their addresses when the vectors grow.
    m_vListCells.push_back(std::make_unique<ConcordFontInfo**>(nullptr));
    m_vCountCells.push_back(std::make_unique<int32_t>(0));
    return static_cast<int32_t>(m_vCountCells.size()) - 1;
}

void CDataActionConcordFontInfo::FreeFontList(std::size_t device)
{
    ConcordFontInfo**& list = *m_vListCells[device];
    if (list == nullptr)
        return;
    FONT_freeFontList(m_pFONTSession->server, list, *m_vCountCells[device], nullptr);
    list = nullptr;
    *m_vCountCells[device] = 0;
}

} // namespace quarn_ap_internal_framework
