// A job store under job events from many threads while views are built.
#include "jobs/CDataJobs.h"
#include "jobs/CDataViewInfo.h"
#include "TestAttributeList.h"

#include <c10_types.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using namespace quarn_ap_internal_framework;

// Sends add, update and removal events for 1600 jobs from eight threads while another thread keeps
// building views, then checks the final contents. Each sender uses its own job IDs, so the events
// of one job arrive in order, although the senders share two data sources. Views built meanwhile
// are not compared with anything, since their contents depend on timing.
TEST(JobStoreThreads, AppliesEventsWhileViewsAreBuilt)
{
    constexpr int EventThreads = 8;
    constexpr int JobsPerThread = 200;
    CDataJobs store;
    std::atomic<bool> isDone{false};
    std::thread viewer([&store, &isDone] {
        // One view filters on a status that the events keep changing, the other filters nothing.
        const CDataViewInfo views[] = {{L"status", L"ViewTypeWaitPrintJobs", true},
                                       {L"name", L"", false}};
        CDataJobs::Rows rows;
        while (!isDone.load()) {
            for (const CDataViewInfo& view : views)
                store.GetJobs(L"", {L"name", L"status"}, rows, &view);
        }
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < EventThreads; ++t) {
        // t is copied because the loop changes it while the threads run.
        senders.emplace_back([&store, t] {
            ConcordServerHandle server{};
            std::string host = "srv" + std::to_string(t % 2);
            server.host = host.data();
            for (int i = 0; i < JobsPerThread; ++i) {
                const std::string id = std::to_string(t) + "-" + std::to_string(i);
                const std::string name = "job " + std::to_string(i);
                TestAttributeList waiting({{"status", "waiting to print"}, {"name", name.c_str()}});
                TestAttributeList printing({{"status", "printing"}});
                using Step = std::pair<int32_t, ConcordAttributes*>;
                // Every third job ends with a removal; for the others type 8 leaves the job as it
                // is.
                const Step steps[] = {{0, waiting.get()}, {3, printing.get()},
                                      {i % 3 == 0 ? 2 : 8, nullptr}};
                for (const auto& [type, list] : steps) {
                    ConcordJobEvent event{};
                    event.type = type;
                    event.jobId = const_cast<char*>(id.c_str());
                    event.attributes = list;
                    event.server = &server;
                    store.Update(&event);
                }
            }
        });
    }
    for (std::thread& sender : senders)
        sender.join();
    // The viewer loops until this is set, so it must be joined afterwards; setting it after the
    // senders have finished keeps views running throughout.
    isDone = true;
    viewer.join();

    CDataJobs::Rows rows;
    const CDataViewInfo all{L"name", L"", true};
    store.GetJobs(L"", {L"status"}, rows, &all);
    // The multiples of 3 from 0 to 199 number 202 / 3 = 67, which leaves 133 jobs per thread and 8
    // * 133 = 1064 rows.
    EXPECT_EQ(rows.size(), std::size_t{EventThreads * (JobsPerThread - (JobsPerThread + 2) / 3)});
    for (const auto& row : rows)
        EXPECT_EQ(row.at(0), L"printing");
}

} // namespace
