// The host bridges over the module's own server-data functions against a simulated print server,
// with the recording stand-in for the job-properties API only (headless): how the connection
// ends, jobs fetched from and saved on the server, an end during the connect run, and which
// bridge's session polls the server.
#include "BridgeDocuments.h"
#include "CJPW1_1.h"
#include "JPBridgeCodes.h"
#include "ProcessGatewayFixture.h"
#include "ServerBridgeApi.h"

#include "FakeToolkit.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

using namespace bridge_documents;

namespace {

using namespace sdmtest;
using Pairs = RecordingBridgeApi::Pairs;

// Builds a simulated server with two jobs and drives the bridge functions against it through one
// fixture. A test sets statuses or delays on m_sim and the window's answers on api, begins a
// session, opens it, then compares the return code and result with what api recorded and what the
// server logged or stored. The session handle is shared state: Begin fills it, Open uses it and
// TearDown ends it unless it is null, so a test that ends its session itself must also null the
// handle.
printsim::Attribute Attr(const char* name, const char* value)
{
    return printsim::Attribute{name, std::string(value), {}, 0};
}

// One device whose description file the first run downloads, and two jobs.
printsim::Scenario JobsServer()
{
    printsim::Scenario scenario = AdminServer();
    scenario.devices.front().files["Front.ppd"] =
        "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n";
    scenario.AddJob("J1", {Attr("title", "Report"), Attr("Copies", "2")});
    scenario.AddJob("J2", {Attr("title", "Letter"), Attr("Duplex", "None")});
    return scenario;
}

class BridgeOverServer : public ProcessGatewayTest
{
protected:
    BridgeOverServer() : ProcessGatewayTest(JobsServer())
    {
        toolkit.hasApp = true;
        // Stands in for an event loop: an open that waits yields, and the yield runs api.Deliver()
        // on the waiting thread.
        toolkit.onYield = [this] { api.Deliver(); };
        m_dataSources.emplace_back("127.0.0.1");
    }

    // Bridge sessions end before the processor does.
    void TearDown() override
    {
        if (handle != nullptr)
            JPWEndSession(handle);
        ProcessGatewayTest::TearDown();
        // Removed last, because Session() gives this folder to the sessions as their
        // TemporaryPath.
        std::filesystem::remove_all(m_folder);
    }

    std::wstring Session(const wchar_t* server = L"127.0.0.1") const
    {
        return SessionDocument(Attribute(L"ServerIPAddress", server) +
                               Attribute(L"UserID", L"admin") + Attribute(L"Pswd", L"secret") +
                               Attribute(L"Locale", L"en") + Attribute(L"Encoding", L"UTF8") +
                               Attribute(L"TemporaryPath", m_folder.wstring()));
    }

    // Returns while the connect run may still be going, so a failed connection shows up in the
    // code of the first open, not here.
    int32_t Begin(const wchar_t* server = L"127.0.0.1")
    {
        return JPWBeginSession(Session(server).c_str(), &handle);
    }

    // Writes to the fixture's result and text, which carry over from one open to the next unless a
    // test resets them.
    int32_t Open(const std::wstring& jobDocument)
    {
        return JPWOpenUI(handle, nullptr, jobDocument.c_str(), &result, &text);
    }

    // Counts over the server's whole log so far, connect run included, so a test interested in one
    // step takes a count before it and compares.
    std::size_t CallsOf(const std::string& operation)
    {
        const std::vector<std::string> calls = m_sim.State().Calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), operation));
    }

    // The value the server holds last for the job's key.
    std::optional<std::string> ServerValue(const std::string& jobId, const std::string& key)
    {
        // The search goes on after a match, so the last of several entries with the same key wins:
        // Copies stored as 2 and then 5 gives 5. An unknown job or key gives nullopt.
        return m_sim.State().With([&](printsim::ServerData& data) {
            std::optional<std::string> found;
            for (const printsim::Job& job : data.scenario.jobs) {
                for (const printsim::Attribute& attribute : job.attributes) {
                    if (job.id == jobId && attribute.name == key)
                        found = attribute.value;
                }
            }
            return found;
        });
    }

    // Key and value must both match exactly; a key present with another value counts as missing.
    static bool HasSetting(const Pairs& pairs, const wchar_t* key, const wchar_t* value)
    {
        return std::find(pairs.begin(), pairs.end(), std::make_pair(std::wstring(key),
                                                                    std::wstring(value))) !=
               pairs.end();
    }

    const std::filesystem::path m_folder = TestFolder();
    ServerBridgeApi api;
    FakeToolkit toolkit;
    void* handle = nullptr;
    int32_t result = 0;
    const wchar_t* text = L"untouched";
};

// The tests pass jobs with empty setting lists, so a setting that reaches the module can only have
// come from the server.
std::wstring ReadJobs(std::initializer_list<Job> jobs)
{
    return JobDocument(Attribute(L"PropertiesReadFromServer", L"true"), jobs);
}

TEST_F(BridgeOverServer, ConnectionOutcomesGiveTheirCodes)
{
    struct Case
    {
        const char* name;
        const wchar_t* server;      // 127.0.0.2: nothing listens there
        std::optional<int32_t> numJobs; // the status JOBM_getNumJobs answers during the run
        int32_t opened;
    };
    const Case cases[] = {
        {"unreachable", L"127.0.0.2", std::nullopt, kJPWFailed},
        {"timed out", L"127.0.0.1", -102, kJPWTimedOut},
        {"connected", L"127.0.0.1", std::nullopt, 0},
    };
    // With 1 the window ends unaccepted, so kJPWNotAccepted is expected even in the connected row
    // and one check of result fits all three.
    api.returnCode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Begin, which starts the run that makes this call. For the last row nullopt
        // lifts the -102 left by the row before.
        m_sim.SetSwitch("JOBM_getNumJobs", c.numJobs);
        api.windows.clear();
        result = 0;
        ASSERT_EQ(Begin(c.server), 0);

        EXPECT_EQ(Open(JobDocument(L"")), c.opened);

        // A run that fails still completes its ticket, exactly once.
        EXPECT_EQ(api.Completions(), 1);
        EXPECT_EQ(result, kJPWNotAccepted);
        EXPECT_EQ(api.windows.size(), c.opened == 0 ? 1u : 0u);
        EXPECT_EQ(JPWEndSession(handle), 0);
        handle = nullptr;
    }
}

TEST_F(BridgeOverServer, ReadFlagFetchesTheServersJobsAndASecondOpenDoesNotWaitAgain)
{
    api.returnCode = 1;
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(ReadJobs({{L"J1", {}}, {L"J2", {}}})), 0);
    ASSERT_EQ(api.jobsHandedOver.size(), 2u);
    EXPECT_TRUE(HasSetting(api.jobsHandedOver[0], L"Copies", L"2"));
    EXPECT_TRUE(HasSetting(api.jobsHandedOver[1], L"Duplex", L"None"));
    // Baselines for the second open: the yields must stay the same, as nothing is left to wait
    // for, while the reads must rise, as job settings are fetched anew for each open.
    const std::size_t reads = CallsOf("JOBM_getJobAttributes");
    const int yields = toolkit.yields;

    ASSERT_EQ(Open(ReadJobs({{L"J2", {}}})), 0);

    EXPECT_EQ(toolkit.yields, yields) << "the connection was judged by the first open";
    EXPECT_GT(CallsOf("JOBM_getJobAttributes"), reads);
    // The list grows across opens: two jobs from the first and one from the second, so index 2 is
    // the second open's J2.
    ASSERT_EQ(api.jobsHandedOver.size(), 3u);
    EXPECT_TRUE(HasSetting(api.jobsHandedOver[2], L"Duplex", L"None"));
    EXPECT_EQ(api.windows.size(), 2u);
}

TEST_F(BridgeOverServer, AFailedServerReadAbandonsTheOpen)
{
    struct Case
    {
        const char* name;
        const wchar_t* job;
        std::optional<int32_t> reads; // the status JOBM_getJobAttributes answers
        int32_t opened;
    };
    const Case cases[] = {
        {"connection lost", L"J2", -9, kJPWTimedOut},
        {"unknown job", L"J9", std::nullopt, kJPWJobFetchFailed},
    };
    ASSERT_EQ(Begin(), 0);
    // Settles the connection with an open that reads no jobs, so the codes expected in the loop
    // can come only from the job reads.
    ASSERT_EQ(Open(JobDocument(L"")), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        api.windows.clear();
        m_sim.SetSwitch("JOBM_getJobAttributes", c.reads);

        EXPECT_EQ(Open(ReadJobs({{c.job, {}}})), c.opened);

        EXPECT_EQ(result, kJPWNotAccepted);
        EXPECT_TRUE(api.windows.empty());
        m_sim.SetSwitch("JOBM_getJobAttributes", std::nullopt);
    }
}

TEST_F(BridgeOverServer, ASavedWindowStoresTheSettingsOnTheServer)
{
    // The change the window hands back: J1 starts with Copies 2 on the server, and the accepted
    // open must turn that into 5.
    api.moduleJobs = {{L"J1", {{L"Copies", L"5"}}}};
    ASSERT_EQ(Begin(), 0);
    const std::wstring saving = JobDocument(Attribute(L"PropertiesWriteToServer", L"true"));

    ASSERT_EQ(Open(saving), 0);
    EXPECT_EQ(result, kJPWAccepted);
    EXPECT_EQ(ServerValue("J1", "Copies"), "5");

    // A refused save does not undo the acceptance. The open returns the server's status, -120, yet
    // result stays accepted and text still carries Copies 6 for the host, while the server keeps
    // the 5 from the first save.
    api.moduleJobs = {{L"J1", {{L"Copies", L"6"}}}};
    m_sim.SetSwitch("JOBM_setJobAttributes", -120);
    EXPECT_EQ(Open(saving), -120) << "the refused save is reported";
    EXPECT_EQ(result, kJPWAccepted);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::wstring(text).find(L"value=\"6\""), std::wstring::npos) << text;
    EXPECT_EQ(ServerValue("J1", "Copies"), "5");
}

// The session is ended while the run waits for the server: the run stops, its completion has
// returned before the end does, and nothing touches the freed ticket (ASan, TSan).
TEST_F(BridgeOverServer, EndDuringTheConnectRunIsClean)
{
    // Holds the run inside this call for 300 ms, which leaves time to end the session in the
    // middle of it.
    m_sim.SetLatency("JOBM_getNumJobs", 300);
    ASSERT_EQ(Begin(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the server has logged the call, so the end cannot come before the run gets
    // there; the deadline turns a run that never does into a failure rather than a hang.
    while (CallsOf("JOBM_getNumJobs") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(CallsOf("JOBM_getNumJobs"), 1u) << "the run never reached the delayed call";

    EXPECT_EQ(JPWEndSession(handle), 0);
    handle = nullptr;

    EXPECT_EQ(api.Completions(), 1);
    // The module-side session is begun by an open, and a session ended this early never gets to
    // one.
    EXPECT_EQ(std::count(api.calls.begin(), api.calls.end(), "JP1_1BeginSession"), 0)
        << "no module-side session was begun";
}

// Version 1.0 connects without the polling flag: however long its session lives, the server sees
// no refresh. Version 1.1's session, with the same naps, does.
TEST_F(BridgeOverServer, OnlyTheVersion11SessionPollsTheServer)
{
    // Shortens the naps so that a polling session would show itself within the 1.5 seconds the
    // first window stays open.
    api.UseShortNaps();
    const std::wstring document = Session();
    void* session10 = nullptr;
    ASSERT_EQ(JPBeginSession(nullptr, document.c_str(), &session10), 0);
    // Taken once the 1.0 session has connected, so its connect requests are not mistaken for
    // polling.
    const std::size_t connected = m_sim.State().Calls().size();
    api.whileWindowOpen = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); };
    EXPECT_EQ(JPOpenUI(nullptr, session10, nullptr, 0, &result, &text), 0);
    EXPECT_EQ(m_sim.State().Calls().size(), connected) << "a request while the window was open";
    // Ended before the 1.1 session begins, so the requests counted next cannot be its own.
    EXPECT_EQ(JPEndSession(nullptr, session10), 0);

    ASSERT_EQ(Begin(), 0);
    // Runs while the window is open and returns at the first new request, so the 20 seconds are
    // spent only when no refresh comes.
    api.whileWindowOpen = [&] {
        const std::size_t before = m_sim.State().Calls().size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_sim.State().Calls().size() == before &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GT(m_sim.State().Calls().size(), before) << "no refresh within 20 s";
    };
    EXPECT_EQ(Open(JobDocument(L"")), 0);
}

} // namespace
