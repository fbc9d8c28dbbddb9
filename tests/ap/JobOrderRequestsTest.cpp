// "GetJobOrderList" and "ReorderCalderJobs" through the request thread against a simulated print
// server.
#include "comm/requests/jobs/JobOrderRecords.h"
#include "ServerRequestsFixture.h"

#include <string>
#include <vector>

namespace {

using namespace servercomm;

// Checks how job ids travel between the gateway's order requests and a simulated print server. The
// server starts with jobs 3, 1 and 2, an unsorted sequence, so that any sorting on the way would
// show. Reading appends the decoded ids to the caller's record and sets its count; reordering
// sends ids from the record as UTF-8. Tests reach the server's data through Sim, either to replace
// its jobs or to see what arrived, and they call Connect before a request that should succeed.
printsim::Scenario OrderedJobs()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.AddJob("3", {}).AddJob("1", {}).AddJob("2", {});
    return scenario;
}

class JobOrderRequests : public ServerRequestsTest
{
protected:
    JobOrderRequests() : ServerRequestsTest(OrderedJobs()) {}

    void SetServerOrder(std::vector<std::string> ids)
    {
        Sim([&ids](printsim::ServerData& data) {
            // The sequence of the scenario's jobs is the order the server reports, so replacing
            // the jobs sets the order.
            data.scenario.jobs.clear();
            for (const std::string& id : ids)
                data.scenario.jobs.push_back(printsim::Job{id, {}, {}, {}, {}});
        });
    }
};

TEST_F(JobOrderRequests, ReadsIdsInTheServersOrderBehindEarlierOnes)
{
    Connect();
    CDataJobOrderInfo record;
    record.m_vJobIDs = {L"earlier"};
    record.m_nOrderParam = -2;
    ASSERT_EQ(m_gateway.GetJobsOrderList(Server, &record, true), kApOk);
    EXPECT_EQ(record.m_vJobIDs, (std::vector<CStdStr<wchar_t>>{L"earlier", L"3", L"1", L"2"}));
    // The count covers the ids that the server sent, not the "earlier" one already in the record.
    EXPECT_EQ(record.m_nCount, 3);
    EXPECT_EQ(Sim([](printsim::ServerData& data) { return data.jobRequests.jobOrderParams; }),
              std::vector<int32_t>{-2})
        << "the parameter travels sign-extended";
}

TEST_F(JobOrderRequests, DecodesEachIdOnItsOwnAndAnEmptyOrderAppendsNothing)
{
    Connect();
    struct Case
    {
        const char* name;
        std::vector<std::string> serverIds;
        std::vector<CStdStr<wchar_t>> ids;
        int32_t count;
    };
    // A malformed id becomes empty as a whole but keeps its place: "\x80x" gives an empty id, not
    // "x". Its neighbours are decoded normally, so positions and the count still match the
    // server's list.
    const Case cases[] = {
        {"overlong form", {"a", "\xC0\x80", "caf\xC3\xA9"}, {L"a", L"", L"caf\u00e9"}, 3},
        {"stray continuation byte", {"\x80x", "b"}, {L"", L"b"}, 2},
        {"empty order", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetServerOrder(c.serverIds);
        CDataJobOrderInfo record;
        // A starting count other than 0 shows that an empty order writes 0 instead of leaving the
        // field alone.
        record.m_nCount = 7;
        ASSERT_EQ(m_gateway.GetJobsOrderList(Server, &record, true), kApOk);
        EXPECT_EQ(record.m_vJobIDs, c.ids);
        EXPECT_EQ(record.m_nCount, c.count);
    }
}

TEST_F(JobOrderRequests, ReorderSendsTheFirstCountIdsAsWholeUtf8)
{
    Connect();
    struct Case
    {
        const char* name;
        std::vector<CStdStr<wchar_t>> ids;
        int32_t count;
        std::vector<std::string> sent;
    };
    // The second id takes 2, 3 and 4 bytes for its three characters, 9 in total. The number of ids
    // sent is the smaller of the count and the list size, so count 5 with two ids sends two.
    const Case cases[] = {
        {"beyond ASCII",
         {L"b", L"\u00e9\u20ac\U0001D11E"},
         2,
         {"b", "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"}},
        {"count 0", {L"b"}, 0, {}},
        {"fewer than the ids", {L"b", L"c"}, 1, {"b"}},
        {"more than the ids", {L"b", L"c"}, 5, {"b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataReorderJobs record;
        record.m_vJobIDs = c.ids;
        record.m_nCount = c.count;
        record.m_nOrderParam = 4;
        ASSERT_EQ(m_gateway.ReorderJobs(Server, &record, true), kApOk);
        // Looks at the latest order received. The "count 0" row expects an empty list after a
        // filled one, so an empty order is sent as well, not skipped.
        EXPECT_EQ(
            Sim([](printsim::ServerData& data) { return data.jobRequests.jobOrdersSent.back(); }),
            c.sent);
    }
}

TEST_F(JobOrderRequests, FailuresLeaveTheRecordAsItWas)
{
    CDataJobOrderInfo record;
    EXPECT_EQ(m_gateway.GetJobsOrderList(Server, &record, true), kApDataSourceNotFound);
    Connect();
    m_sim.SetSwitch("JOBM_getJobOrder", -6);
    // 9 is a marker: it must survive the failed call, as must the empty id list.
    record.m_nCount = 9;
    EXPECT_EQ(m_gateway.GetJobsOrderList(Server, &record, true), -6);
    EXPECT_TRUE(record.m_vJobIDs.empty());
    EXPECT_EQ(record.m_nCount, 9);
    // The session is open by now, so this code comes from the null record and not from a missing
    // connection.
    EXPECT_EQ(m_gateway.ReorderJobs(Server, nullptr, true), kApNullParameter);
}

} // namespace
