// The connect request: which steps the feature flags run, how a connect ends, and the service
// sessions its steps open.
#include "ConnectFixture.h"

#include "comm/ConnectSteps.h"

namespace connecttest {

namespace {

using Steps = std::vector<int32_t>;

class ConnectSteps : public ConnectTest
{
};

// The whole step list is compared, so a step added to or dropped from the default connect fails
// here. The numbers are the step values as the request holds them, in the order they ran.
TEST_F(ConnectSteps, TheDefaultFlagsRunTheConnectAndTheServerDataOnly)
{
    Start(1);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    EXPECT_EQ(run.steps, (Steps{0, 1, 39, 40, 63}));
    EXPECT_EQ(State(), kDataSourceConnected);
    EXPECT_EQ(Record().m_ServerInfo.GetName(), "printsim");
}

TEST_F(ConnectSteps, TheJobPropertiesFlagsConnectAtOnceAndSkipWhatTheyDoNotAsk)
{
    Start(JobPropertiesFlags);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    // Stops the test before the two indexed reads below if the connect ended after fewer than two
    // steps.
    ASSERT_GE(run.steps.size(), 2u);
    EXPECT_EQ(run.steps[0], kStepConnect);
    EXPECT_EQ(run.steps[1], kStepOpenSessionATTR);
    for (int32_t step : {kStepGetDeviceMixedMediaVersion, kStepGetFeatureList, kStepOpenSessionJOBM,
                         kStepGetInstalledOptions, kStepConnectTransactionFinalize})
        EXPECT_TRUE(run.Ran(step)) << step;
    for (int32_t step :
         {kStepConnectFinalize, kStepReadMediaTypeInfo, kStepGetColumns, kStepGetRipCount,
          kStepOpenSessionACCT, kStepOpenSessionFT, kStepOpenSessionSCAN})
        EXPECT_FALSE(run.Ran(step)) << step;
    EXPECT_EQ(State(), kDataSourceConnected);
}

// With this flag the step that follows the close of the file transfer session is already the final
// one, so no scan step may come in between.
TEST_F(ConnectSteps, JobStatusWithoutScanEndsAfterTheFileTransferSession)
{
    Start(0x2000);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    EXPECT_EQ(run.After(kStepCloseSessionFTFinalize), kStepConnectTransactionFinalize);
    EXPECT_TRUE(run.Ran(kStepGetLogoFinalize));
}

// The user name is compared with regard to case: "Guest" ends the connect at the accounting step,
// while "guest" opens the accounting session like "admin" does. Ending early still counts as
// success, so the data source is connected in the three cases.
TEST_F(ConnectSteps, AGuestEndsTheConnectAtTheAccountingStepAnyOtherUserOpensIt)
{
    struct Case
    {
        const wchar_t* user;
        bool opensAccounting;
    };
    Start(0x4000);
    for (const Case& c : {Case{L"Guest", false}, Case{L"guest", true}, Case{L"admin", true}}) {
        SCOPED_TRACE(testing::Message() << CStdStr<wchar_t>(c.user).c_str());
        const ConnectRun run = Drive(c.user);
        EXPECT_EQ(run.result, kApOk);
        EXPECT_EQ(run.Ran(kStepOpenSessionACCTFinalize), c.opensAccounting);
        // For the guest the last step is the accounting step itself; the final transaction step is
        // not reached although the result is kApOk.
        EXPECT_EQ(run.steps.back(),
                  c.opensAccounting ? kStepConnectTransactionFinalize : kStepOpenSessionACCT);
        EXPECT_EQ(State(), kDataSourceConnected);
        // The cases share one gateway and one host. Without removing both the ticket and the data
        // source record, the next case would begin on a host that is connected already.
        m_comm->RemoveTicket(Host);
        DataMgr().RemoveDataSource(Host);
    }
}

// An empty user and password get the connect as far as the file transfer session. That step then
// fails with kApDataSourceNotFound, and the failure takes the source back to not connected.
TEST_F(ConnectSteps, WithoutAUserTheConnectHasNoSecondConnectionForFileTransfers)
{
    Start(0x2000);
    const ConnectRun run = Drive(L"", L"");
    EXPECT_EQ(run.result, kApDataSourceNotFound);
    EXPECT_EQ(run.steps.back(), kStepOpenSessionFT);
    EXPECT_EQ(State(), kDataSourceNotConnected);
}

class ConnectWithoutDevices : public ConnectTest
{
protected:
    ConnectWithoutDevices() : ConnectTest(Server(0)) {}
};

// With a device count of zero the per-device steps are skipped: the step after the count is the
// one for the server data, and the record ends with empty device and counter lists.
TEST_F(ConnectWithoutDevices, GoesFromTheDeviceCountToTheServerData)
{
    Start(0x2);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    EXPECT_EQ(run.After(kStepGetDeviceCountFinalize), kStepGetServerData);
    EXPECT_TRUE(Record().m_vDevices.empty());
    EXPECT_TRUE(Record().m_vOutputCounters.empty());
}

class ConnectThreeDevices : public ConnectTest
{
protected:
    ConnectThreeDevices() : ConnectTest(Server(3)) {}
};

// The step count grows once the number of devices is known: 91 is 63 steps for one device plus 2 *
// 14 for the two further ones.
TEST_F(ConnectThreeDevices, CountsFourteenStepsMoreForEachFurtherDevice)
{
    Start(0x2);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    EXPECT_EQ(run.request->m_nStepCount, 91);
    EXPECT_EQ(std::count(run.steps.begin(), run.steps.end(), kStepOpenSessionLOCL), 3);
    // One copy of the record serves the size check and the loop, so both look at the same state.
    // The size is asserted because the loop indexes three entries.
    const CDataSourceUserInfo record = Record();
    ASSERT_EQ(record.m_vDevices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(record.m_vDevices[i].m_sName, "Printer_" + std::to_string(i + 1));
    EXPECT_EQ(m_comm->GetSrvTicket(Host)->m_vLOCLSessions.size(), 3u);
}

class ConnectEnd : public ConnectTest
{
};

// The request is driven by hand, not through the queue, so that the test can stop between two
// steps and break the session there. A queued connect afterwards shows that the failed one left
// nothing behind that blocks the source.
TEST_F(ConnectEnd, AConnectFailingMidwayLeavesTheSourceDisconnectedAndAnotherMaySucceed)
{
    Start(0x2 | 0x8);
    m_sim.State().With([](printsim::ServerData& data) {
        data.scenario.devices[0].attributeKeys["QnMixedMedia"] = {{{"version", "7"}}};
    });
    // The attribute session goes away under the connect, so its chapter step cannot start.
    ConnectRun run;
    run.request = MakeRequest(L"admin", L"secret");
    CUserRequest& request = *run.request;
    int32_t result = kApOk;
    // The loop leaves as soon as m_nStep names the chapter step, before that step has been run.
    // The cycle limit, an error or full progress end it as well, which the assertion on m_nStep
    // after the loop tells apart.
    for (int cycles = 0; cycles < 5000 && request.m_nStep != kStepGetDeviceChapterSeparation &&
                         result == kApOk && request.m_nProgress < 100;
         ++cycles) {
        // A new request has no call under way, so its progress is not checked and its first step
        // runs at once.
        if (request.m_nState == kRequestStateNew || m_comm->CheckActionProgress(request) == kApOk) {
            m_comm->TransactionProgressCalculation(request);
            if (request.m_nState == kRequestStateNew || request.m_nStepProgress > 99) {
                // Progress above 99 means that the call of the last step has ended. It goes back
                // to 0 before the next step, or the old value would pass for the end of the new
                // call.
                request.m_nStepProgress = 0;
                result = m_comm->ConnectTransaction(request);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(request.m_nStep, kStepGetDeviceChapterSeparation);
    // The session is closed while its handle still names the server; clearing the pointer
    // afterwards leaves the ticket with a handle that leads nowhere.
    ATTR_closeSession(m_comm->GetATTRSessionHandle(Host), nullptr);
    m_comm->GetATTRSessionHandle(Host)->server = nullptr;
    EXPECT_EQ(m_comm->ConnectTransaction(request), kApDataSourceNotFound);
    EXPECT_EQ(request.m_nState, kRequestStateError);
    EXPECT_EQ(State(), kDataSourceNotConnected);
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);

    EXPECT_EQ(Queue(), kApOk);
    EXPECT_EQ(State(), kDataSourceConnected);
}

TEST_F(ConnectEnd, AConnectRefusedByTheServerLeavesNoTicket)
{
    Start(1);
    // The refusal's own code is left open; what counts is that it is not success and that state
    // and ticket are cleaned up as after a failure midway.
    EXPECT_NE(Queue(L"admin", L"wrong"), kApOk);
    EXPECT_EQ(State(), kDataSourceNotConnected);
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);
}

class CancelledConnect : public ConnectTest
{
protected:
    CancelledConnect() : ConnectTest(Server(1).Delay("SERVER_getInfo", 1000)) {}
};

TEST_F(CancelledConnect, LeavesTheSourceDisconnected)
{
    Start(1);
    const int32_t id = m_gateway.AddRequest(L"Connect", MakeRequest(L"admin", L"secret"), Host);
    // The server has the server-information call, which it answers a second later.
    ASSERT_TRUE(WaitFor([&] { return m_sim.Server().CallCount("SERVER_getInfo") > 0; }));
    // The cancel is sent while the call is still unanswered, which is why the wait for the call
    // count has to come first.
    EXPECT_EQ(m_gateway.CancelRequest(id), kApOk);
    // The state is polled, so the test does not depend on the change being done when CancelRequest
    // returns.
    EXPECT_TRUE(WaitFor([&] { return State() == kDataSourceNotConnected; }));
    EXPECT_EQ(m_comm->GetSrvTicket(Host), nullptr);
}

class Sessions : public ConnectTest
{
protected:
    Sessions() : ConnectTest(Server(2)) {}
};

// The ticket asks for "de", which no device offers. In the first case the second try as "en"
// succeeds and the ticket's locale changes to it; in the second case the devices know "fr" alone,
// so "en" is refused too and its code, -34, ends the connect.
TEST_F(Sessions, ARefusedLocaleIsAskedAgainAsEnglishWhichARefusalFails)
{
    struct Case
    {
        const char* offered;
        int32_t result;
    };
    Start(0x2);
    for (const Case& c : {Case{"en", kApOk}, Case{"fr", -34}}) {
        SCOPED_TRACE(c.offered);
        m_sim.State().With([&](printsim::ServerData& data) {
            for (auto& device : data.scenario.devices)
                device.strings = {{c.offered, {}}};
        });
        ConnectRun run;
        run.request = MakeRequest(L"admin", L"secret");
        // The ticket's locale is set once the connect has made the ticket.
        CUserRequest& request = *run.request;
        ASSERT_EQ(m_comm->ConnectTransaction(request), kApOk);
        m_comm->SetLocale(Host, L"de");
        // A failing progress check leaves the loop without touching run.result, so the -34
        // expected below has to come from ConnectTransaction itself.
        while (request.m_nProgress < 100 && request.m_nState != kRequestStateError) {
            if (m_comm->CheckActionProgress(request) != kApOk)
                break;
            if (request.m_nStepProgress > 99) {
                request.m_nStepProgress = 0;
                run.result = m_comm->ConnectTransaction(request);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(run.result, c.result);
        if (c.result == kApOk) {
            EXPECT_EQ(m_comm->GetLocale(Host), L"en");
            EXPECT_EQ(m_comm->GetSrvTicket(Host)->m_vLOCLSessions.size(), 2u);
        }
        m_comm->RemoveTicket(Host);
        DataMgr().RemoveDataSource(Host);
    }
}

// The request thread sleeps only until a wake-up here: the connect ends only if the end of the
// locale call asked again as "en" wakes it, although the step that asked stays where it was.
TEST_F(Sessions, TheEndOfTheLocaleCallAskedAgainWakesTheRequestThread)
{
    Start(0x2);
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(
        *CApplicationProcessorTestAccess::RequestProcessor(m_gateway));
    m_sim.State().With([](printsim::ServerData& data) {
        for (auto& device : data.scenario.devices)
            device.strings = {{"en", {}}};
    });
    const int32_t id = m_gateway.AddRequest(L"Connect", MakeRequest(L"admin", L"secret"), Host);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(WaitFor([&] { return State() == kDataSourceConnected; }));
    EXPECT_EQ(m_comm->GetLocale(Host), L"en");
    // Two devices give three calls: the first is refused and repeated as "en", and the second is
    // asked as "en" straight away because the ticket has kept the new locale.
    EXPECT_EQ(m_sim.Server().CallCount("LOCL_openSession"), 3) << "the first device asked twice";
}

TEST_F(Sessions, ClosingWithoutTheCloseFlagMarksEverySessionClosedWithoutACall)
{
    Start(0x2 | 0x40);
    ASSERT_EQ(Drive().result, kApOk);
    CServerTicket* ticket = m_comm->GetSrvTicket(Host);
    // Without sessions that are open to begin with, the checks for closed ones further down would
    // prove nothing.
    ASSERT_TRUE(IsSessionOpen(ticket->m_pATTRSession.get()));
    ASSERT_TRUE(IsSessionOpen(ticket->m_pJOBMSession.get()));
    ASSERT_EQ(ticket->m_vLOCLSessions.size(), 2u);
    const int32_t openBefore = m_sim.State().With(
        [](printsim::ServerData& data) { return static_cast<int32_t>(data.sessions.size()); });
    // Without the flag the sessions are marked closed on this side alone, so the server still
    // holds as many as before.
    CComm_Concord::CloseServiceSessions(ticket, /*close=*/false);
    EXPECT_FALSE(IsSessionOpen(ticket->m_pATTRSession.get()));
    EXPECT_FALSE(IsSessionOpen(ticket->m_pJOBMSession.get()));
    for (const auto& locl : ticket->m_vLOCLSessions)
        EXPECT_FALSE(IsSessionOpen(locl.get()));
    EXPECT_EQ(m_sim.State().With([](printsim::ServerData& data) {
        return static_cast<int32_t>(data.sessions.size());
    }),
              openBefore);
    // The sessions already count as closed, so even a call that asks for a real close sends
    // nothing and the server's number stays the same.
    CComm_Concord::CloseServiceSessions(ticket, /*close=*/true);
    EXPECT_EQ(m_sim.State().With([](printsim::ServerData& data) {
        return static_cast<int32_t>(data.sessions.size());
    }),
              openBefore);
}

// The error of the close is not passed on: the steps continue to the final one just as they do
// when the close succeeds.
TEST_F(Sessions, AFailingFileTransferCloseLetsTheConnectGoOn)
{
    m_sim.SetSwitch("FT_closeSession", -5);
    Start(0x2000);
    const ConnectRun run = Drive();
    EXPECT_EQ(run.result, kApOk);
    EXPECT_EQ(run.After(kStepCloseSessionFTFinalize), kStepConnectTransactionFinalize);
}

} // namespace

} // namespace connecttest
