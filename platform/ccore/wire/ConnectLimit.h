#pragma once

#include <chrono>
#include <functional>

namespace ccore {

// Bounds the waits of one connect (TCP, TLS handshake, first exchange): a deadline, and the
// caller's cancel, which is looked at between slices of a wait. Used by one thread.
class ConnectLimit
{
public:
    using Clock = std::chrono::steady_clock;

    ConnectLimit(int timeoutSeconds, std::function<bool()> isCancelled);

    bool IsCancelled() const { return m_isCancelled && m_isCancelled(); }
    bool IsExpired() const { return Clock::now() >= m_deadline; }
    // How long the next poll may wait: at most one slice, 0 once the deadline has passed.
    int NextWaitMs() const;

private:
    const Clock::time_point m_deadline;
    const std::function<bool()> m_isCancelled;
};

} // namespace ccore
