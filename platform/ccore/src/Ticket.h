#pragma once

#include <ccore/ccore.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ccore {

// The runtime's side of one ticket: the call's body, its progress, result, cancel flag and
// callbacks. Shared by the registry, the worker running the body and any waiting caller.
class TicketState
{
public:
    TicketState(ConcordNBBody body, void* argument, std::string name, ConcordServerHandle* handle)
        : m_body(body), m_argument(argument), m_name(std::move(name)), m_handle(handle)
    {
    }

    // Runs the body unless another thread already did; false when it was taken.
    bool RunIfUnclaimed();
    bool IsClaimed() const;
    // The body has returned and the end callbacks have run.
    bool IsSettled() const;
    void WaitUntilEnded();
    void Cancel();
    bool IsCancelled() const;
    bool IsEnded() const;
    // Records progress; true when the call has been cancelled.
    bool UpdateProgress(float percent, int32_t increment);
    void ReadProgress(float& percent, int32_t& count, int32_t& result) const;
    void AddCallback(ConcordNBCallback callback, void* userData);
    void SetCallbackText(std::string text);
    void SetProgressCallback(ConcordNBProgressCallback callback, void* userData, float minimumStep);
    // 0 progress or end, 2 cancelled, 3 nothing within the wait slice.
    int32_t WaitForProgress(float percent, int32_t count);
    void BlockUntilCancelled();
    // Nobody waits for the call any more: the registry lets the ticket go once it has ended.
    void Abandon();
    ConcordServerHandle* Handle() const { return m_handle; }
    void SetId(intptr_t id) { m_id = id; } // by the registry, before the call runs
    intptr_t Id() const { return m_id; }

private:
    void Finish(int32_t result);
    // What an end callback receives as its first argument; runs under m_mutex.
    void* CallbackArgument(void* userData);

    const ConcordNBBody m_body;
    void* const m_argument;
    const std::string m_name;
    ConcordServerHandle* const m_handle;
    intptr_t m_id = 0; // in the registry

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_claimed = false;   // guarded by m_mutex
    bool m_ended = false;     // guarded by m_mutex; the result is readable
    bool m_settled = false;   // guarded by m_mutex; the end callbacks have run too
    std::thread::id m_finisher; // guarded by m_mutex; the thread running the end callbacks
    // Set under m_mutex, so that waiters on m_changed see it; read without it.
    std::atomic<bool> m_cancelled{false};
    bool m_abandoned = false; // guarded by m_mutex
    float m_progress = 0.0f;  // guarded by m_mutex
    int32_t m_progressCount = 0;
    int32_t m_result = 0;
    std::vector<std::pair<ConcordNBCallback, void*>> m_callbacks; // guarded by m_mutex
    std::optional<std::string> m_callbackText; // guarded by m_mutex; lives as long as the state
    ConcordNBProgressCallback m_progressCallback = nullptr;        // guarded by m_mutex
    void* m_progressUserData = nullptr;
    float m_progressStep = 0.0f;
    float m_lastReported = -1.0f;
};

// Live tickets by the id stored in ConcordNBTicket.core.
class TicketRegistry
{
public:
    intptr_t Add(std::shared_ptr<TicketState> state);
    std::shared_ptr<TicketState> Find(const ConcordNBTicket* ticket) const;
    void Remove(intptr_t id);
    int32_t CountRunningFor(const ConcordServerHandle* handle) const;

private:
    mutable std::mutex m_mutex;
    intptr_t m_nextId = 1;                                      // guarded by m_mutex
    std::vector<std::pair<intptr_t, std::shared_ptr<TicketState>>> m_live; // guarded by m_mutex
};

TicketRegistry& Tickets();

// Whether a ticket whose body runs on the calling thread has been cancelled: the innermost one
// or one whose body waits for it. False on a thread that runs no body.
bool RunningTicketIsCancelled();
// The state of the ticket if its body runs on the calling thread, else null.
const TicketState* RunningBodyOf(const ConcordNBTicket* ticket);

// Runs ticket bodies, one thread per running ticket: idle threads are reused, and a new one
// starts whenever none is free, so calls that wait on inner tickets cannot starve.
void StartOnWorker(std::shared_ptr<TicketState> state);

// The name of those threads in the system's thread list (at most 15 characters).
constexpr char WorkerThreadName[] = "ccore-worker";

} // namespace ccore
