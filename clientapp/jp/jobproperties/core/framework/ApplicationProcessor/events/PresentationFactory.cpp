#include "PresentationFactory.h"

#include "CPresentationActiveJobs.h"
#include "CPresentationActivityMonitor.h"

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
