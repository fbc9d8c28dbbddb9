#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class IPresentation;

// A source of data with the presentations that show it. Presentations are shared: each holds
// its provider and the provider holds its presentations, so a caller that links a pair both
// ways must unlink it to end it. One thread at a time.
class IProvider
{
public:
    virtual ~IProvider() = default;

    // Adds a presentation of this provider's data; 0.
    virtual int32_t SetPresentation(const std::shared_ptr<IPresentation>& presentation) = 0;
    virtual int32_t SetData() = 0;
    // The value of `key`, narrow; 0.
    virtual int32_t GetData(const std::string& key, std::string& value) = 0;

protected:
    std::vector<std::shared_ptr<IPresentation>> m_vecPresentations;
};

} // namespace quarn_ap_internal_framework
