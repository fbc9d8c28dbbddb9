// "GetDataConsumables" and the deletion of the jobs of one status through the request thread
// against a simulated print server.
#include "comm/requests/jobs/ConsumablesRecords.h"
#include "gateway/RequestNames.h"
#include "ServerRequestsFixture.h"

#include <algorithm>
#include <vector>

namespace {

using namespace servercomm;

class ConsumablesRequests : public ServerRequestsTest
{
};

// Values and flags are filtered separately: "magenta" with flag 7 keeps its value but loses its
// flag, so three values stand beside the flags 2 and 1. The two lists therefore do not match up by
// index.
TEST_F(ConsumablesRequests, KeepsTheFlagsOneTwoAndFourAndAppends)
{
    Connect();
    Sim([](printsim::ServerData& data) {
        data.jobRequests.attributeValues[{0, "Toner"}] = {
            {"cyan", 2}, {"magenta", 7}, {"black", 1}};
        data.jobRequests.attributeValues[{0, "Empty"}] = {};
    });
    struct Case
    {
        const wchar_t* key;
        int32_t runs;
        // What the record holds before the request; the answer is added behind it.
        std::vector<CStdStr<wchar_t>> earlierValues;
        std::vector<int32_t> earlierFlags;
        std::vector<CStdStr<wchar_t>> values;
        std::vector<int32_t> flags;
    };
    // The second case sends the same record twice and gets the three values and two flags twice,
    // as the request does not clear the lists. The last one shows that an empty answer leaves the
    // earlier content as it was.
    const Case cases[] = {
        {L"Toner", 1, {}, {}, {L"cyan", L"magenta", L"black"}, {2, 1}},
        {L"Toner",
         2,
         {},
         {},
         {L"cyan", L"magenta", L"black", L"cyan", L"magenta", L"black"},
         {2, 1, 2, 1}},
        {L"Toner", 1, {L"kept"}, {4}, {L"kept", L"cyan", L"magenta", L"black"}, {4, 2, 1}},
        {L"Empty", 1, {L"kept"}, {4}, {L"kept"}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        CDataConsumables record;
        record.m_sKey = c.key;
        record.m_vValues = c.earlierValues;
        record.m_vFlags = c.earlierFlags;
        for (int32_t run = 0; run < c.runs; ++run)
            ASSERT_EQ(m_gateway.GetDataConsumables(Server, &record, true), kApOk);
        EXPECT_EQ(record.m_vValues, c.values);
        EXPECT_EQ(record.m_vFlags, c.flags);
    }
}

TEST_F(ConsumablesRequests, ValuesNeedAnAttributeSession)
{
    CDataConsumables record;
    EXPECT_EQ(m_gateway.GetDataConsumables(Server, &record, true), kApDataSourceNotFound);
    Connect();
    // A failure of the server's call reaches the caller with its own code, unlike the missing
    // session above, and adds no values.
    m_sim.SetSwitch("ATTR_getAttributeValues", -18);
    EXPECT_EQ(m_gateway.GetDataConsumables(Server, &record, true), -18);
    EXPECT_TRUE(record.m_vValues.empty());
}

// Two jobs share one status and the third has another, so a deletion by status text can be told
// from one that takes a single job.
printsim::Scenario JobsOfTwoStatuses()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.AddJob("1", {{"status", std::string("printing suspended"), {}, 0}})
        .AddJob("2", {{"status", std::string("spooling"), {}, 0}})
        .AddJob("3", {{"status", std::string("printing suspended"), {}, 0}});
    return scenario;
}

class DeleteJobsRequests : public ServerRequestsTest
{
protected:
    DeleteJobsRequests() : ServerRequestsTest(JobsOfTwoStatuses()) {}
};

TEST_F(DeleteJobsRequests, SendsOneStatusTextAndRefusesEveryOtherValue)
{
    Connect();
    struct Case
    {
        uint16_t status;
        int32_t result;
        const char* sent; // null: nothing is sent
    };
    // The status has to match one value exactly and is not taken as a set of bits: 128 and 1 are
    // both accepted, but their sum 129 is refused, as is 3. For 4096 the text is sent although no
    // job has that status.
    const Case cases[] = {
        {128, kApOk, "printing suspended"},  {1, kApOk, "spooling"},
        {4096, kApOk, "looseleaf master"},   {8192, kApNotImplemented, nullptr},
        {16384, kApNotImplemented, nullptr}, {0, kApNotImplemented, nullptr},
        {3, kApNotImplemented, nullptr},     {129, kApNotImplemented, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The server's list of selections grows from case to case, so each case compares with the
        // length it found.
        const std::size_t before = Sim(
            [](printsim::ServerData& data) { return data.jobRequests.deleteSelections.size(); });
        CDataDeleteJobs record;
        record.m_nStatus = c.status;
        EXPECT_EQ(m_gateway.DeleteJobsWithStatus(Server, &record, true), c.result);
        const auto selections =
            Sim([](printsim::ServerData& data) { return data.jobRequests.deleteSelections; });
        if (c.sent == nullptr) {
            EXPECT_EQ(selections.size(), before);
            continue;
        }
        // Both lengths are asserted because the checks below read the last selection and its first
        // entry.
        ASSERT_EQ(selections.size(), before + 1);
        ASSERT_EQ(selections.back().size(), 1u);
        EXPECT_EQ(selections.back()[0].name, "status");
        EXPECT_EQ(selections.back()[0].value, std::string(c.sent));
    }
    const auto jobs = Sim([](printsim::ServerData& data) { return data.scenario.jobs; });
    EXPECT_TRUE(jobs.empty()) << "both suspended jobs and the spooling one went";
}

// Neither the missing session nor the null record leads to a call to the server; the count at the
// end covers both.
TEST_F(DeleteJobsRequests, NeedsAJobSessionAndARecord)
{
    CDataDeleteJobs record;
    record.m_nStatus = 128;
    EXPECT_EQ(m_gateway.DeleteJobsWithStatus(Server, &record, true), kApDataSourceNotFound);
    Connect();
    EXPECT_EQ(m_gateway.DeleteJobsWithStatus(Server, nullptr, true), kApNullParameter);
    EXPECT_EQ(Calls("JOBM_deleteJobsWithSelectedAttributes"), 0);
}

} // namespace
