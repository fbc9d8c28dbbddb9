#pragma once

#include "events/IProvider.h"

namespace quarn_ap_internal_framework {

// The provider of job information; it keeps its presentations and offers no data: SetData and
// GetData change nothing.
class CProviderJobInfo : public IProvider
{
public:
    int32_t SetPresentation(const std::shared_ptr<IPresentation>& presentation) override;
    int32_t SetData() override { return 0; }
    // Makes sure the data manager exists and leaves `value` as it is, whatever the key; 0.
    int32_t GetData(const std::string& key, std::string& value) override;
};

} // namespace quarn_ap_internal_framework
