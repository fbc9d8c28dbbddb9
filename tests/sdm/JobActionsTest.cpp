// Job actions (slot 13) and single job attributes against a simulated server.
#include "ConnectedSessionFixture.h"

#include "JobRecords.h"
#include "SDMHeap.h"

namespace {

using namespace sdmtest;

// The mapping is not one to one: 3 and 4 both become a hold, and 0, 6, 12 and -1 all become
// kJobActionRipHold. A caller that passes 12 or -1 therefore gets a real action, not an error.
TEST(ConvertJobAction, MapsTheInterfacesActionsToTheProcessors)
{
    const struct
    {
        int32_t action;
        enumJobAction converted;
    } cases[] = {
        {0, kJobActionRipHold},        {1, kJobActionPrintRush},  {2, kJobActionPrintNext},
        {3, kJobActionHold},           {4, kJobActionHold},       {5, kJobActionDelete},
        {6, kJobActionRipHold},        {7, kJobActionPrint},      {8, kJobActionPrintHold},
        {9, kJobActionDuplicate},      {10, kJobActionRemoveRasterData},
        {11, kJobActionCancel},        {12, kJobActionRipHold},   {-1, kJobActionRipHold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(CSDMToAP::ConvertJobAction(c.action), c.converted);
    }
}

class JobSlots : public ConnectedSession
{
protected:
    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // Gives a copy of the requests the server has received so far, oldest first. The list grows
    // over a test, so the newest request is at the back.
    std::vector<printsim::JobAction> Actions()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.jobActions; });
    }

    // Value-initialised, so the slots are null until SetUp fills them; the tests call through this
    // table as a client would.
    SDMFuncList m_table{};
};

TEST_F(JobSlots, AnActionReachesTheServerForItsOneJob)
{
    const struct
    {
        int32_t action;
        // The number the server receives, after both conversions: 7 becomes kJobActionPrint and
        // arrives as 1, while 3 and 4 become kJobActionHold and arrive as 7.
        int32_t sent;
    } cases[] = {{7, 1}, {3, 7}, {4, 7}, {11, 6}, {12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ASSERT_EQ(m_table.sdmFuncPtrPerformJobAction(&m_session, L"J7", c.action, true), kSDMOk);
        const std::vector<printsim::JobAction> actions = Actions();
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(actions.empty());
        EXPECT_EQ(actions.back().jobIds, std::vector<std::string>{"J7"});
        EXPECT_EQ(actions.back().action, c.sent);
    }
}

TEST_F(JobSlots, AnActionWithoutWaitGivesTheRequestNumber)
{
    const int32_t first = m_table.sdmFuncPtrPerformJobAction(&m_session, L"J1", 5, false);
    const int32_t second = m_table.sdmFuncPtrPerformJobAction(&m_session, L"J2", 5, false);
    EXPECT_GE(first, 1);
    EXPECT_GT(second, first);
    // Nothing waited for the two requests, so the test polls until the server has seen both.
    EXPECT_TRUE(WaitFor([this] { return Actions().size() == 2; }));
}

TEST_F(JobSlots, AFailedActionOrConnectionGivesItsCode)
{
    EXPECT_EQ(m_table.sdmFuncPtrPerformJobAction(nullptr, L"J1", 7, true), kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrPerformJobAction(&m_session, nullptr, 7, true), kSDMNullParameter);
    m_sim.SetSwitch("JOBM_performAction", -120);
    EXPECT_EQ(m_table.sdmFuncPtrPerformJobAction(&m_session, L"J1", 7, true),
              CSDMToAP::ConvertResult(-120));
    // The set goes first, while the session is still connected, to reach kSDMNoServerData. With
    // the set still missing, the last call then shows that the connection is checked before the
    // set.
    m_session.SetSDMData(nullptr);
    EXPECT_EQ(m_table.sdmFuncPtrPerformJobAction(&m_session, L"J1", 7, true), kSDMNoServerData);
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrPerformJobAction(&m_session, L"J1", 7, true), kSDMNotConnected);
}

TEST_F(JobSlots, AJobAttributeComesFromTheProcessorsJobData)
{
    // The job goes straight into the processor's job model under Host, so the server itself need
    // not know these attributes.
    DataMgr().GetJobModel().AddJob(Host, L"J1", MakeJob({{"title", "Report"}, {"notes", ""}}));
    wchar_t* value = nullptr;
    wchar_t* display = nullptr;
    ASSERT_EQ(m_session.SDMGetJobAttribute(L"J1", L"title", &value, &display), kSDMOk);
    EXPECT_STREQ(value, L"Report");
    EXPECT_STREQ(display, L"Report");
    // Value and display text are two blocks, each released by itself.
    SDMFree(value);
    SDMFree(display);

    const struct
    {
        const wchar_t* job;
        const wchar_t* key;
        int32_t result;
    } failures[] = {
        {L"J2", L"title", 7140}, // job not held
        {L"J1", L"notes", 7163}, // empty value
        {L"J1", L"absent", 7163},
        {nullptr, L"title", kSDMNullParameter},
        {L"J1", nullptr, kSDMNullParameter},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.result);
        // The pointers are cleared before each call, so a null afterwards proves that the failed
        // call stored nothing.
        value = display = nullptr;
        EXPECT_EQ(m_session.SDMGetJobAttribute(f.job, f.key, &value, &display), f.result);
        EXPECT_EQ(value, nullptr);
        EXPECT_EQ(display, nullptr);
    }
    EXPECT_EQ(m_session.SDMGetJobAttribute(L"J1", L"title", nullptr, &display), kSDMNullParameter);

    // This session passes the connection and set checks, so the failure comes from looking up its
    // server name. J1 exists, but only under Host.
    CSDMToAP other("other");
    CSDMToAPTestAccess::SetState(other, CSDMToAP::kStateConnected);
    other.SetSDMData(std::make_unique<CSDMData>());
    EXPECT_EQ(other.SDMGetJobAttribute(L"J1", L"title", &value, &display), 7099)
        << "a server the processor does not hold";
}

} // namespace
