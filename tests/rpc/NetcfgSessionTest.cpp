// The network-configuration interface against the simulated print server, whose fingerprint
// table lists the interface's operations: the session and version operations, refused and
// failed calls, one attempt per call and an uninitialised copy flag that lets calls go on.
#include "C10Connection.h"
#include "FakeClock.h"
#include "NetcfgSessionCalls.h"
#include "TraceLog.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own simulated server and a connection to it, calls the operations through the
// handle and then asks the server how many requests arrived. NetcfgSessionCalls pairs an
// operation's name with a function that calls it, so a loop can compare results by index and
// counts by name. NETCFG_query_api_version is called separately because it answers through two
// output pointers. Several tests change the handle or its extension record to force a refusal and
// put the old values back before the fixture closes the connection.
class NetcfgSession : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests may use handle and
    // extension without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
        handle->timeout = 5; // a retry stage that repeated would end once the fake clock passed it
    }

    // The count runs from the start of the simulation and is not reset between rounds; a test that
    // loops compares differences or the total.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Declared before connection, which needs its port. Members are destroyed in reverse order, so
    // the connection goes while the server still exists.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer: it cannot be pointed elsewhere, but the
    // handle's fields stay writable for the tests.
    ConcordServerHandle* const& handle = connection.handle;
    cshx* extension = nullptr;
};

TEST_F(NetcfgSession, SessionAndVersionOperationsAnswer)
{
    // Runs in step with NetcfgSessionCalls, so a new entry in that table needs a value here, or
    // the loop reads past the array.
    const int32_t expected[] = {0, -1, 0, -1};
    for (std::size_t i = 0; i < std::size(NetcfgSessionCalls); ++i) {
        SCOPED_TRACE(NetcfgSessionCalls[i].name);
        EXPECT_EQ(NetcfgSessionCalls[i].call(handle), expected[i]);
        EXPECT_EQ(Calls(NetcfgSessionCalls[i].name), 1);
    }
    // Start values that differ from each other and from the answer 7 and 0, so an output that was
    // not written shows up.
    int32_t major = -1;
    int32_t minor = -2;
    NETCFG_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 0);
    // The first query left 0 here; without the reset the second check would pass even if nothing
    // were written.
    minor = -2;
    NETCFG_query_api_version(handle, nullptr, &minor, nullptr);
    EXPECT_EQ(minor, 0) << "either value may be left out";
}

TEST_F(NetcfgSession, AClosedHandleRefusesEveryCallWithoutSending)
{
    struct Closure
    {
        const char* what;
        void (*close)(ConcordServerHandle* handle, cshx* extension);
    };
    const Closure closures[] = {
        {"a negative transport",
         [](ConcordServerHandle* h, cshx*) { h->transport = CONCORD_CORE_TRANSPORT_CLOSED; }},
        {"a closed extension record", [](ConcordServerHandle*, cshx* e) { e->state = 3333; }},
    };
    // 247 is the low byte of -9 (256 - 9). The two -1 entries are the same as for a served call,
    // so for them only the call counts at the end show that nothing was sent.
    const int32_t expected[] = {-9, -1, 247, -1};
    // Copied while the connection is open and written back after each closure, so that the second
    // one is tested alone. The extension record's state is reset on its own line.
    const ConcordServerHandle intact = *handle;
    for (const Closure& closure : closures) {
        closure.close(handle, extension);
        for (std::size_t i = 0; i < std::size(NetcfgSessionCalls); ++i) {
            SCOPED_TRACE(std::string(closure.what) + ": " + NetcfgSessionCalls[i].name);
            EXPECT_EQ(NetcfgSessionCalls[i].call(handle), expected[i]);
        }
        int32_t major = -1;
        int32_t minor = -2;
        NETCFG_query_api_version(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -2);
        *handle = intact;
        extension->state = 0;
    }
    // Counted once for both closures: a single request in either round would make a count
    // non-zero.
    for (const NetcfgSessionCall& session : NetcfgSessionCalls)
        EXPECT_EQ(Calls(session.name), 0) << session.name;
    EXPECT_EQ(Calls("NETCFG_query_api_version"), 0);
}

TEST_F(NetcfgSession, AFailedCallGivesTheRuntimesMappingAndLeavesTheOutputs)
{
    struct Failure
    {
        int32_t status; // what trpc_call hands the client
        int32_t result;
    };
    // The first two statuses are translated, to -9 and -1; -15 stands for a status that passes
    // through unchanged.
    const Failure failures[] = {
        {CONCORD_CORE_TRANSPORT_CLOSED, -9},
        {CONCORD_CORE_NEGATIVE_COUNT, -1},
        {-15, -15},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.status);
        for (const char* name : {"CONCORD_NETCFG_netcfgInit", "CONCORD_NETCFG_enterNetCfg",
                                 "NETCFG_query_api_version"})
            sim.SetSwitch(name, failure.status);
        EXPECT_EQ(CONCORD_NETCFG_netcfgInit(handle, nullptr), failure.result);
        // This operation hands back only the low byte: -9 becomes 247, -1 becomes 255 and -15
        // becomes 241.
        EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(handle, nullptr), failure.result & 0xff);
        int32_t major = -1;
        int32_t minor = -2;
        NETCFG_query_api_version(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -2);
    }

    // Here the connection itself breaks instead of the server answering with a status. It comes
    // last because the checks above need a working connection.
    sim.Server().DropConnections();
    EXPECT_EQ(CONCORD_NETCFG_netcfgInit(handle, nullptr), -9);
    int32_t major = -1;
    int32_t minor = -2;
    NETCFG_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -2);
}

TEST_F(NetcfgSession, AConnectionFailureIsTriedOnceWhateverTheReconnectSetting)
{
    // Stands in for the clock during the test, so a wait between attempts would be counted by
    // Sleeps() instead of spent.
    FakeClock clock;
    for (const char* name : {"CONCORD_NETCFG_netcfgInit", "CONCORD_NETCFG_enterNetCfg"})
        sim.SetSwitch(name, -9);
    ConcordNBTicket reconnect{};
    // The cast gives both list elements the same pointer type, which the braced list needs to
    // deduce one.
    for (ConcordNBTicket* reconnectTicket : {static_cast<ConcordNBTicket*>(nullptr), &reconnect}) {
        SCOPED_TRACE(reconnectTicket != nullptr ? "reconnecting" : "not reconnecting");
        extension->reconnectTicket = reconnectTicket;
        // Counts taken before the calls, because the second round adds to those of the first.
        const int32_t initCalls = Calls("CONCORD_NETCFG_netcfgInit");
        const int32_t enterCalls = Calls("CONCORD_NETCFG_enterNetCfg");
        EXPECT_EQ(CONCORD_NETCFG_netcfgInit(handle, nullptr), -9);
        EXPECT_EQ(CONCORD_NETCFG_enterNetCfg(handle, nullptr), 247);
        EXPECT_EQ(Calls("CONCORD_NETCFG_netcfgInit") - initCalls, 1);
        EXPECT_EQ(Calls("CONCORD_NETCFG_enterNetCfg") - enterCalls, 1);
    }
    // The ticket is a local variable, while the extension record lasts until the fixture is torn
    // down, so the pointer must not stay behind.
    extension->reconnectTicket = nullptr;
    EXPECT_EQ(clock.Sleeps(), 0);
}

// Calls the retry stage's functions directly, with reconnecting switched on, so that the stage's
// own checks give the result.
TEST_F(NetcfgSession, TheRetryStageChecksTheHandleBeforeItsOneAttempt)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    extension->reconnectTicket = &reconnect;
    struct Refusal
    {
        const char* what;
        void (*spoil)(ConcordServerHandle* handle, cshx* extension);
        int32_t result;
    };
    // A handle whose self pointer is cleared gives -12, unlike the two closed cases with -9. As
    // low bytes enterNetCfg gives 244 and 247.
    const Refusal refusals[] = {
        {"a stale handle", [](ConcordServerHandle* h, cshx*) { h->self = nullptr; }, -12},
        {"a closed extension record", [](ConcordServerHandle*, cshx* e) { e->state = 3333; }, -9},
        {"a negative transport",
         [](ConcordServerHandle* h, cshx*) { h->transport = CONCORD_CORE_TRANSPORT_CLOSED; }, -9},
    };
    const ConcordServerHandle intact = *handle;
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        refusal.spoil(handle, extension);
        EXPECT_EQ(trpc_retry_trpc_blocking_CONCORD_NETCFG_netcfgInit(handle, nullptr),
                  refusal.result);
        EXPECT_EQ(trpc_retry_trpc_blocking_CONCORD_NETCFG_enterNetCfg(handle, nullptr),
                  refusal.result & 0xff);
        // No result is compared here; the zero counts after the loop show that this call sent
        // nothing either.
        trpc_retry_trpc_blocking_CONCORD_NETCFG_exitNetCfg(handle, nullptr);
        *handle = intact;
        extension->state = 0;
    }
    extension->reconnectTicket = nullptr;
    EXPECT_EQ(clock.Sleeps(), 0);
    for (const NetcfgSessionCall& session : NetcfgSessionCalls)
        EXPECT_EQ(Calls(session.name), 0) << session.name;
}

TEST_F(NetcfgSession, AnUninitialisedCopyFlagIsTracedOnEveryCallAndTheCallGoesOn)
{
    TraceLog trace;
    // Neither 0 nor 1, the two settings the other tests use.
    extension->copyInputs = 2;
    std::string expectedTrace;
    for (int round = 0; round < 2; ++round) {
        // The same results as with a valid flag: the message is the only difference.
        const int32_t expected[] = {0, -1, 0, -1};
        for (std::size_t i = 0; i < std::size(NetcfgSessionCalls); ++i) {
            SCOPED_TRACE(NetcfgSessionCalls[i].name);
            EXPECT_EQ(NetcfgSessionCalls[i].call(handle), expected[i]);
            // Built in calling order, one line for each call. The comparison covers the whole
            // text, so a missing, extra or misplaced line fails.
            expectedTrace += std::string("ERROR: uninitialized field in cshx, when calling ") +
                             NetcfgSessionCalls[i].name + "\n";
        }
        int32_t major = 0;
        int32_t minor = 0;
        NETCFG_query_api_version(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, 7);
        expectedTrace +=
            "ERROR: uninitialized field in cshx, when calling NETCFG_query_api_version\n";
    }
    extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(), expectedTrace);
    // One request for each of the two rounds: the message neither stops a call nor repeats it.
    for (const NetcfgSessionCall& session : NetcfgSessionCalls)
        EXPECT_EQ(Calls(session.name), 2) << session.name;
}

} // namespace
