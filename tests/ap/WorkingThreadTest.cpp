// The worker-thread base: one thread per worker, its stack, quiet failures, the two ways of
// owning a worker, a failed start, and the framework's sleeps.
#include "processing/ApSleep.h"
#include "processing/CWorkingThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace {

using namespace quarn_ap_internal_framework;

// Counts its runs and records the stack size of the thread it runs on, so a test can check after
// Join what Start set up.
class CountingWorker : public CWorkingThread<CountingWorker>
{
public:
    void operator()()
    {
        ++m_runs;
        pthread_attr_t attributes;
        // The attributes hold a filled object only when the call succeeds, so they are read and
        // destroyed inside this branch. On failure m_stackBytes stays 0 and the size check in the
        // test fails.
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &m_stackBytes);
            pthread_attr_destroy(&attributes);
        }
    }
    std::atomic<int> m_runs{0};
    std::size_t m_stackBytes = 0;  // written by the thread, read after Join
};

class ThrowingWorker : public CWorkingThread<ThrowingWorker>
{
public:
    void operator()()
    {
        m_reached = true;
        // An exception that leaves a thread's start function ends the whole process, so a test
        // gets past Join only if the base catches this one.
        throw std::runtime_error("server gone");
    }
    std::atomic<bool> m_reached{false};
};

class LoopingWorker : public CWorkingThread<LoopingWorker>
{
public:
    void operator()()
    {
        // Nothing but a stop request ends this loop, so a Join without RequestStop before it would
        // hang.
        while (!IsStopRequested())
            ap_nap(5);
    }
};

// Reports the end of its work and its own deletion, which its thread performs.
struct Handover
{
    std::mutex mutex;
    std::condition_variable changed;
    bool workDone = false;  // guarded by mutex
    bool deleted = false;   // guarded by mutex
};

class HandedOverWorker : public CWorkingThread<HandedOverWorker>
{
public:
    // Only a reference is kept, so the Handover has to outlive the worker and the worker's
    // destructor.
    explicit HandedOverWorker(Handover& handover) : m_handover(handover) {}
    ~HandedOverWorker() override
    {
        std::lock_guard<std::mutex> lock(m_handover.mutex);
        m_handover.deleted = true;
        // Notifying with the lock still held keeps the waiting test from returning, and destroying
        // the Handover, while notify_all is running.
        m_handover.changed.notify_all();
    }
    void operator()()
    {
        std::lock_guard<std::mutex> lock(m_handover.mutex);
        m_handover.workDone = true;
    }

private:
    Handover& m_handover;
};

TEST(WorkingThread, StartedTwiceRunsOnceOnAOneMegabyteStack)
{
    CountingWorker worker;
    EXPECT_EQ(worker.Start(), 0);
    // The second Start reports success as well but must not run the work again, and the second
    // Join has to return although the thread is already joined.
    EXPECT_EQ(worker.Start(), 0);
    EXPECT_TRUE(worker.IsStarted());
    worker.Join();
    worker.Join();
    EXPECT_EQ(worker.m_runs, 1);
    EXPECT_EQ(worker.m_stackBytes, ApThreadStackBytes);
}

TEST(WorkingThread, ThrowingWorkEndsItsThreadQuietly)
{
    ThrowingWorker worker;
    ASSERT_EQ(worker.Start(), 0);
    worker.Join();
    EXPECT_TRUE(worker.m_reached);
}

TEST(WorkingThread, StopRequestEndsTheLoop)
{
    LoopingWorker worker;
    ASSERT_EQ(worker.Start(), 0);
    EXPECT_FALSE(worker.IsStopRequested());
    worker.RequestStop();
    worker.Join();
}

TEST(WorkingThread, HandedOverWorkerIsDeletedByItsThreadAfterItsWork)
{
    Handover handover;
    // Ownership moves into the call and no pointer remains to Join, so the test learns of the end
    // through the condition variable in the Handover.
    ASSERT_EQ(CWorkingThread<HandedOverWorker>::StartDetached(
                  std::make_unique<HandedOverWorker>(handover)),
              0);
    std::unique_lock<std::mutex> lock(handover.mutex);
    // The predicate covers a worker that was deleted before the wait began, since that
    // notification would be missed. The time limit turns a worker that is never deleted into a
    // failure instead of a hang.
    ASSERT_TRUE(handover.changed.wait_for(lock, std::chrono::seconds(10),
                                          [&] { return handover.deleted; }));
    EXPECT_TRUE(handover.workDone);
}

void* WaitForever(void*)
{
    pause();
    return nullptr;
}

// The sanitizers' own bookkeeping of a new thread dies where the C library would report.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool CanFailThreadCreation = false;
#else
constexpr bool CanFailThreadCreation = true;
#endif

TEST(WorkingThread, FailedStartIsReportedAndLeavesTheWorkerUnstarted)
{
    if (!CanFailThreadCreation)
        GTEST_SKIP() << "thread creation cannot fail quietly under a sanitizer";
    // The child takes the address-space limit and the waiting threads with it when it exits, so
    // neither affects the tests that follow.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Stacks of ended threads are kept for reuse: take them all, then leave no room for
        // another one.
        for (int i = 0; i < 64; ++i) {
            pthread_t waiting;
            if (StartApThread(waiting, &WaitForever, nullptr) != 0)
                _exit(2);
        }
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages. Times the
        // page size plus 256 KiB, it gives a limit that leaves too little room for a stack of one
        // megabyte.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (256 << 10);
        const rlimit addressSpace = {limit, limit};
        CountingWorker worker;
        if (setrlimit(RLIMIT_AS, &addressSpace) != 0)
            _exit(2);
        const int32_t result = worker.Start();
        worker.Join();
        // The exit status carries the verdict to the parent: 0 for the expected result, 1 for a
        // wrong one and 2 for a setup step that failed. _exit skips the exit handlers the child
        // inherited from the test program.
        _exit(result == -3068 && !worker.IsStarted() && worker.m_runs == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal has to
    // fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(WorkingThread, NullFunctorEndsAtOnce)
{
    EXPECT_EQ(AP_TreadFunction(nullptr), nullptr);
}

TEST(ApSleep, WaitsAtLeastTheGivenTime)
{
    using Clock = std::chrono::steady_clock;
    // The steady clock is not moved by changes to the system time, which could otherwise make the
    // wait look too short.
    const auto start = Clock::now();
    ap_sleep(50);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
    const auto napStart = Clock::now();
    ap_nap(20);
    EXPECT_GE(Clock::now() - napStart, std::chrono::milliseconds(20));
}

} // namespace
