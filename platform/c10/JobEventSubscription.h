#pragma once
// One running JOBM_getFilteredEvents: takes the server's job events off the connection (on the
// runtime's event thread), keeps the selected attributes and hands the events one at a time to
// the caller's callback on a delivery thread of its own.
//
// The selection names the attributes an event keeps (no selection: all of them); c10 does not
// interpret the two option arguments. Stop() ends the intake and joins the delivery thread:
// once it returns, no event reaches the callback, and events still queued are dropped.

#include "c10.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace c10 {

class JobEventSubscription
{
public:
    JobEventSubscription(ConcordServerHandle* server, const ConcordAttributes* selection,
                         ConcordJobEventCallback callback, void* userData);
    ~JobEventSubscription();
    JobEventSubscription(const JobEventSubscription&) = delete;
    JobEventSubscription& operator=(const JobEventSubscription&) = delete;

    // Asks the server for job events on the subscription's connection; 0 or the call's code.
    ConcordResult Start();
    void Stop();

private:
    static void OnRuntimeEvent(const ConcordEvent* event, void* context);
    void Take(const ConcordEvent& event);
    bool Selects(const char* name) const;
    void KeepSelected(ConcordAttributes* attributes) const;
    void Deliver();

    // The runtime's event thread waits while this many events wait for the callback, so a
    // server that sends faster than the caller takes them is held back by the runtime.
    static constexpr std::size_t MaxQueuedEvents = 1024;

    ConcordServerHandle* const m_server;
    const int32_t m_transport;
    std::vector<std::string> m_selection;
    const bool m_selectsAll;
    const ConcordJobEventCallback m_callback;
    void* const m_userData;
    bool m_receiving = false; // the runtime calls OnRuntimeEvent; Start and Stop only

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_taken;
    std::deque<ConcordJobEvent*> m_queue; // owned; guarded by m_mutex
    bool m_stopping = false;              // guarded by m_mutex
    std::thread m_delivery;               // declared last: starts after what it uses
};

} // namespace c10
