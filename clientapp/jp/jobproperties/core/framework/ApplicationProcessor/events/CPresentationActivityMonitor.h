#pragma once

#include "events/IPresentation.h"

namespace quarn_ap_internal_framework {

// The activity monitor: writes each update event to standard output.
class CPresentationActivityMonitor : public IPresentation
{
public:
    // An empty line, two heading lines, then the event's own dump; 0.
    int32_t UpdateNotification(const CEvent& event) override;
};

} // namespace quarn_ap_internal_framework
