// Looseleaf master jobs through the gateway against a simulated print server: paging through
// the job list, masters by id, and a failing page.
#include "CatalogFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace servercomm;

// Fills a simulated server with numbered jobs and reads the looseleaf masters among them into a
// map keyed by job id. AddJobs must run before the gateway call, since it sets both the job list
// and the encoding used to read it. The tests then check the number of pages requested, which
// entry wins when an id repeats, and what happens to entries the caller already had.
class Looseleaf : public CatalogTest
{
protected:
    // `jobs` jobs; every tenth is a master named after its number, job 45 repeating the id of
    // job 5, job 5's title in ISO 8859-1.
    void AddJobs(int32_t jobs)
    {
        // Needed for the title of job 5, whose E9 byte is an accented e in ISO 8859-1 but not
        // valid UTF-8 on its own.
        m_comm->SetServerEncoding(Server, L"ISO8859_1");
        WithServer([jobs](printsim::ServerData& data) {
            data.scenario.jobs.clear();
            for (int32_t i = 0; i < jobs; ++i) {
                printsim::Job job;
                job.id = "job-" + std::to_string(i);
                auto add = [&job](std::string name, std::string value) {
                    printsim::Attribute attribute;
                    attribute.name = std::move(name);
                    attribute.value = std::move(value);
                    job.attributes.push_back(attribute);
                };
                // Masters are jobs 5, 15, 25 and so on, so 250 jobs hold 25 masters and 150 jobs
                // hold 15.
                add("is looseleaf master?", i % 10 == 5 ? "yes" : "no");
                // Job 45 is itself a master, so its repeated id meets the entry of job 5 in the
                // result.
                add("ID", i == 45 ? "job-5" : job.id);
                add("looseleaf master name", "master " + std::to_string(i));
                add("looseleaf master number", std::to_string(i));
                if (i == 5)
                    add("title", "Caf\xe9");
                data.scenario.jobs.push_back(job);
            }
        });
    }

};

TEST_F(Looseleaf, PagesThroughEveryJobAndKeepsTheFirstOfAnId)
{
    AddJobs(250);
    LooseleafMasters masters;
    ASSERT_EQ(m_gateway.BlockGetLooseleafNames(Server, masters), kApOk);
    // The third page holds the last 50 jobs, and no further empty page is requested.
    EXPECT_EQ(Calls("JOBM_getJobListWithSelectedAttributes").size(), 3u) << "100, 100 and 50";
    EXPECT_EQ(masters.size(), 24u) << "25 masters, one id twice";
    const LLMasterInfo& first = masters.at(L"job-5");
    // Not master 45: a later job with the same id does not replace the first.
    EXPECT_EQ(first.m_name, L"master 5");
    EXPECT_EQ(first.m_number, L"5");
    EXPECT_EQ(first.m_title, L"Caf\u00e9");
    EXPECT_EQ(masters.at(L"job-245").m_title, L"");
    EXPECT_EQ(masters.count(L"job-6"), 0u);
}

TEST_F(Looseleaf, FailingPageEndsThePagingWithItsCode)
{
    AddJobs(150);
    LooseleafMasters masters;
    // An entry from before the call, used to show that neither the failing nor the successful read
    // overwrites it.
    masters[L"job-5"] = LLMasterInfo{L"kept", L"", L""};
    m_sim.State().SetSwitch("JOBM_getJobListWithSelectedAttributes", -9);
    EXPECT_EQ(m_gateway.BlockGetLooseleafNames(Server, masters), -9);
    EXPECT_EQ(masters.size(), 1u);
    // Removes the forced result, so the same map can be read again successfully.
    m_sim.State().SetSwitch("JOBM_getJobListWithSelectedAttributes", std::nullopt);
    ASSERT_EQ(m_gateway.BlockGetLooseleafNames(Server, masters), kApOk);
    EXPECT_EQ(masters.at(L"job-5").m_name, L"kept");
    EXPECT_EQ(masters.size(), 14u) << "15 masters, one id twice";
}

TEST_F(Looseleaf, NoJobsNoPages)
{
    // With nothing to page through, the list call is not made at all and the result is still
    // success.
    AddJobs(0);
    LooseleafMasters masters;
    EXPECT_EQ(m_gateway.BlockGetLooseleafNames(Server, masters), kApOk);
    EXPECT_TRUE(Calls("JOBM_getJobListWithSelectedAttributes").empty());
}

} // namespace
