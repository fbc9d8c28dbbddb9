#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

// The action data of a request with a file-transfer session of its own, from the step that
// opens the session to the one that closes it: the session, the two paths of a transfer (source
// first) and a directory listing.
class CDataActionConcordFTInfo : public CDataActionConcord
{
public:
    CDataActionConcordFTInfo() : CDataActionConcord(false) {}
    // Ends a call still running, then releases a listing no step took.
    ~CDataActionConcordFTInfo() override;

    std::unique_ptr<ConcordSessionHandle> m_pSession = std::make_unique<ConcordSessionHandle>();
    std::string m_strFirstPath;
    std::string m_strSecondPath;
    ConcordDirList* m_pDirList = nullptr; // released with FT_freeDirList
    std::string m_pszDirPath = "/";
};

} // namespace quarn_ap_internal_framework
