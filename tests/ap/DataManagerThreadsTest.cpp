// The data manager under the threads that reach it at once: RPC event threads, the host's thread
// copying records and the request thread applying a connect.
#include "DataMgrTestAccess.h"
#include "DataModelRecords.h"
#include "TestAttributeList.h"

#include "gateway/ApResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;

// Large enough for the threads to overlap: with eight of them the first test delivers 2400 events.
constexpr int EventsPerThread = 300;

// Owns one functor per kind of event. The deliveries use plain pointers to them, so this object
// must outlive the threads.
struct Functors
{
    std::unique_ptr<UpdateFunctor<ConcordServerEvent>> server;
    std::unique_ptr<UpdateFunctor<ConcordDeviceEvent>> device;
    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> summary;
    std::unique_ptr<UpdateFunctor<ConcordJobEvent>> jobs;
};

// The type of the pointer passed in selects the overload: GetUpdateFunction serves both server and
// device events. Failures are recorded without stopping, as a fatal assertion cannot be used in a
// function that returns a value.
Functors Register(CDataMgr& manager, const wchar_t* name)
{
    Functors functors;
    EXPECT_EQ(manager.GetUpdateFunction(name, functors.server), kApOk);
    EXPECT_EQ(manager.GetUpdateFunction(name, functors.device), kApOk);
    EXPECT_EQ(manager.CreateDataForJobSummaryEvents(name, functors.summary), kApOk);
    EXPECT_EQ(manager.GetJobUpdatesFunction(name, functors.jobs), kApOk);
    return functors;
}

// One RPC event thread: events of kind `kind % 4`, each a fresh record as the libraries deliver.
void DeliverEvents(CDataMgr& manager, const Functors& functors, int kind)
{
    // Private to the thread and reused for its job events, so threads share the manager and the
    // functors but no event data.
    TestAttributeList attributes({{"title", "T"}});
    for (int i = 0; i < EventsPerThread; ++i) {
        // Only five names, so threads keep returning to the same entries instead of just adding
        // new ones.
        const std::string name = "RIP-" + std::to_string(i % 5);
        switch (kind % 4) {
        case 0: {
            // The type alternates while the names repeat every five events, so a name meets both
            // types: "RIP-0" comes with 3 at i = 0 and with 1 at i = 5.
            TestRip rip(i % 2 == 0 ? 3 : 1, name.c_str(), 1, "s");
            manager.OnConcordEvent(&rip.event, functors.server.get());
            break;
        }
        case 1: {
            // Alternates two codes and leaves the message empty on every third event.
            TestDeviceEvent device(51 + i % 2, "Engine-1", i % 3 == 0 ? "" : "message");
            manager.OnConcordEvent(&device.event, functors.device.get());
            break;
        }
        case 2: {
            TestSummary summary(i % 3);
            manager.OnConcordEvent(&summary.event, functors.summary.get());
            break;
        }
        default: {
            // Seven identifiers against three types means an identifier passes through all of
            // them: "j0" has type 0 at i = 0, 1 at i = 7 and 2 at i = 14.
            const std::string jobId = "j" + std::to_string(i % 7);
            ConcordServerHandle handle{};
            // The event structures take non-const text, so the cast is needed; the literal must
            // not be written to. These locals end with the block, so the manager must have
            // finished with them when the call returns.
            handle.host = const_cast<char*>("srv");
            ConcordJobEvent job{};
            job.type = i % 3;
            job.jobId = const_cast<char*>(jobId.c_str());
            job.attributes = attributes.get();
            job.server = &handle;
            manager.OnConcordEvent(&job, functors.jobs.get());
        }
        }
    }
}

// Passing means more than the final checks: no call may fail, crash or deadlock while the record
// is read, replaced and updated at once.
TEST(DataManagerThreads, EventsConnectsAndCopiesRunTogether)
{
    QueuedEvents queue;
    CDataMgr manager;
    CDataMgrTestAccess::QueueInto(manager, queue);
    ASSERT_EQ(manager.AddDataSrc(L"srv"), kApOk);
    CDataTransConnect payload;
    FillConnectPayload(payload);
    // Connected once before the threads start, so even the first copy finds a filled record.
    ASSERT_EQ(manager.UpdateDataSource(L"srv", &payload), kApOk);
    const Functors functors = Register(manager, L"srv");

    std::atomic<bool> delivering{true};
    std::thread host([&] {
        while (delivering) {
            CDataSourceUserInfo copy;
            EXPECT_EQ(manager.GetDataSourceInfo(L"srv", copy), kApOk);
            std::vector<std::vector<stFontInfo>> fonts;
            EXPECT_EQ(manager.GetFonts(L"srv", fonts), kApOk);
            (void)queue.Take();
        }
    });
    // Replaces the connect data again and again while event threads are updating the same record.
    std::thread requests([&] {
        while (delivering)
            EXPECT_EQ(manager.UpdateDataSource(L"srv", &payload), kApOk);
    });
    std::vector<std::thread> events;
    // Eight threads over four kinds puts two on each, so events of one kind also compete with each
    // other. The reference wrappers are required: a thread copies its arguments, and the functors
    // cannot be copied.
    for (int kind = 0; kind < 8; ++kind)
        events.emplace_back(DeliverEvents, std::ref(manager), std::cref(functors), kind);
    for (std::thread& thread : events)
        thread.join();
    // Cleared only after the event threads have ended, so copying and connecting go on during the
    // whole delivery. Joining these two loops first would never return.
    delivering = false;
    host.join();
    requests.join();

    CDataSourceUserInfo record;
    ASSERT_EQ(manager.GetDataSourceInfo(L"srv", record), kApOk);
    EXPECT_EQ(record.GetState(), kDataSourceConnected);
    EXPECT_EQ(record.m_vDevices.size(), 2u);
}

// A functor can outlive the record it was made for, since its owner may still deliver events after
// the removal. Such events must be dropped without a trace.
TEST(DataManagerThreads, EventsAfterTheRecordWasRemovedAreHarmless)
{
    QueuedEvents queue;
    CDataMgr manager;
    CDataMgrTestAccess::QueueInto(manager, queue);
    ASSERT_EQ(manager.AddDataSrc(L"srv"), kApOk);
    const Functors functors = Register(manager, L"srv");

    std::vector<std::thread> events;
    for (int kind = 0; kind < 4; ++kind)
        events.emplace_back(DeliverEvents, std::ref(manager), std::cref(functors), kind);
    // Not synchronized with the threads on purpose of the check: the removal may fall before,
    // between or after their events, and must succeed in any case.
    EXPECT_EQ(manager.RemoveDataSource(L"srv"), kApOk);
    for (std::thread& thread : events)
        thread.join();

    (void)queue.Take();
    // Events queued while the record existed have just been drained, so anything found in the
    // queue below could come only from these two late deliveries.
    TestRip rip(3, "late", 1, "s");
    manager.OnConcordEvent(&rip.event, functors.server.get());
    TestSummary summary(1);
    manager.OnConcordEvent(&summary.event, functors.summary.get());
    EXPECT_TRUE(queue.Take().empty());
}

} // namespace
