// The simulated server's scheduler: an action that throws is logged and leaves the others to run;
// Stop drops what is queued.
#include "printsim/ActionScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Gathers what the scheduler reports. The mutex lets a sink call and All() come from different
// threads.
class Lines
{
public:
    // The returned function keeps a pointer to this object, so a Lines must outlive its scheduler.
    // The tests declare it first, so it is destroyed last.
    printsim::ActionScheduler::FailureLog Sink()
    {
        return [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        };
    }
    std::vector<std::string> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

TEST(ActionScheduler, AnActionThatThrowsIsLoggedAndTheNextStillRuns)
{
    Lines log;
    printsim::ActionScheduler scheduler(log.Sink());
    std::atomic<int> ran{0};
    const auto now = printsim::ActionScheduler::Clock::now();
    scheduler.At(now, [] { throw std::runtime_error("no such job 1001"); });
    // An int carries no message, hence the "unknown exception" line below.
    scheduler.At(now, [] { throw 7; });
    scheduler.At(now, [&ran] { ++ran; });
    // Without this wait the checks could run before the actions do. The expected lines also fix
    // the order: queued first, run first.
    scheduler.WaitUntilIdle();

    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(log.All(), (std::vector<std::string>{"scheduled action failed: no such job 1001",
                                                   "scheduled action failed: unknown exception"}));
}

TEST(ActionScheduler, StopDropsQueuedActionsAndLaterOnes)
{
    Lines log;
    printsim::ActionScheduler scheduler(log.Sink());
    std::atomic<int> ran{0};
    // An hour's delay keeps this action queued when Stop comes.
    scheduler.After(1h, [&ran] { ++ran; });
    scheduler.Stop();
    scheduler.After(0ms, [&ran] { ++ran; });
    scheduler.WaitUntilIdle();

    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(log.All().empty());
}

} // namespace
