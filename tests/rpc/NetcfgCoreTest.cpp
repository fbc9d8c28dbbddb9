// The network-configuration interface against loopback handlers that answer what a test needs:
// the empty request of the session operations, the one-byte result of
// CONCORD_NETCFG_enterNetCfg, and the fingerprint answers that the operations reporting nothing
// never ask for. The simulated server's tests are in NetcfgSessionTest.cpp.
#include "Gate.h"
#include "NetcfgSessionCalls.h"
#include "ServedHandle.h"
#include "cbasic.h"
#include "cquarn.h"

#include <atomic>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::atomic<int> g_bridgeCalls{0};

} // namespace

// Found by name over the process: the test executable exports it. No in-process function of
// CONCORD_NETCFG_enterNetCfg exists.
extern "C" __attribute__((visibility("default"))) uint8_t
NEW_BRIDGE_CONCORD_NETCFG_enterNetCfg(ConcordServerHandle*, ConcordNBTicket*)
{
    ++g_bridgeCalls;
    return 247;
}

namespace {

// What one operation's handler saw, by operation name.
class CallLog
{
public:
    void Note(const loopback::ServerCall& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fingerprints[call.Name()].push_back(call.fingerprint);
        if (call.HasRequest())
            m_withRequest[call.Name()] += 1;
    }
    std::vector<std::string> Fingerprints(const std::string& operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fingerprints[operation];
    }
    int WithRequest(const std::string& operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_withRequest[operation];
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_fingerprints; // guarded by m_mutex
    std::map<std::string, int> m_withRequest;                       // guarded by m_mutex
};

// A loopback server and a handle connected to it, with a log of what the handlers saw.
class NetcfgCore : public ServedHandle
{
protected:
    // The session operations with a result item answer `result`, the two without answer
    // nothing and the version query answers minor 4, major 9; every call is logged.
    void AnswerEveryOperation(int32_t result)
    {
        for (const char* name : {"CONCORD_NETCFG_netcfgInit", "CONCORD_NETCFG_enterNetCfg"}) {
            server.Handle(name, [this, result](loopback::ServerCall& call) {
                log.Note(call);
                call.Reply("%n", result);
                return 0;
            });
        }
        for (const char* name : {"CONCORD_NETCFG_netcfgUnload", "CONCORD_NETCFG_exitNetCfg"}) {
            server.Handle(name, [this](loopback::ServerCall& call) {
                log.Note(call);
                return 0;
            });
        }
        server.Handle("NETCFG_query_api_version", [this](loopback::ServerCall& call) {
            log.Note(call);
            const int32_t minor = 4;
            const int32_t major = 9;
            call.Reply("%0n%0n", &minor, &major);
            return 0;
        });
    }

    // Loads the server's fingerprint table into the handle's connection.
    void LoadFingerprints()
    {
        char* table = nullptr;
        ASSERT_GE(trpc_call(handle.transport, "trpc_get_fingerprints", nullptr, 0, 0, &table,
                            handle.protocolLevel, 0, 0, 64, 0, 0, nullptr, nullptr, "phrase"),
                  1);
        ASSERT_GE(trpc_client_add_fingerprints(&handle, table), 1);
        concord_free(table);
    }

    int32_t Calls(const char* operation) const { return server.CallCount(operation); }

    CallLog log;
};

TEST_F(NetcfgCore, SessionOperationsSendTheEmptyRequestAndReadTheirReply)
{
    AnswerEveryOperation(300);
    const int32_t expected[] = {300, -1, 300 % 256, -1};
    for (std::size_t i = 0; i < std::size(NetcfgSessionCalls); ++i) {
        const NetcfgSessionCall& operation = NetcfgSessionCalls[i];
        SCOPED_TRACE(operation.name);
        EXPECT_EQ(operation.call(&handle), expected[i]);
        EXPECT_EQ(Calls(operation.name), 1);
        EXPECT_EQ(log.WithRequest(operation.name), 0) << "the empty request carries nothing";
        EXPECT_STREQ(handle.lastCall, operation.name);
    }
}

TEST_F(NetcfgCore, EnterNetCfgAnswersTheLowByteOfEveryResult)
{
    struct Case
    {
        int32_t serverResult;
        uint8_t answer;
    };
    for (const Case& c : {Case{-12, 244}, Case{-9, 247}, Case{-99, 157}, Case{127, 127},
                          Case{255, 255}, Case{256, 0}}) {
        SCOPED_TRACE(c.serverResult);
        server.Handle("CONCORD_NETCFG_enterNetCfg", [c](loopback::ServerCall& call) {
            call.Reply("%n", c.serverResult);
            return 0;
        });
        EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(&handle, nullptr), c.answer);

        ConcordNBTicket ticket{};
        ASSERT_EQ(CONCORD_NETCFG_enterNetCfg(&handle, &ticket), 0);
        ASSERT_EQ(NB_block(&ticket), 0);
        int32_t ticketResult = -1;
        ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &ticketResult), 0);
        EXPECT_EQ(ticketResult, c.answer);
        EXPECT_EQ(NB_destroy(&ticket), 0);
    }
}

TEST_F(NetcfgCore, EnterNetCfgInProcessWithoutItsFunctionAnswers156)
{
    handle.lpc = 1;
    EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(&handle, nullptr), 156);
    EXPECT_EQ(trpc_blocking_CONCORD_NETCFG_enterNetCfg(&handle, nullptr), 156);
    handle.lpc = 0;
    EXPECT_EQ(Calls("CONCORD_NETCFG_enterNetCfg"), 0);
}

TEST_F(NetcfgCore, EnterNetCfgTakesABridged247ForAFailedBridge)
{
    handle.bridge = 1;
    handle.bridgeLookup = 1;
    const int before = g_bridgeCalls;
    EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(&handle, nullptr), 247);
    EXPECT_EQ(handle.bridge, -1);
    EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(&handle, nullptr), 247) << "refused at the entry";
    EXPECT_EQ(g_bridgeCalls, before + 1);
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    EXPECT_EQ(Calls("CONCORD_NETCFG_enterNetCfg"), 0);
}

// The runtime would answer the silent operations "not compatible" (absent from the table) or
// "match" (present and equal); they ask nothing and always send their second fingerprint.
TEST_F(NetcfgCore, SilentOperationsNeverAskForTheFingerprintAnswer)
{
    AnswerEveryOperation(0);
    server.SetFingerprints("CONCORD_NETCFG_netcfgInit", "d7a15712d28bbb7606194558862704a7",
                           "0e409d7993fa8e02c73eaee84cc7eb39");
    const std::map<std::string, std::pair<std::string, std::string>> silent = {
        {"CONCORD_NETCFG_netcfgUnload",
         {"2f5c1fc98ed7cb294860dc68340006f2", "2b217bfc34afdae3b1c40f5a0350e105"}},
        {"CONCORD_NETCFG_exitNetCfg",
         {"4d937d33dfeca2bea55bf20b31f5e9a0", "f7d6c941b8346f7822ca2d2a98bf0aa1"}},
        {"NETCFG_query_api_version",
         {"6dce870e5cc6c0cea0ed9d57d0d29f03", "b16baca563470cffa3e6558c0678ae54"}},
    };
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed in the table" : "absent from the table");
        if (listed) {
            for (const auto& [name, fingerprints] : silent)
                server.SetFingerprints(name, fingerprints.first, fingerprints.second);
        }
        LoadFingerprints();
        CONCORD_NETCFG_netcfgUnload(&handle, nullptr);
        CONCORD_NETCFG_exitNetCfg(&handle, nullptr);
        int32_t major = 0;
        int32_t minor = 0;
        NETCFG_query_api_version(&handle, &major, &minor, nullptr);
        EXPECT_EQ(major, 9) << "the query reached the server";
    }
    for (const auto& [name, fingerprints] : silent) {
        EXPECT_EQ(log.Fingerprints(name), std::vector<std::string>(2, fingerprints.second)) << name;
    }
    EXPECT_EQ(CONCORD_NETCFG_netcfgInit(&handle, nullptr), 0);
    EXPECT_EQ(log.Fingerprints("CONCORD_NETCFG_netcfgInit"), std::vector<std::string>{"match"});
}

// The fingerprint answer is kept once for the process: threads that make the operation's first
// calls at once share it without a race (run under ThreadSanitizer).
TEST_F(NetcfgCore, ConcurrentFirstCallsShareOneFingerprintAnswer)
{
    AnswerEveryOperation(0);
    server.SetFingerprints("CONCORD_NETCFG_enterNetCfg", "800bf854c6ff4d7e3d34cd4c42a2feb5",
                           "2b947a66aba18108ca5e73f6ba67ea80");
    LoadFingerprints();
    constexpr int Callers = 8;
    Gate start;
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < Callers; ++i) {
        callers.emplace_back([&] {
            start.Wait();
            if (CONCORD_NETCFG_enterNetCfg(&handle, nullptr) != 0)
                ++failures;
        });
    }
    start.Open();
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(log.Fingerprints("CONCORD_NETCFG_enterNetCfg"),
              std::vector<std::string>(Callers, "match"));
}

} // namespace
