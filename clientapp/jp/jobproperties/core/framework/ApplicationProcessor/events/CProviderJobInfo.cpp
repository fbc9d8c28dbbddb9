/*
 * Appends presentations to the inherited list in call order, without checking for null or
 * duplicates, and reports 0 from both methods.
 */
#include "events/CProviderJobInfo.h"

#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

int32_t CProviderJobInfo::SetPresentation(const std::shared_ptr<IPresentation>& presentation)
{
    m_vecPresentations.push_back(presentation);
    return 0;
}

int32_t CProviderJobInfo::GetData(const std::string& /*key*/, std::string& /*value*/)
{
    SingletonHolderMod<CDataMgr>::GetInstance();
    return 0;
}

} // namespace quarn_ap_internal_framework
