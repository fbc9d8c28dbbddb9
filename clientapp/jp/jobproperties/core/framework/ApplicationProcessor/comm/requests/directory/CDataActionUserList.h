#pragma once

#include "comm/CDataActionConcord.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The server's user names, at most 128 of 127 bytes each, read within an authentication session
// of the request's own.
class CDataActionUserList : public CDataActionConcord
{
public:
    static constexpr int32_t NameCount = 128;

    CDataActionUserList() : CDataActionConcord(false) {}
    // Closes a session a failed request left open.
    ~CDataActionUserList() override;

    ConcordUserName m_Names[NameCount]{};
    int32_t m_nCount = NameCount;     // buffers on the way in, names on the way out
    ConcordSessionHandle m_Session{}; // open while its server word is set
};

} // namespace quarn_ap_internal_framework
