#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

// The action data of a virtual-printer request, from the step that opens the request's own
// virtual-printer session to the one that closes it: the session, the listings the server handed
// out (released with c10's release functions), the list sent to add or modify a printer (built
// by CDataVirtualPrinter::GetConcordAttrs, released with ReleaseConcordAttrs) and the names sent.
// Whatever no step released goes with the action data, after a call still running has ended.
class CDataActionConcordLPInfo : public CDataActionConcord
{
public:
    CDataActionConcordLPInfo() : CDataActionConcord(false) {}
    ~CDataActionConcordLPInfo() override;
    CDataActionConcordLPInfo(const CDataActionConcordLPInfo&) = delete;
    CDataActionConcordLPInfo& operator=(const CDataActionConcordLPInfo&) = delete;

    // Releases the name list (freeStringList) and the array of attribute lists with each list
    // (freeConcordAttributes, concord_free); both become null.
    void ReleaseListings();
    // Releases the one printer's attributes (freeConcordAttributes); null after.
    void ReleaseAttributes();
    // Releases the list sent to the server (ReleaseConcordAttrs); null after.
    void ReleaseSentAttributes();

    std::unique_ptr<ConcordSessionHandle> m_pSession = std::make_unique<ConcordSessionHandle>();
    int32_t m_nCount = 0;
    int32_t m_nIndex = 0;
    ConcordAttributes** m_ppAttributeLists = nullptr; // from the server
    char** m_ppszNames = nullptr;                     // from the server
    ConcordAttributes* m_pAttributes = nullptr;       // one printer's, from the server
    ConcordAttributes* m_pSentAttributes = nullptr;   // ours, sent by add and modify
    std::string m_strQueueName;                       // UTF-8
    std::string m_strPrinterName;                     // UTF-8
};

} // namespace quarn_ap_internal_framework
