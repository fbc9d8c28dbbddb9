#pragma once

#include "events/IPresentation.h"

#include <memory>

namespace quarn_ap_internal_framework {

// The two presentations, each without a provider.
std::unique_ptr<IPresentation> CreatePresentationActiveJobs();
std::unique_ptr<IPresentation> CreatePresentationActivityMonitor();

} // namespace quarn_ap_internal_framework
