/*
 * Implements the controlling side of the handshake with a worker: callers change the request word
 * under the lock, notify, and where needed wait on the same condition until the worker's status
 * word answers. A worker starts parked, runs after ResumeThread, and is joined after it has
 * reported its exit.
 */
#include "ThreadInfo.h"

#include "JPToolkit.h"
#include "ThreadBase.h"

#include <chrono>
#include <system_error>

namespace {

// How long ExitThread waits for the worker between two turns of the toolkit's pending events.
constexpr std::chrono::milliseconds ExitYieldInterval{10};

} // namespace

ThreadInfo::ThreadInfo() = default;

ThreadInfo::~ThreadInfo()
{
    // Ends a worker still left here; the derived part is already destroyed, so its ThreadCall can
    // no longer be reached.
    ExitThread();
}

bool ThreadInfo::RequestThread(bool once)
{
    // A once worker that ended by itself leaves a joinable thread, and assigning a new std::thread
    // over it would terminate the program.
    JoinExited();
    if (m_iStatus.load() != StatusExited)
        return PauseThread();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_iRequest.store(RequestPause);
        m_iStatus.store(StatusPaused);
        m_bWake = false;
    }
    if (!StartThread(std::make_unique<ThreadBase>(this, once))) {
        // Without this a later ExitThread would wait forever for a worker that never started.
        std::lock_guard<std::mutex> lock(m_lock);
        m_iRequest.store(RequestExit);
        m_iStatus.store(StatusExited);
    }
    return false;
}

bool ThreadInfo::PauseThread()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_iStatus.load() == StatusExited)
        return false;
    const bool wasRunning = m_iRequest.load() == RequestRun;
    if (wasRunning) {
        m_iRequest.store(RequestPause);
        m_changed.notify_all();
    }
    // If the worker has not yet acted on a resume, the status is still paused and this returns at
    // once; the worker then reads the pause under the lock.
    m_changed.wait(lock, [this] { return m_iStatus.load() != StatusRunning; });
    return wasRunning;
}

void ThreadInfo::ResumeThread()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_iStatus.load() == StatusExited || m_iRequest.load() == RequestExit)
        return;
    m_iRequest.store(RequestRun);
    m_bWake = true;
    m_changed.notify_all();
}

void ThreadInfo::WakeThread()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_iStatus.load() == StatusExited)
        return;
    m_bWake = true;
    m_changed.notify_all();
}

void ThreadInfo::ExitThread()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_iRequest.store(RequestExit);
    m_changed.notify_all();
    while (m_iStatus.load() != StatusExited) {
        // Unlocked because the worker needs the lock to report its exit, and event handlers may
        // call methods here that take it.
        lock.unlock();
        GetJPToolkit().Yield();
        lock.lock();
        m_changed.wait_for(lock, ExitYieldInterval,
                           [this] { return m_iStatus.load() == StatusExited; });
    }
    lock.unlock();
    JoinExited();
}

bool ThreadInfo::ThreadCall()
{
    return false;
}

bool ThreadInfo::StartThread(std::unique_ptr<ThreadBase> worker)
{
    try {
        m_thread = std::thread([body = std::move(worker)] { body->Entry(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void ThreadInfo::JoinExited()
{
    if (m_iStatus.load() == StatusExited && m_thread.joinable())
        m_thread.join();
}
