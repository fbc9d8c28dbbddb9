/*
 * Builds the concrete presentations behind their common interface, so callers include neither
 * class and become the sole owner of what they get.
 */
#include "events/PresentationFactory.h"

#include "events/CPresentationActiveJobs.h"
#include "events/CPresentationActivityMonitor.h"

namespace quarn_ap_internal_framework {

std::unique_ptr<IPresentation> CreatePresentationActiveJobs()
{
    return std::make_unique<CPresentationActiveJobs>();
}

std::unique_ptr<IPresentation> CreatePresentationActivityMonitor()
{
    return std::make_unique<CPresentationActivityMonitor>();
}

} // namespace quarn_ap_internal_framework
