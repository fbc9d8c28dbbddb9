// The first run of a session against a simulated print server with three devices: its progress
// values and completion, the set it leaves, how its failures end, the synchronous form and the
// refusal of a second connect; and what a refresh run does with the paper catalog.
#include "FirstRunFixture.h"

#include "gateway/ApResultCodes.h"
#include "GuardedPlace.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace {

using namespace sdmtest;
using Access = CSDMToAPTestAccess;

// Tests start a run with SDMInitialize or SDMConnect and compare what the call returned, what the
// ticket holds and the session's own state. With a ticket the call only starts the run, so a test
// waits for the completion before it checks the outcome; without one the return value is already
// the outcome of the ended run. Switches, latency and data on the simulated server shape a run and
// have to be in place before it starts. The access class opens the session's set, its progress and
// its refresh run to the tests.
constexpr uint32_t kNoPolling = 0x4 | 0x8 | 0x10;

using FirstRun = FirstRunTest;

TEST_F(FirstRun, ReportsEveryStepAndCompletesOnceWithTheNewSet)
{
    CSDMToAP& session = NewSession();
    std::mutex mutex;
    std::vector<int32_t> progress;
    // The lock lets the observer append from the run's thread while the test reads the vector from
    // its own.
    Access::ObserveProgress(session, [&](int32_t value) {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(value);
    });
    SDMSettings settings = Settings(kNoPolling);
    std::strcpy(settings.szPPDPath, "/opt/front.ppd");
    SDMFuncList table{};
    // A captureless lambda converts to a plain function pointer, which gives slot 25 an address
    // the session cannot have put there itself. Finding it again after the run shows that filling
    // the table leaves this slot alone.
    void (*const sentinel)() = [] {};
    table.pReserved25 = sentinel;
    CountedTicket ticket;

    ASSERT_EQ(session.SDMInitialize(&settings, &table, ticket.Get()), kSDMOk);
    ASSERT_TRUE(ticket.WaitForCompletion());

    {
        std::lock_guard<std::mutex> lock(mutex);
        // The whole sequence is compared in order, so a missing, repeated or extra value fails.
        // The values do not simply rise: 1 comes before 0.
        EXPECT_EQ(progress, (std::vector<int32_t>{1, 0, 10, 20, 30, 50, 60, 70, 90, 100}));
    }
    EXPECT_EQ(ticket.Calls(), 1);
    // The ticket still counts as busy while its completion is being delivered; after SDMTerminate
    // it must not.
    EXPECT_TRUE(ticket.WasBusyAtCompletion());
    EXPECT_EQ(ticket.Result(), kSDMOk);
    EXPECT_EQ(ticket.Progress(), 100);
    EXPECT_EQ(State(session), kSDMOk);
    EXPECT_EQ(table.pDataHandle, &session);
    EXPECT_EQ(table.pReserved25, sentinel);
    Access::WithSet(session, [](const CSDMData* set) {
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_devices.size(), 3u);
        // Without downloads every device gets the one file the host gave.
        EXPECT_EQ(set->m_ppdLocations,
                  (std::vector<CStdStr<wchar_t>>(3, CStdStr<wchar_t>(L"/opt/front.ppd"))));
    });
    EXPECT_EQ(session.SDMTerminate(), kSDMOk);
    EXPECT_FALSE(ticket.IsBusy());
}

TEST_F(FirstRun, AnUnreachableServerFailsTheRun)
{
    // Nothing listens on this loopback address.
    CSDMToAP& session = NewSession("127.0.0.2");
    const SDMSettings settings = Settings(kNoPolling, "127.0.0.2");
    CountedTicket ticket;

    // The call only starts the run, so it returns kSDMOk even here; the failure shows up in the
    // ticket and in the state.
    ASSERT_EQ(session.SDMInitialize(&settings, nullptr, ticket.Get()), kSDMOk);
    ASSERT_TRUE(ticket.WaitForCompletion());

    EXPECT_EQ(ticket.Progress(), -1);
    EXPECT_NE(ticket.Result(), kSDMOk);
    EXPECT_EQ(State(session), kSDMConnectFailed);
    wchar_t* text = nullptr;
    EXPECT_EQ(session.SDMGetServerData(&text), kSDMConnectFailed);
    EXPECT_EQ(text, nullptr);
}

TEST_F(FirstRun, ADataStepFailsTheRunOnlyWhenTheConnectionIsLost)
{
    struct Case
    {
        int32_t status; // of the Looseleaf master step
        int32_t result;
        int32_t progress;
        int32_t state;
    };
    // With -102 the run breaks off: progress -1 and a failed session. With kApDataSourceNotFound
    // the ticket reports 7099, yet the run goes on to 100 and the session is connected, so a
    // result other than kSDMOk does not by itself mean a failed run.
    const Case cases[] = {
        {-102, -102, -1, kSDMConnectFailed},
        {kApDataSourceNotFound, 7099, 100, kSDMOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_sim.SetSwitch("JOBM_getNumJobs", c.status);
        CSDMToAP& session = NewSession();
        const SDMSettings settings = Settings(kNoPolling);
        CountedTicket ticket;

        ASSERT_EQ(session.SDMInitialize(&settings, nullptr, ticket.Get()), kSDMOk);
        ASSERT_TRUE(ticket.WaitForCompletion());

        EXPECT_EQ(ticket.Result(), c.result);
        EXPECT_EQ(ticket.Progress(), c.progress);
        EXPECT_EQ(State(session), c.state);
        if (c.status == -102) {
            EXPECT_EQ(ProcessGateway().GetLastError(L"127.0.0.1"), -102);
        }
        m_sim.SetSwitch("JOBM_getNumJobs", std::nullopt);
    }
}

TEST_F(FirstRun, ACancelBeforeTheStartStopsAtTheFirstCheck)
{
    CSDMToAP& session = NewSession();
    const SDMSettings settings = Settings(kNoPolling);
    CountedTicket ticket;
    // Raised before the call, the flag is already up at the run's first check. The count of zero
    // authentication calls below shows that the run ends before it logs in.
    ticket.Get()->bCancel = 1;

    ASSERT_EQ(session.SDMInitialize(&settings, nullptr, ticket.Get()), kSDMOk);
    ASSERT_TRUE(ticket.WaitForCompletion());

    EXPECT_EQ(ticket.Result(), 7166);
    EXPECT_EQ(ticket.Progress(), -1);
    EXPECT_EQ(State(session), kSDMConnectFailed);
    EXPECT_EQ(CallsOf("trpc_authenticate_user"), 0u);
}

TEST_F(FirstRun, WithoutATicketReturnsTheResultOfTheEndedRun)
{
    struct Case
    {
        const char* password;
        bool connects;
    };
    for (const Case& c : {Case{"secret", true}, Case{"wrong", false}}) {
        SCOPED_TRACE(c.password);
        CSDMToAP& session = NewSession();
        const SDMSettings settings = Settings(kNoPolling, "127.0.0.1", c.password);

        const int32_t result = session.SDMInitialize(&settings, nullptr, nullptr);

        // Only success or failure is compared; the code itself is printed when the two disagree.
        EXPECT_EQ(result == kSDMOk, c.connects) << result;
        EXPECT_EQ(State(session), c.connects ? kSDMOk : kSDMConnectFailed);
        session.SDMTerminate();
    }
}

TEST_F(FirstRun, ASecondConnectWhileTheFirstRunsIsRefused)
{
    CSDMToAP& session = NewSession();
    // The latency holds the first run in this step, so that the second connect falls into it.
    // Without it the first run could be over by then and the second connect would not meet a
    // running one.
    m_sim.SetLatency("JOBM_getNumJobs", 300);
    const SDMAppSettings settings = AppSettings(kNoPolling);
    CountedTicket ticket;

    ASSERT_EQ(session.SDMConnect(&settings, "admin", "secret", ticket.Get()), kSDMOk);
    EXPECT_EQ(session.SDMConnect(&settings, "admin", "secret", nullptr), kSDMStillConnecting);

    ASSERT_TRUE(ticket.WaitForCompletion());
    EXPECT_EQ(ticket.Result(), kSDMOk);
    EXPECT_EQ(ticket.Calls(), 1);
    EXPECT_EQ(State(session), kSDMOk);
}

TEST_F(FirstRun, ARefusedConnectIsTriedAgainByTheNextConnect)
{
    CSDMToAP& session = NewSession();
    const SDMAppSettings settings = AppSettings(kNoPolling);

    // The failed run must leave the object usable: the next connect starts a new run with its own
    // password instead of repeating the earlier failure.
    EXPECT_NE(session.SDMConnect(&settings, "admin", "wrong", nullptr), kSDMOk);
    EXPECT_EQ(session.SDMConnect(&settings, "admin", "secret", nullptr), kSDMOk);
    EXPECT_EQ(State(session), kSDMOk);
}

// The registration of the run outlives a session ended without a disconnect. The session lived
// on pages that are sealed once it has ended, so an event handed to it faults in every build.
TEST_F(FirstRun, AServerEventForAnEndedSessionIsDropped)
{
    const SDMSettings settings = Settings(kNoPolling | 0x20);
    GuardedPlace<CSDMToAP> place;
    CSDMToAP& session = place.Make("127.0.0.1");
    m_dataSources.emplace_back("127.0.0.1");
    ASSERT_EQ(session.SDMInitialize(&settings, nullptr, nullptr), kSDMOk);
    place.End();

    for (const int32_t type : {7, 8}) {
        SCOPED_TRACE(type);
        const int32_t event[4] = {type};
        // The callback has to recognise the ended session by its address alone, since reading
        // through it would fault. There is no expectation to check; getting past the call is the
        // result.
        SECallback(reinterpret_cast<ConcordServerEvent*>(const_cast<int32_t*>(event)),
                   place.Address());
    }
}

// A server with a paper catalog.
printsim::Scenario CatalogServer()
{
    printsim::Scenario scenario = ThreeDevices();
    scenario.AddFeature("PRODUCTION1_PAPER_CATALOG", "yes");
    return scenario;
}

class RefreshRun : public FirstRunTest
{
protected:
    RefreshRun() : FirstRunTest(CatalogServer()) {}
};

TEST_F(RefreshRun, LeavesACatalogOfVersionThreeAlone)
{
    struct Case
    {
        const char* version;
        bool reloads;
    };
    for (const Case& c : {Case{"3.0", false}, Case{"2.1", true}}) {
        SCOPED_TRACE(c.version);
        Sim([&](printsim::ServerData& data) {
            data.paperCatalog.version = c.version;
            data.paperCatalog.checksum = 5;
        });
        CSDMToAP& session = NewSession();
        const SDMSettings settings = Settings(kNoPolling);
        ASSERT_EQ(session.SDMInitialize(&settings, nullptr, nullptr), kSDMOk);
        // The first run has loaded checksum 5. The change to 6 makes a reload visible in the set.
        Sim([](printsim::ServerData& data) { data.paperCatalog.checksum = 6; });
        // Counted after the first run, so that only questions asked by the refresh raise the
        // number.
        const std::size_t asked = CallsOf("PCAT_getChecksum");

        ASSERT_TRUE(Access::RefreshRun(session, 0x10));

        // For 3.0 the count stays and the set keeps 5; for 2.1 the count rises and the set takes
        // 6.
        EXPECT_EQ(CallsOf("PCAT_getChecksum") > asked, c.reloads);
        Access::WithSet(session, [&](const CSDMData* set) {
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->m_pcVersion, CStdStr<wchar_t>(c.version));
            EXPECT_EQ(set->m_pcChecksum, c.reloads ? 6 : 5);
        });
        session.SDMTerminate();
    }
}

} // namespace
