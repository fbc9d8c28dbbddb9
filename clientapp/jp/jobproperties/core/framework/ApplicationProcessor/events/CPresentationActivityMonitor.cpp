/*
 * Prints a fixed heading for an update event and then lets the event dump itself.
 */
#include "events/CPresentationActivityMonitor.h"

#include "events/CEvent.h"

#include <iostream>

namespace quarn_ap_internal_framework {

int32_t CPresentationActivityMonitor::UpdateNotification(const CEvent& event)
{
    // Flushed so that the heading is out before Dump runs.
    std::cout << "\nCPresentationActivityMonitor received update event\nEvent dump:\n"
              << std::flush;
    event.Dump();
    return 0;
}

} // namespace quarn_ap_internal_framework
