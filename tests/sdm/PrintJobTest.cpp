// Printing a job through slot 14, unarchiving an archived one first, against a simulated server.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

namespace {

using namespace sdmtest;

// The three cases the slot must tell apart: archived, marked as not archived, and a job without
// the property, which has to print like one that is not archived.
printsim::Scenario ArchiveServer()
{
    printsim::Scenario scenario = TwoPrinters();
    scenario.AddJob("A1", {{"is archived?", std::string("YES"), {}, 0}});
    scenario.AddJob("A2", {{"is archived?", std::string("no"), {}, 0}});
    scenario.AddJob("A3", {{"title", std::string("never archived"), {}, 0}});
    return scenario;
}

class PrintJob : public ConnectedSession
{
protected:
    PrintJob() : ConnectedSession(ArchiveServer()) {}

    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // Returns a copy of the server's list, so a test can keep an earlier one and compare it with
    // the state after a later request.
    std::vector<printsim::JobAction> Actions()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.jobActions; });
    }

    std::vector<printsim::ArchiveCall> Unarchived()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.archiveCalls; });
    }

    SDMFuncList m_table{};
};

constexpr int32_t ServerPrintAction = 1;

TEST_F(PrintJob, AnArchivedJobIsUnarchivedAndItsCopyPrinted)
{
    const struct
    {
        const wchar_t* job;
        const char* unarchived; // null: printed directly
        const char* printed;
    } cases[] = {
        {L"A1", "A1", "restored-A1"},
        {L"A2", nullptr, "A2"},
        {L"A3", nullptr, "A3"}, // no "is archived?" to read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // The server's list grows over the cases, so each case compares with the length before its
        // own request.
        const std::size_t unarchivedBefore = Unarchived().size();
        ASSERT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, c.job), kSDMOk);
        const std::vector<printsim::ArchiveCall> calls = Unarchived();
        // For "A1" one archive call is added and the print request names "restored-A1", the copy.
        // For "A2" and "A3" no call is added and the job itself is printed.
        if (c.unarchived != nullptr) {
            ASSERT_EQ(calls.size(), unarchivedBefore + 1);
            EXPECT_EQ(calls.back().jobId, c.unarchived);
        } else {
            EXPECT_EQ(calls.size(), unarchivedBefore);
        }
        const std::vector<printsim::JobAction> actions = Actions();
        ASSERT_FALSE(actions.empty());
        // The whole list is compared, so printing the archived original along with its copy would
        // fail here.
        EXPECT_EQ(actions.back().jobIds, std::vector<std::string>{c.printed});
        EXPECT_EQ(actions.back().action, ServerPrintAction);
    }
}

TEST_F(PrintJob, AFailedUnarchivePrintsNothing)
{
    m_sim.SetSwitch("JOBM_unarchiveJob", -120);
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, L"A1"), -120);
    // The print request must wait for the unarchiving to succeed, as otherwise there is no copy to
    // print.
    EXPECT_TRUE(Actions().empty());
}

TEST_F(PrintJob, ThePrintRequestsOwnResultIsReported)
{
    m_sim.SetSwitch("JOBM_performAction", -120);
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, L"A2"), -120);
    // Unarchiving "A1" still works here; the -120 comes from printing its copy and must not be
    // hidden by the success before it.
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, L"A1"), -120);
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(nullptr, L"A2"), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, nullptr), kSDMNullParameter);
    // Comes after the other checks because it leaves the session refusing print requests.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrPrintJob(&m_session, L"A2"), kSDMNotConnected);
}

TEST_F(PrintJob, UnarchivingHandsOutTheNewJobsId)
{
    wchar_t* created = nullptr;
    ASSERT_EQ(m_session.SDMUnarchiveJob(L"A1", &created), kSDMOk);
    EXPECT_STREQ(created, L"restored-A1");
    // The new job's id belongs to the caller, who frees it with SDMFree.
    SDMFree(created);
    EXPECT_EQ(m_session.SDMUnarchiveJob(L"A1", nullptr), kSDMNullParameter);
    m_sim.SetSwitch("JOBM_unarchiveJob", -120);
    // SDMFree got the pointer by value, so the variable still holds the old address. It has to be
    // cleared for the last check to show that a failed call writes nothing.
    created = nullptr;
    EXPECT_EQ(m_session.SDMUnarchiveJob(L"A1", &created), -120);
    EXPECT_EQ(created, nullptr);
}

} // namespace
