#pragma once
// Helpers of the event-subscription tests: a subscription running on a ticket of its own, and an
// inbox where callbacks on the runtime's event threads leave what they received.

#include "loopback/LoopbackServer.h"

#include <ccore/ccore.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A subscription started on its own ticket; once started, the server has seen its interest in
// `code` on one connection, so an event sent from then on reaches it (a second subscription of
// the code on the same connection waits for its registrations otherwise). Cancelled when the
// object goes.
class RunningSubscription
{
public:
    using Start = std::function<ConcordResult(ConcordNBTicket* ticket)>;

    RunningSubscription(loopback::LoopbackServer& server, int32_t code, const Start& start)
        : started(start(m_ticket.get()))
    {
        if (started == 0)
            server.WaitForInterest(code, 1);
    }

    // A subscription whose interests the server may not see: nothing is waited for.
    explicit RunningSubscription(const Start& start) : started(start(m_ticket.get())) {}

    ~RunningSubscription()
    {
        if (started == 0 && !m_ended)
            Cancel();
    }

    RunningSubscription(const RunningSubscription&) = delete;
    RunningSubscription& operator=(const RunningSubscription&) = delete;

    // Cancels the ticket and answers the subscription's result.
    int32_t Cancel()
    {
        nb_cancel(m_ticket.get());
        return Result();
    }

    // Waits for the subscription's end and answers its result.
    int32_t Result()
    {
        int32_t result = 0;
        nb_wait(m_ticket.get());
        nb_check_progress(m_ticket.get(), nullptr, nullptr, &result);
        nb_destroy(m_ticket.get());
        m_ended = true;
        return result;
    }

    // Still running: the ticket's result reads -101.
    bool IsRunning()
    {
        int32_t result = 0;
        nb_check_progress(m_ticket.get(), nullptr, nullptr, &result);
        return result == -101;
    }

    // A scan subscription reports progress 0.1 once it waits for the cancel.
    bool IsWaiting()
    {
        float progress = 0.0f;
        int32_t result = 0;
        nb_check_progress(m_ticket.get(), &progress, nullptr, &result);
        return progress >= 0.1f;
    }

private:
    // First, so that it stands before the subscription starts on it.
    std::unique_ptr<ConcordNBTicket> m_ticket = std::make_unique<ConcordNBTicket>();
    bool m_ended = false;

public:
    const ConcordResult started;
};

// What callbacks received, in order. Callbacks add from the event threads; a test waits.
template <typename Entry> class Inbox
{
public:
    void Add(Entry entry)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_entries.push_back(std::move(entry));
        }
        m_added.notify_all();
    }

    // The entries once there are `count` (at most 5 s later: then what there is).
    std::vector<Entry> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_added.wait_for(lock, std::chrono::seconds(5), [&] { return m_entries.size() >= count; });
        return m_entries;
    }

    std::vector<Entry> Entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::vector<Entry> m_entries; // guarded by m_mutex
};
