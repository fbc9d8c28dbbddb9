/*
 * Replaces the provider a presentation shows; passing null just releases the old one.
 */
#include "events/IPresentation.h"

#include "events/IProvider.h"

namespace quarn_ap_internal_framework {

int32_t IPresentation::SetProvider(const std::shared_ptr<IProvider>& provider)
{
    m_pProvider = provider;
    return 0;
}

} // namespace quarn_ap_internal_framework
