#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ccore {

// Bounds the waits of one exchange, a connect (TCP, TLS handshake, first exchange) or the read of
// a call's reply: a deadline, and the caller's cancel, which is looked at between slices of a
// wait. Used by one thread.
class WaitLimit
{
public:
    using Clock = std::chrono::steady_clock;

    // A deadline `timeoutSeconds` from now.
    WaitLimit(int timeoutSeconds, std::function<bool()> isCancelled);
    // Without a deadline the limit runs out only by the cancel; without `isCancelled` only by
    // the deadline.
    WaitLimit(std::optional<Clock::time_point> deadline, std::function<bool()> isCancelled);

    bool IsCancelled() const { return m_isCancelled && m_isCancelled(); }
    bool IsExpired() const { return m_deadline && Clock::now() >= *m_deadline; }
    bool HasRunOut() const { return IsExpired() || IsCancelled(); }
    // How long the next poll may wait: at most one slice while there is a cancel to look at, 0
    // once the deadline has passed, -1 (without end) when neither can end the wait.
    int NextWaitMs() const;

private:
    const std::optional<Clock::time_point> m_deadline;
    const std::function<bool()> m_isCancelled;
};

} // namespace ccore
