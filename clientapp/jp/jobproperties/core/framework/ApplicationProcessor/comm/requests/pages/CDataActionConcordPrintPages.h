#pragma once

#include "comm/CDataActionConcord.h"
#include "comm/requests/pages/CDataPrintPages.h"

#include "c10.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// The action data of the page listing, from the first step until the last page is named: the
// server's page ids and the name key of the page being named, both the framework's blocks.
class CDataActionConcordPrintPages : public CDataActionConcord
{
public:
    CDataActionConcordPrintPages() : CDataActionConcord(false) {}
    // Ends a call still running, then releases the blocks no step released.
    ~CDataActionConcordPrintPages() override;

    void ReleasePageName();

    int32_t m_nPageCount = 0;
    int32_t m_nPageIndex = 0;
    int32_t* m_pnPageIDs = nullptr;
    char* m_pszPageName = nullptr;
};

// The action data of the printing: one entry per copy, in print order.
class CDataActionConcordDoPrintPages : public CDataActionConcord
{
public:
    CDataActionConcordDoPrintPages() : CDataActionConcord(false) {}

    int32_t m_nPrintIndex = 0;
    std::vector<stPageToPrint> m_vToPrint;
};

} // namespace quarn_ap_internal_framework
