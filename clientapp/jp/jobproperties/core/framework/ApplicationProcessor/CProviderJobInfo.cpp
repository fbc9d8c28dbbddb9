/*
 * Appends presentations in call order, with no check for null or duplicates.
 */
#include "CProviderJobInfo.h"

namespace quarn_ap_internal_framework {

int32_t CProviderJobInfo::SetPresentation(const std::shared_ptr<IPresentation>& presentation)
{
    m_vecPresentations.push_back(presentation);
    return 0;
}

} // namespace quarn_ap_internal_framework
