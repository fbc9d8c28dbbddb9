/*
 * Turns a connect timeout into a fixed deadline and cuts the waiting until then into slices of at
 * most 20 ms.
 */
#include "wire/ConnectLimit.h"

#include <algorithm>

namespace ccore {

namespace {

// A cancel is noticed within this time.
constexpr std::chrono::milliseconds CancelSlice(20);

} // namespace

ConnectLimit::ConnectLimit(int timeoutSeconds, std::function<bool()> isCancelled)
    : m_deadline(Clock::now() + std::chrono::seconds(std::max(timeoutSeconds, 0))),
      m_isCancelled(std::move(isCancelled))
{
}

int ConnectLimit::NextWaitMs() const
{
    // Truncates to whole milliseconds: 7.9 ms left gives 7, 0.9 gives 0.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
    if (left.count() <= 0)
        return 0;
    return static_cast<int>(std::min(left, CancelSlice).count());
}

} // namespace ccore
