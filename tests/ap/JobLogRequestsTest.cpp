// "RetrieveJobLog" and "ClearJobLog" through the request thread against a simulated print
// server; the portions reach the data manager, whose update events a queue of the test keeps.
#include "DataMgrTestAccess.h"
#include "ServerRequestsFixture.h"
#include "gateway/SingletonHolderMod.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace servercomm;
using Portions = std::vector<std::pair<int64_t, int32_t>>;

// Reads and clears the job log of a simulated print server through the gateway, and compares both
// ends of the transfer. SetLog prepares the server's log and drops what earlier steps recorded.
// After a request, PortionCalls shows what the server was asked for, and PortionsHandedOver counts
// the jobs events that the data manager put into m_events. Counting takes the events out of the
// queue, so a second count without a new request starts from nothing.
class JobLogRequests : public ServerRequestsTest
{
protected:
    void SetUp() override
    {
        ServerRequestsTest::SetUp();
        CDataMgrTestAccess::QueueInto(*SingletonHolderMod<CDataMgr>::GetInstance(), m_events);
    }

    void SetLog(int32_t records, int64_t firstIndex, std::optional<int32_t> portionRecords)
    {
        Sim([&](printsim::ServerData& data) {
            // Each record gets the index firstIndex + i but a "job id" that counts from 0, so a
            // mix-up of index and content shows in the values.
            data.scenario.jobLog.clear();
            for (int32_t i = 0; i < records; ++i)
                data.scenario.jobLog.push_back(
                    printsim::JobLogRecord{firstIndex + i, {{"job id", std::to_string(i), {}, 0}}});
            data.jobRequests.jobLogFirstIndex = firstIndex;
            data.jobRequests.jobLogPortionRecords = portionRecords;
            data.jobRequests.jobLogPortionCalls.clear();
        });
        // Discards queued events so that the next count covers just the request that follows.
        m_events.Take();
    }

    Portions PortionCalls()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.jobLogPortionCalls; });
    }

    // The data manager's jobs events, one per portion handed to it.
    std::size_t PortionsHandedOver()
    {
        std::size_t count = 0;
        for (const CEvent& event : m_events.Take())
            count += event.GetType() == kSubscriptionJobs ? 1 : 0;
        return count;
    }

    // Every record of the log sits in the data manager's job log under its server index.
    static void ExpectLoggedJobIds(int64_t firstIndex, int32_t records)
    {
        CDataJobLog& log = SingletonHolderMod<CDataMgr>::GetInstance()->GetJobLog();
        for (int32_t i = 0; i < records; ++i) {
            CStdStr<wchar_t> value;
            CStdStr<wchar_t> display;
            // The log is keyed by the decimal text of the 64-bit server index, not by the record's
            // position.
            const std::wstring key = std::to_wstring(firstIndex + i);
            // A failed ASSERT returns from this helper alone; the calling test goes on.
            ASSERT_EQ(log.GetJobAttribute(Server, key.c_str(), L"job id", value, display), kApOk)
                << "record " << i;
            EXPECT_EQ(value, std::to_wstring(i).c_str());
        }
    }

    QueuedEvents m_events;
};

TEST_F(JobLogRequests, ReadsTheWholeLogInTheServersPortions)
{
    Connect();
    // This is 4294967301, which would shrink to 5 if an index were cut to 32 bits on the way.
    constexpr int64_t Beyond32Bits = (int64_t{1} << 32) + 5;
    struct Case
    {
        const char* name;
        int32_t records;
        int64_t firstIndex;
        std::optional<int32_t> portionRecords;
        int32_t requested;
        int32_t result;
        Portions calls;
        std::size_t handedOver;
    };
    // Each call pair holds the start index and the number of records still wanted. For 250 records
    // in portions of 100 the calls are {1, 250}, {101, 150} and {201, 50}. The requested number
    // does not limit the read: 10 still fetches 250. A portion without records ends the read with
    // an error instead of asking again.
    const Case cases[] = {
        {"250 in portions of 100", 250, 1, 100, 10, kApOk, {{1, 250}, {101, 150}, {201, 50}}, 3},
        {"first index beyond 32 bits",
         150,
         Beyond32Bits,
         100,
         150,
         kApOk,
         {{Beyond32Bits, 150}, {Beyond32Bits + 100, 50}},
         2},
        {"one portion", 3, 7000, std::nullopt, 1, kApOk, {{7000, 3}}, 1},
        {"empty log", 0, 1, 100, 10, kApOk, {}, 0},
        {"a portion without records", 20, 1, 0, 10, kApIndexOutOfBounds, {{1, 20}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLog(c.records, c.firstIndex, c.portionRecords);
        // The gateway takes a pointer to a writable number, so the constant table row is copied
        // first.
        int32_t requested = c.requested;
        EXPECT_EQ(m_gateway.GetJobLog(Server, &requested, true), c.result);
        EXPECT_EQ(PortionCalls(), c.calls);
        EXPECT_EQ(PortionsHandedOver(), c.handedOver);
        if (c.result == kApOk)
            ExpectLoggedJobIds(c.firstIndex, c.records);
    }
}

TEST_F(JobLogRequests, ClearEmptiesTheServersLog)
{
    // This call has to come before Connect, because it checks the answer without a session.
    EXPECT_EQ(m_gateway.ClearJobLog(Server, true), kApDataSourceNotFound) << "no session";
    Connect();
    SetLog(5, 1, std::nullopt);
    EXPECT_EQ(m_gateway.ClearJobLog(Server, true), kApOk);
    EXPECT_TRUE(Sim([](printsim::ServerData& data) { return data.scenario.jobLog.empty(); }));
    // The switch makes the length call answer -6, and the gateway returns that code unchanged.
    m_sim.SetSwitch("ACCT_getJobLogLength", -6);
    int32_t requested = 1;
    EXPECT_EQ(m_gateway.GetJobLog(Server, &requested, true), -6);
}

} // namespace
