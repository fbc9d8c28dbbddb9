#pragma once

#include "processing/CUserRequest.h"

#include <mutex>
#include <vector>

namespace quarn_ap_internal_framework {

// The request processor's queue: the requests waiting for their next step, one list per request
// kind. The request thread holds m_mutex for a whole pass over both lists.
struct CRequestQueue
{
    std::vector<CUserRequestPtr> m_vRequests;          // kind 0, guarded by m_mutex
    std::vector<CUserRequestPtr> m_vPriorityRequests;  // kind 1, guarded by m_mutex
    std::recursive_mutex m_mutex;
};

} // namespace quarn_ap_internal_framework
