// The job model fed by printsimd as a process of its own: the job events its timeline sends
// reach the model in order, so it ends with what the server holds.
#include "C10Connection.h"
#include "jobs/CDataJobs.h"
#include "PrintSimdProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;
using quarn_ap_internal_framework::CDataJobs;

// The job stream of one connection into a job model.
struct JobModelFeed
{
    static void Arrived(ConcordJobEvent* event, void* self)
    {
        auto& feed = *static_cast<JobModelFeed*>(self);
        feed.jobs.Update(event);
        {
            std::lock_guard<std::mutex> lock(feed.mutex);
            ++feed.count;
        }
        feed.arrived.notify_all();
    }
    bool WaitFor(int wanted)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, 10s, [&] { return count >= wanted; });
    }

    CDataJobs jobs;
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0; // guarded by mutex
};

std::wstring StatusOf(CDataJobs& jobs, const wchar_t* jobId)
{
    CStdStr<wchar_t> value;
    CStdStr<wchar_t> shown;
    return jobs.GetJobAttribute(L"127.0.0.1", jobId, L"status", value, shown) == 0 ? value
                                                                                   : L"<none>";
}

TEST(PrintSimdJobModel, FollowsTheServersTimeline)
{
    PrintSimdProcess server(PRINTSIMD, std::string(DECK_SCENARIO_DIR) + "/timeline.xml");
    const uint16_t port = server.Port();
    ASSERT_NE(port, 0);
    C10Connection connection(port);
    ConcordSessionHandle* session = connection.JobManager();
    ASSERT_NE(session, nullptr);
    JobModelFeed feed;
    ConcordNBTicket ticket{};
    ASSERT_EQ(JOBM_getFilteredEvents(session, 0, 1, nullptr, &JobModelFeed::Arrived, &feed,
                                     &ticket),
              0);
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);

    server.Play();
    EXPECT_EQ(server.LinesUntil("printsim: timeline done").back(), "printsim: timeline done");
    // Added 2001, changed 1001 (a job the model never had), printed 2001, removed 1001.
    ASSERT_TRUE(feed.WaitFor(4));
    NB_cancel_block_destroy(&ticket);
    EXPECT_EQ(StatusOf(feed.jobs, L"2001"), L"printed");
    EXPECT_EQ(StatusOf(feed.jobs, L"1001"), L"<none>");
}

} // namespace
