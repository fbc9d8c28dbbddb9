#pragma once

#include "gateway/ApResultCodes.h"
#include "processing/ApThread.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

namespace quarn_ap_internal_framework {

// Base of a framework worker: class T derives from CWorkingThread<T> and does its work in
// operator(), which tests IsStopRequested once per cycle. The thread has a 1 MB stack and runs
// through AP_TreadFunction, so an exception ends it quietly.
//
// No worker object is freed while its thread runs. The owner either keeps the worker, starts it
// with Start and joins it with Join before deleting it, or hands it over with StartDetached,
// after which the thread owns it and deletes it when the work ends.
//
// Threads: Start, Join and StartDetached are called by the owner's thread; RequestStop and
// IsStopRequested by any thread; ClearStopRequest by the worker's own thread.
template <class T> class CWorkingThread
{
public:
    CWorkingThread(const CWorkingThread&) = delete;
    CWorkingThread& operator=(const CWorkingThread&) = delete;

    // A thread left unjoined would run on in a freed object: that is a bug of the owner, and
    // ends the process as a joinable std::thread does.
    virtual ~CWorkingThread()
    {
        if (m_bJoinable)
            std::terminate();
    }

    // Starts the work on a thread of its own unless it was started before. Returns 0, or
    // kApCreateThreadFailed when no thread could be made; the worker then stays unstarted.
    int32_t Start()
    {
        if (m_bStarted)
            return kApOk;
        Prepare();
        if (StartApThread(m_thread, &AP_TreadFunction, m_pFunctor.get()) != 0)
            return Unprepare();
        m_bJoinable = true;
        return kApOk;
    }

    // Waits until the thread of a started worker has ended; does nothing otherwise.
    void Join()
    {
        if (!m_bJoinable)
            return;
        pthread_join(m_thread, nullptr);
        m_bJoinable = false;
    }

    // Starts `worker` on a thread that owns it and deletes it when the work ends. Returns 0, or
    // kApCreateThreadFailed when no thread could be made; the worker is then deleted here.
    static int32_t StartDetached(std::unique_ptr<T> worker)
    {
        CWorkingThread& base = *worker;
        base.Prepare();
        pthread_t thread{};
        if (StartApThread(thread, &RunOwned, worker.get()) != 0)
            return base.Unprepare();
        worker.release();  // the thread has it now
        pthread_detach(thread);
        return kApOk;
    }

    void RequestStop() { m_bStop.store(true); }
    bool IsStopRequested() const { return m_bStop.load(); }
    bool IsStarted() const { return m_bStarted; }

protected:
    CWorkingThread() = default;

    // For a worker that starts its work over instead of ending.
    void ClearStopRequest() { m_bStop.store(false); }

private:
    void Prepare()
    {
        m_pFunctor = std::make_unique<ThreadFunctor>([this] { (*static_cast<T*>(this))(); });
        m_bStarted = true;
        m_bStop.store(false);
    }

    int32_t Unprepare()
    {
        m_pFunctor.reset();
        m_bStarted = false;
        return kApCreateThreadFailed;
    }

    static void* RunOwned(void* worker)
    {
        const std::unique_ptr<T> owned(static_cast<T*>(worker));
        const CWorkingThread& base = *owned;
        return AP_TreadFunction(base.m_pFunctor.get());
    }

    pthread_t m_thread{};
    std::unique_ptr<ThreadFunctor> m_pFunctor;  // alive until the thread has ended
    bool m_bStarted = false;
    std::atomic<bool> m_bStop{false};
    bool m_bJoinable = false;
};

} // namespace quarn_ap_internal_framework
