/*
 * Runs real worker threads through ThreadInfo's request, pause, resume, wake and exit calls and
 * checks what a caller can rely on once each call returns. Small subclasses supply the step,
 * ThreadCall, and publish its progress in atomics that the test's thread polls. A thread that
 * RequestThread starts is parked until ResumeThread lets it run; PauseThread, or another
 * RequestThread, returns with no step under way. ExitThread ends the worker, and the fake toolkit
 * counts the yields made during that wait and can run code inside them.
 */
#include "ThreadBase.h"
#include "ThreadInfo.h"

#include "FakeToolkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits for `done` on the test's thread; false after two seconds.
template <typename Done>
bool WaitFor(Done done)
{
    const auto deadline = Clock::now() + 2s;
    // The condition is tested before the deadline, so one that already holds returns at once, and
    // a stuck worker fails the test instead of hanging it. The predicate runs on the test's thread
    // while the worker writes, so it should read only atomics or GetStatus.
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A worker whose steps answer `answer` (once `answers` is used up) and count themselves.
class CountingWorker : public ThreadInfo
{
public:
    explicit CountingWorker(bool answer, int trueSteps = 0)
        : m_answer(answer), m_trueSteps(trueSteps)
    {}
    // The thread has to end here, while this class's members and its ThreadCall still exist; in
    // the base destructor a running step would use destroyed members.
    ~CountingWorker() override { ExitThread(); }

    bool ThreadCall() override
    {
        // The count goes up before the comparison: with two true steps, steps 1 and 2 answer true
        // and step 3 gives m_answer.
        return ++steps <= m_trueSteps || m_answer;
    }

    std::atomic<int> steps{0};

private:
    const bool m_answer;
    const int m_trueSteps;
};

// A worker whose step takes `stepTime` and records when it ends.
class SlowWorker : public ThreadInfo
{
public:
    explicit SlowWorker(std::chrono::milliseconds stepTime) : m_stepTime(stepTime) {}
    ~SlowWorker() override { ExitThread(); }

    bool ThreadCall() override
    {
        ++steps;
        inStep = true;
        std::this_thread::sleep_for(m_stepTime);
        // Stored before inStep is cleared, so whoever sees the step finished also finds its end
        // time. The value is a raw tick count, with 0 meaning that no step has ended yet.
        stepEnded.store(Clock::now().time_since_epoch().count());
        inStep = false;
        return true;
    }

    std::atomic<int> steps{0};
    std::atomic<bool> inStep{false};
    std::atomic<Clock::rep> stepEnded{0};

private:
    const std::chrono::milliseconds m_stepTime;
};

// The system refuses it a thread.
class RefusedWorker : public CountingWorker
{
public:
    RefusedWorker() : CountingWorker(true) {}

protected:
    // The thread object handed over is destroyed with the parameter, so nothing is left to run or
    // to wait for.
    bool StartThread(std::unique_ptr<ThreadBase>) override { return false; }
};

TEST(PreviewWorkerThreads, StartParkedAndRunStepsOnlyWhileResumed)
{
    FakeToolkit toolkit;
    CountingWorker worker(/*answer=*/true);
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusExited);

    // False does not mean failure: a first start and a refused one both answer false, and only
    // GetStatus tells them apart. A request that interrupts a running worker answers true.
    EXPECT_FALSE(worker.RequestThread(/*once=*/false));
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusPaused);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(worker.steps.load(), 0) << "a new worker is parked";

    worker.ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.steps.load() > 0; }));
    EXPECT_TRUE(worker.PauseThread());
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusPaused);
    const int paused = worker.steps.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker.steps.load(), paused) << "no step while paused";
    EXPECT_FALSE(worker.PauseThread()) << "already paused";

    worker.ExitThread();
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusExited);
}

TEST(PreviewWorkerThreads, RequestOnARunningWorkerWaitsForItsStep)
{
    FakeToolkit toolkit;
    SlowWorker worker(100ms);
    worker.RequestThread(/*once=*/false);
    worker.ResumeThread();
    // The request must arrive in the middle of the step; sent earlier, it could park the worker
    // before any step and show nothing about waiting.
    ASSERT_TRUE(WaitFor([&] { return worker.inStep.load(); }));

    EXPECT_TRUE(worker.RequestThread(/*once=*/false));
    EXPECT_FALSE(worker.inStep.load());
    EXPECT_NE(worker.stepEnded.load(), 0);
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusPaused);
}

TEST(PreviewWorkerThreads, PauseRightAfterAResumeKeepsTheWorkerOutOfItsStep)
{
    FakeToolkit toolkit;
    CountingWorker worker(/*answer=*/true);
    worker.RequestThread(/*once=*/false);
    // The pause follows so closely that the worker may be anywhere between waking and its step,
    // and many rounds make it likely to hit that gap. The yield gives a step that slipped through
    // a chance to show in the count.
    for (int round = 0; round < 200; ++round) {
        worker.ResumeThread();
        worker.PauseThread();
        const int steps = worker.steps.load();
        std::this_thread::yield();
        ASSERT_EQ(worker.steps.load(), steps) << "a step ran after PauseThread returned";
    }
}

TEST(PreviewWorkerThreads, OnceFlagEndsTheWorkerAtTheFirstFalseStep)
{
    FakeToolkit toolkit;
    CountingWorker worker(/*answer=*/false, /*trueSteps=*/2);
    // With the once flag a false answer ends the thread, where otherwise the worker would go to
    // sleep. Two true steps and the false one make 3.
    worker.RequestThread(/*once=*/true);
    worker.ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.GetStatus() == ThreadInfo::StatusExited; }));
    EXPECT_EQ(worker.steps.load(), 3);

    worker.ExitThread();
    EXPECT_EQ(toolkit.yields, 0) << "nothing to wait for";
}

TEST(PreviewWorkerThreads, IdleWorkerSleepsUntilWoken)
{
    FakeToolkit toolkit;
    CountingWorker worker(/*answer=*/false);
    worker.RequestThread(/*once=*/false);
    worker.ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.steps.load() == 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(worker.steps.load(), 1) << "a worker with nothing to do must not spin";

    worker.WakeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.steps.load() == 2; }));
    // Resuming a worker that was not paused wakes it too, for one more step, since that step again
    // answers false.
    worker.ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.steps.load() == 3; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker.steps.load(), 3);
}

TEST(PreviewWorkerThreads, ExitStaysPendingWhilePausesAndResumesRunBesideIt)
{
    FakeToolkit toolkit;
    SlowWorker worker(200ms);
    // The view pauses and resumes its loader around every paint while ExitThread yields.
    toolkit.onYield = [&worker] {
        worker.PauseThread();
        worker.ResumeThread();
    };
    worker.RequestThread(/*once=*/false);
    worker.ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker.inStep.load(); }));

    worker.ExitThread();
    // Taken before the checks, so their time does not count towards the delay. A further step
    // would add at least 200 ms and exceed the bound of 150 ms.
    const auto returned = Clock::now().time_since_epoch();
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusExited);
    EXPECT_GT(toolkit.yields, 0);
    EXPECT_EQ(worker.steps.load(), 1) << "a resume replaced the exit";
    // 50 ms on an idle machine (1 to 9 ms measured); the bound here leaves room for a
    // loaded one but not for another step.
    const auto afterStep = returned - Clock::duration(worker.stepEnded.load());
    EXPECT_LT(afterStep, 150ms);
}

TEST(PreviewWorkerThreads, RefusedThreadLeavesNoWorkerToWaitFor)
{
    FakeToolkit toolkit;
    RefusedWorker worker;
    EXPECT_FALSE(worker.RequestThread(/*once=*/false));
    EXPECT_EQ(worker.GetStatus(), ThreadInfo::StatusExited);
    // With no thread behind the worker each of these calls has to return without effect; a wait in
    // ExitThread would have nothing to end it.
    EXPECT_FALSE(worker.PauseThread());
    worker.ResumeThread();
    worker.ExitThread();
    EXPECT_EQ(toolkit.yields, 0);
    EXPECT_EQ(worker.steps.load(), 0);
}

} // namespace
