#pragma once

#include <cstdint>
#include <memory>

namespace quarn_ap_internal_framework {

class CEvent;
class IProvider;

// A consumer of update events, showing the data of one provider, which it shares with the
// provider's other presentations. One thread at a time.
class IPresentation
{
public:
    virtual ~IPresentation() = default;

    // Shares `provider`, letting go of the previous one (which ends with its last holder); 0.
    int32_t SetProvider(const std::shared_ptr<IProvider>& provider);
    const std::shared_ptr<IProvider>& GetProvider() const { return m_pProvider; }

    // Handles one update event; 0.
    virtual int32_t UpdateNotification(const CEvent& event) = 0;

private:
    std::shared_ptr<IProvider> m_pProvider;
};

} // namespace quarn_ap_internal_framework
