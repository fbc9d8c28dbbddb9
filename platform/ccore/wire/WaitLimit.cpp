/*
 * Turns a deadline and a cancel callback into poll time-outs; a caller polls for NextWaitMs, looks
 * at the limit and polls again.
 */
#include "wire/WaitLimit.h"

#include <algorithm>
#include <climits>

namespace ccore {

namespace {

// A cancel is noticed within this time.
constexpr std::chrono::milliseconds CancelSlice(20);

} // namespace

WaitLimit::WaitLimit(int timeoutSeconds, std::function<bool()> isCancelled)
    : WaitLimit(Clock::now() + std::chrono::seconds(std::max(timeoutSeconds, 0)),
                std::move(isCancelled))
{}

WaitLimit::WaitLimit(std::optional<Clock::time_point> deadline, std::function<bool()> isCancelled)
    : m_deadline(deadline), m_isCancelled(std::move(isCancelled))
{}

int WaitLimit::NextWaitMs() const
{
    using std::chrono::milliseconds;
    if (!m_deadline)
        return m_isCancelled ? static_cast<int>(CancelSlice.count()) : -1;
    // Rounded up: with 0.4 ms left the wait is 1 ms, where 0 would make the caller's loop spin
    // until the deadline.
    const auto left = std::chrono::ceil<milliseconds>(*m_deadline - Clock::now());
    if (left.count() <= 0)
        return 0;
    const milliseconds slice = m_isCancelled ? CancelSlice : milliseconds(INT_MAX);
    return static_cast<int>(std::min(left, slice).count());
}

} // namespace ccore
