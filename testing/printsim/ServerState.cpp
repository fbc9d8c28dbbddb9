/*
 * Keeps the simulated server's changing state behind one mutex, beside a starting copy that Reset
 * returns to. Operations can be delayed, given a fixed status or held by a switch; held calls
 * sleep on a condition variable that switch changes, Reset and Stop signal. Events gather in the
 * data's outbox until Flush logs and delivers them.
 */
#include "printsim/ServerState.h"

#include <chrono>
#include <utility>

namespace printsim {

ServerState::ServerState(Scenario scenario) : m_start(StartOf(std::move(scenario)))
{
    m_data = m_start.data;
    m_switches = m_start.switches;
    m_latenciesMs = m_start.latenciesMs;
}

void ServerState::Reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The data is copied only if it was marked as touched, so code that changes it must set
        // the flag or the change survives a reset.
        if (m_dataTouched)
            m_data = m_start.data;
        m_dataTouched = false;
        m_switches = m_start.switches;
        m_latenciesMs = m_start.latenciesMs;
        m_calls.clear();
        m_log.clear();
    }
    m_changed.notify_all();
}

void ServerState::Reset(Scenario scenario)
{
    Start start = StartOf(std::move(scenario));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_start = std::move(start);
        // Forces Reset() to copy the new data even if the old was never changed. The block ends
        // first because Reset() locks the same mutex.
        m_dataTouched = true;
    }
    Reset();
}

ServerState::Start ServerState::StartOf(Scenario scenario)
{
    Start start;
    ServerData& data = start.data;
    data.scenario = std::move(scenario);
    data.paperCatalog = data.scenario.catalog;
    for (const Device& device : data.scenario.devices)
        if (!device.colorKeys.empty())
            data.color.keys[device.name] = device.colorKeys;
    // If an operation is listed twice, the later entry wins.
    for (const Switch& entry : data.scenario.switches)
        start.switches[entry.operation] = entry.status;
    start.latenciesMs = data.scenario.latenciesMs;
    return start;
}

// Waits out the operation's latency, then looks up its switch, so a switch set during the delay
// still counts. With a latency of 200 and a status of 7 the call returns 7 after about 200 ms;
// without a switch it returns no value.
std::optional<int32_t> ServerState::SwitchedStatus(const std::string& operation)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto latency = m_latenciesMs.find(operation);
    // Only Stop cuts the delay short; other signals find the predicate false and the wait goes on.
    if (latency != m_latenciesMs.end() && latency->second > 0)
        m_changed.wait_for(lock, std::chrono::milliseconds(latency->second),
                           [this] { return m_stopping; });
    for (;;) {
        if (m_stopping)
            return -9; // CONCORD_RESULT_CONNECTION_FAILED: the server goes away
        auto found = m_switches.find(operation);
        if (found == m_switches.end())
            return std::nullopt;
        if (found->second != Pending)
            return found->second;
        // The wait releases the mutex, so the switch may have changed or gone by the time it
        // returns; the loop looks it up afresh.
        m_changed.wait(lock);
    }
}

void ServerState::SetSwitch(const std::string& operation, std::optional<int32_t> status)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (status)
            m_switches[operation] = *status;
        else
            m_switches.erase(operation);
    }
    m_changed.notify_all();
}

// A call already in its delay keeps the old latency.
void ServerState::SetLatency(const std::string& operation, int32_t latencyMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_latenciesMs[operation] = latencyMs;
}

void ServerState::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Reset leaves this flag set, so later calls to SwitchedStatus also return -9.
        m_stopping = true;
    }
    m_changed.notify_all();
}

void ServerState::NoteCall(const std::string& operation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // At the limit the oldest entry makes room, so the list holds the latest calls.
    if (m_calls.size() == MaxNotedCalls)
        m_calls.pop_front();
    m_calls.push_back(operation);
}

std::vector<std::string> ServerState::Calls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_calls.begin(), m_calls.end()};
}

std::vector<std::string> ServerState::Log()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_log.begin(), m_log.end()};
}

// The caller passes the state lock held. It stays held if the outbox is empty, and is released
// before delivery otherwise.
void ServerState::Flush(std::unique_lock<std::mutex>& lock) noexcept
{
    if (m_data.outbox.IsEmpty())
        return;
    try {
        // Swapping in an empty outbox ensures that no event is delivered twice.
        Outbox outbox = std::exchange(m_data.outbox, Outbox{});
        for (const std::string& line : outbox.log) {
            if (m_log.size() == MaxNotedCalls)
                m_log.pop_front();
            m_log.push_back(line);
        }
        // Taken before the state lock is released, so outboxes are delivered in the order they
        // were taken; the other way round, a later flush could overtake this one.
        const std::lock_guard<std::mutex> delivering(m_deliveryMutex);
        lock.unlock();
        if (m_delivery)
            m_delivery(std::move(outbox));
    } catch (...) {
        // A connection that went away while an event was written; the others have theirs.
    }
}

int32_t ServerState::OpenSession(Service service, int32_t connectionId)
{
    return OpenSession(Session{service, connectionId});
}

int32_t ServerState::OpenSession(Session session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dataTouched = true;
    // The counter is part of the data, so a reset drops the sessions and restarts the numbering
    // together.
    const int32_t id = m_data.nextSessionId++;
    m_data.sessions[id] = std::move(session);
    return id;
}

bool ServerState::IsOpen(int32_t sessionId, Service service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_data.sessions.find(sessionId);
    // An id opened for another service counts as not open.
    return found != m_data.sessions.end() && found->second.service == service;
}

// A job-manager session that ends gives up the job list's lock.
bool ServerState::CloseSession(int32_t sessionId, Service service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_data.sessions.find(sessionId);
    if (found == m_data.sessions.end() || found->second.service != service)
        return false;
    m_dataTouched = true;
    m_data.sessions.erase(found);
    // An empty optional equals no id, so this holds only for the session that has the lock.
    if (m_data.jobListLockedBy == sessionId)
        m_data.jobListLockedBy.reset();
    return true;
}

} // namespace printsim
