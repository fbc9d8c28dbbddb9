#pragma once

#include "events/IPresentation.h"

namespace quarn_ap_internal_framework {

// The presentation of active jobs: it takes no action on update events.
class CPresentationActiveJobs : public IPresentation
{
public:
    int32_t UpdateNotification(const CEvent& /*event*/) override { return 0; }
};

} // namespace quarn_ap_internal_framework
