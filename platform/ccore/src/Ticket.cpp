#include "Ticket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <pthread.h>
#include <thread>

namespace ccore {

namespace {

// The tickets whose bodies run on this thread, outermost first: a body that waits for another
// ticket may run that one's body itself.
thread_local std::vector<const TicketState*> t_runningBodies;

} // namespace

bool RunningTicketIsCancelled()
{
    return std::any_of(t_runningBodies.begin(), t_runningBodies.end(),
                       [](const TicketState* state) { return state->IsCancelled(); });
}

const TicketState* RunningBodyOf(const ConcordNBTicket* ticket)
{
    if (ticket == nullptr || ticket->core <= 0)
        return nullptr;
    for (auto running = t_runningBodies.rbegin(); running != t_runningBodies.rend(); ++running)
        if ((*running)->Id() == ticket->core)
            return *running;
    return nullptr;
}

bool TicketState::RunIfUnclaimed()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_claimed)
            return false;
        m_claimed = true;
    }
    t_runningBodies.push_back(this);
    const int32_t result = m_body(m_argument);
    t_runningBodies.pop_back();
    Finish(result);
    return true;
}

bool TicketState::IsClaimed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_claimed;
}

bool TicketState::IsSettled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settled;
}

// Waiters are released only after the end callbacks have run, so a caller that has waited
// for the call may free what its callbacks use.
void TicketState::Finish(int32_t result)
{
    std::vector<std::pair<ConcordNBCallback, void*>> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = result;
        m_ended = true;
        m_progress = 100.0f; // an ended call is complete, whatever it reported on the way
        m_finisher = std::this_thread::get_id();
        callbacks = m_callbacks;
        for (auto& entry : callbacks)
            entry.second = CallbackArgument(entry.second);
    }
    m_changed.notify_all();
    for (const auto& [callback, userData] : callbacks)
        callback(userData, result);
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settled = true;
        abandoned = m_abandoned;
    }
    m_changed.notify_all();
    if (abandoned)
        Tickets().Remove(m_id);
}

void TicketState::WaitUntilEnded()
{
    // A call nobody has started yet runs on the waiting thread.
    if (RunIfUnclaimed())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // An end callback that waits for its own ticket finds the result there already.
    m_changed.wait(lock, [this] {
        return m_settled || (m_ended && m_finisher == std::this_thread::get_id());
    });
}

void TicketState::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
}

bool TicketState::IsCancelled() const
{
    return m_cancelled.load();
}

bool TicketState::IsEnded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ended;
}

bool TicketState::UpdateProgress(float percent, int32_t increment)
{
    ConcordNBProgressCallback callback = nullptr;
    void* userData = nullptr;
    int32_t count = 0;
    bool cancelled = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = percent;
        m_progressCount += increment;
        count = m_progressCount;
        cancelled = m_cancelled;
        if (m_progressCallback != nullptr &&
            (m_lastReported < 0.0f || percent - m_lastReported >= m_progressStep ||
             percent < m_lastReported)) {
            callback = m_progressCallback;
            userData = m_progressUserData;
            m_lastReported = percent;
        }
    }
    m_changed.notify_all();
    if (callback != nullptr)
        callback(userData, percent, count);
    return cancelled;
}

void TicketState::ReadProgress(float& percent, int32_t& count, int32_t& result) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    percent = m_progress;
    count = m_progressCount;
    result = m_ended ? m_result : -101;
}

void TicketState::AddCallback(ConcordNBCallback callback, void* userData)
{
    int32_t result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ended) {
            m_callbacks.emplace_back(callback, userData);
            return;
        }
        result = m_result;
        userData = CallbackArgument(userData);
    }
    callback(userData, result);
}

// Once the call has ended the text stays as it is, so the pointer handed to callbacks stays
// valid while the ticket's state lives.
void TicketState::SetCallbackText(std::string text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ended)
        m_callbackText = std::move(text);
}

void* TicketState::CallbackArgument(void* userData)
{
    return m_callbackText ? const_cast<char*>(m_callbackText->c_str()) : userData;
}

void TicketState::SetProgressCallback(ConcordNBProgressCallback callback, void* userData,
                                      float minimumStep)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progressCallback = callback;
    m_progressUserData = userData;
    m_progressStep = minimumStep < 0.0f ? 0.0f : minimumStep;
    m_lastReported = -1.0f;
}

int32_t TicketState::WaitForProgress(float percent, int32_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    auto seen = [&] {
        return m_ended || m_cancelled || m_progressCount > count ||
               (m_progressCount == count && m_progress > percent);
    };
    if (!m_changed.wait_for(lock, std::chrono::seconds(1), seen))
        return 3;
    return m_cancelled && !m_ended ? 2 : 0;
}

void TicketState::BlockUntilCancelled()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_cancelled.load(); });
}

// Whichever of Abandon and the end of the call comes last releases the ticket.
void TicketState::Abandon()
{
    bool settled = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        settled = m_settled;
    }
    if (settled)
        Tickets().Remove(m_id);
}

intptr_t TicketRegistry::Add(std::shared_ptr<TicketState> state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const intptr_t id = m_nextId++;
    state->SetId(id);
    m_live.emplace_back(id, std::move(state));
    return id;
}

std::shared_ptr<TicketState> TicketRegistry::Find(const ConcordNBTicket* ticket) const
{
    if (ticket == nullptr || ticket->core <= 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [id, state] : m_live)
        if (id == ticket->core)
            return state;
    return nullptr;
}

void TicketRegistry::Remove(intptr_t id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(),
                                [id](const auto& entry) { return entry.first == id; }),
                 m_live.end());
}

int32_t TicketRegistry::CountRunningFor(const ConcordServerHandle* handle) const
{
    std::vector<std::shared_ptr<TicketState>> candidates;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_live)
            if (entry.second->Handle() == handle)
                candidates.push_back(entry.second);
    }
    return static_cast<int32_t>(std::count_if(candidates.begin(), candidates.end(),
                                              [](const auto& s) { return !s->IsEnded(); }));
}

TicketRegistry& Tickets()
{
    static TicketRegistry* registry = new TicketRegistry; // outlives every runtime thread
    return *registry;
}

namespace {

// Detached worker threads; the pool is never destroyed, so a worker may outlive main().
// A worker is free while it waits for work and once the body it took has settled (it then
// comes back without blocking). A new worker starts only when the calls nobody has taken
// outnumber the free workers, so the pool never holds more workers than calls were alive at
// once, however late the scheduler lets a finished worker come back.
class WorkerPool
{
public:
    void Submit(std::shared_ptr<TicketState> state)
    {
        bool startWorker = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            DropClaimed();
            m_queue.push_back(std::move(state));
            startWorker = FreeWorkers() < m_queue.size();
            if (startWorker)
                ++m_idle; // the new worker counts as idle until it takes an entry
        }
        if (startWorker)
            std::thread([this] { Work(); }).detach();
        else
            m_work.notify_one();
    }

private:
    // A waiting caller runs a body nobody has taken itself; its entry needs no worker.
    void DropClaimed()
    {
        m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                     [](const auto& queued) { return queued->IsClaimed(); }),
                      m_queue.end());
    }

    std::size_t FreeWorkers() const
    {
        return m_idle + static_cast<std::size_t>(std::count_if(
                            m_running.begin(), m_running.end(),
                            [](const auto& running) { return running->IsSettled(); }));
    }

    void Work()
    {
        pthread_setname_np(pthread_self(), WorkerThreadName);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_work.wait_for(lock, std::chrono::seconds(30), [this] { return !m_queue.empty(); })) {
                --m_idle;
                return;
            }
            std::shared_ptr<TicketState> state = std::move(m_queue.front());
            m_queue.pop_front();
            --m_idle;
            m_running.push_back(state);
            lock.unlock();
            state->RunIfUnclaimed();
            lock.lock();
            m_running.erase(std::find(m_running.begin(), m_running.end(), state));
            ++m_idle;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<std::shared_ptr<TicketState>> m_queue;   // guarded by m_mutex
    std::vector<std::shared_ptr<TicketState>> m_running; // guarded by m_mutex; bodies taken
    std::size_t m_idle = 0;                              // guarded by m_mutex
};

} // namespace

void StartOnWorker(std::shared_ptr<TicketState> state)
{
    static WorkerPool* pool = new WorkerPool;
    pool->Submit(std::move(state));
}

} // namespace ccore
