#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace printsim {

// What a family of services gave ServiceRegistry::OnReset, and whether one of its operations
// was called since the flag was last cleared.
struct FamilyReset
{
    std::shared_ptr<std::atomic<bool>> called;
    std::function<void()> reset;
};

} // namespace printsim
