// What the small client interfaces share: their version operations, the version query's
// departures from the pattern, requests that carry no item, and the QUOTE query's wire name.
#include "ServedHandle.h"
#include "TraceLog.h"
#include "cbalance.h"
#include "cbasic.h"
#include "cpostly.h"
#include "cquarn.h"

#include <atomic>
#include <string>

namespace {

// Lasts for the whole process and is not reset between tests, so a test has to compare it with a
// value read beforehand.
std::atomic<int> g_inProcessQueries{0};

} // namespace

// Found by its symbol name over the process: the test executable exports it.
extern "C" __attribute__((visibility("default"))) void
trpc_actual_QUOTE_query_api_version(int32_t* major, int32_t* minor)
{
    // The answer of 50 and 10 differs from the 5 and 1 of the QUOTE client, so a caller can tell
    // that its numbers came from this function.
    ++g_inProcessQueries;
    *major = 50;
    *minor = 10;
}

namespace {

using VersionFunction = void (*)(int32_t*, int32_t*, ConcordNBTicket*);
using QueryFunction = void (*)(ConcordServerHandle*, int32_t*, int32_t*, ConcordNBTicket*);

// One client interface as the tests see it. The major and minor are expected twice: as what the
// client version stores, and as the version that the query sends along with its call.
struct Interface
{
    const char* name;
    VersionFunction clientVersion;
    QueryFunction query;
    const char* wireName; // of the query
    int32_t major;
    int32_t minor;
};

// QUOTE is the one row whose wire name differs from the name of its query function. The pairs must
// follow the client libraries, since they are compared exactly.
const Interface Interfaces[] = {
    {"QUOTE", QUOTE_client_api_version, QUOTE_query_api_version, "QUOTE_SERVICE_query_api_version",
     5, 1},
    {"PMAP", PMAP_client_api_version, PMAP_query_api_version, "PMAP_query_api_version", 2, 1},
    {"PERF", PERF_client_api_version, PERF_query_api_version, "PERF_query_api_version", 1, 1},
    {"RELAYJM", RELAYJM_client_api_version, RELAYJM_query_api_version, "RELAYJM_query_api_version",
     1, 0},
    {"POSTLY", POSTLY_client_api_version, POSTLY_query_api_version, "POSTLY_query_api_version", 1,
     4},
    {"BALANCE", BALANCE_client_api_version, BALANCE_query_api_version, "BALANCE_query_api_version",
     1, 0},
    {"NETCFG", NETCFG_client_api_version, NETCFG_query_api_version, "NETCFG_query_api_version", 7,
     0},
};

TEST(ClientVersions, StoreTheInterfacesPairWithoutAServer)
{
    for (const Interface& interface : Interfaces) {
        SCOPED_TRACE(interface.name);
        int32_t major = -1;
        int32_t minor = -1;
        interface.clientVersion(&major, &minor, nullptr);
        EXPECT_EQ(major, interface.major);
        EXPECT_EQ(minor, interface.minor);

        // The second pass takes the ticket route. The numbers are wiped first because the same
        // pair is expected again.
        major = minor = -1;
        ConcordNBTicket ticket{};
        interface.clientVersion(&major, &minor, &ticket);
        ASSERT_EQ(NB_block(&ticket), 0);
        // No server takes part, so the ticket names none, yet it still has to be waited for and
        // destroyed like any other.
        EXPECT_EQ(ticket.serverHandle, nullptr);
        EXPECT_EQ(NB_destroy(&ticket), 0);
        EXPECT_EQ(major, interface.major);
        EXPECT_EQ(minor, interface.minor);
    }
}

using VersionQuery = ServedHandle;

TEST_F(VersionQuery, ReadsTheMinorFirstAndSendsTheInterfacesPair)
{
    for (const Interface& interface : Interfaces) {
        SCOPED_TRACE(interface.name);
        std::atomic<int32_t> sentMajor{0};
        std::atomic<int32_t> sentMinor{0};
        // The handler refers to variables of this pass of the loop, so the interface must not be
        // queried again once the pass is over.
        server.Handle(interface.wireName, [&](loopback::ServerCall& call) {
            sentMajor = call.major;
            sentMinor = call.minor;
            // The first item in the reply is the minor and the second the major, hence minor 7 and
            // major 3 below. No interface has the version 3.7, so the client's own pair cannot
            // pass for the server's answer.
            const int32_t first = 7;
            const int32_t second = 3;
            call.Reply("%0n%0n", &first, &second);
            return 0;
        });
        int32_t major = -1;
        int32_t minor = -1;
        interface.query(&handle, &major, &minor, nullptr);
        EXPECT_EQ(minor, 7);
        EXPECT_EQ(major, 3);
        EXPECT_EQ(sentMajor, interface.major);
        EXPECT_EQ(sentMinor, interface.minor);
        EXPECT_STREQ(handle.lastCall, interface.wireName);
    }
}

TEST_F(VersionQuery, LeavesTheValuesAfterAFailedOrRefusedCall)
{
    struct Refusal
    {
        const char* what;
        void (*spoil)(ConcordServerHandle& handle);
        int32_t callsSent;
        // Checked only when true. When false the test makes no demand on lastCall, as with the
        // failed bridge, where nothing is sent either.
        bool keepsLastCall;
    };
    const Refusal refusals[] = {
        {"the server fails the call", [](ConcordServerHandle&) {}, 1, false},
        {"a stale handle", [](ConcordServerHandle& h) { h.self = nullptr; }, 0, true},
        {"a closed connection",
         [](ConcordServerHandle& h) { h.transport = CONCORD_CORE_TRANSPORT_CLOSED; }, 0, true},
        {"a failed bridge", [](ConcordServerHandle& h) { h.bridge = -1; }, 0, false},
    };
    // A copy of the handle in working order, assigned back after each refusal. A self pointer in
    // it stays right because it returns to the same object it was copied from.
    const ConcordServerHandle intact = handle;
    for (const Interface& interface : Interfaces) {
        server.Handle(interface.wireName, [](loopback::ServerCall&) { return -15; });
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(std::string(interface.name) + ": " + refusal.what);
            // Calls add up over the refusals of an interface, so each one is judged by the
            // difference: 1 for the call that the server fails, then 0 for the three that stop at
            // the client.
            const int32_t before = server.CallCount(interface.wireName);
            handle.lastCall = "before";
            refusal.spoil(handle);
            // The two starting values differ, so a swap is noticed as well as an overwrite.
            int32_t major = -1;
            int32_t minor = -2;
            interface.query(&handle, &major, &minor, nullptr);
            // Must be read before the handle is restored, because the assignment puts the old
            // lastCall back.
            const char* lastCall = handle.lastCall;
            handle = intact;
            EXPECT_EQ(major, -1);
            EXPECT_EQ(minor, -2);
            EXPECT_EQ(server.CallCount(interface.wireName) - before, refusal.callsSent);
            if (refusal.keepsLastCall) {
                EXPECT_STREQ(lastCall, "before");
            }
        }
        int32_t major = -1;
        int32_t minor = -2;
        // A null handle is tried apart from the table, since spoil needs a handle to change.
        interface.query(nullptr, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -2);
    }
}

TEST_F(VersionQuery, TracesAnUninitialisedCopyFlagOnceAndGoesOn)
{
    server.Handle("QUOTE_SERVICE_query_api_version", [](loopback::ServerCall& call) {
        const int32_t minor = 1;
        const int32_t major = 5;
        call.Reply("%0n%0n", &minor, &major);
        return 0;
    });
    TraceLog trace;
    // The flag is otherwise 0 here; with 2 the query complains in the trace but still completes
    // and returns 5 and 1. Comparing the whole trace text proves that the message appears once and
    // names the function, not the wire name.
    connection.extension->copyInputs = 2;
    int32_t major = 0;
    int32_t minor = 0;
    QUOTE_query_api_version(&handle, &major, &minor, nullptr);
    connection.extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(),
              "ERROR: uninitialized field in cshx, when calling QUOTE_query_api_version\n");
    EXPECT_EQ(major, 5);
    EXPECT_EQ(minor, 1);
}

TEST_F(VersionQuery, QuoteTravelsUnderItsServiceNameAndIsFoundUnderItsOwn)
{
    int32_t major = 0;
    int32_t minor = 0;
    server.Handle("QUOTE_SERVICE_query_api_version", [](loopback::ServerCall& call) {
        // Null items are enough, as this part checks only the name under which the call travelled.
        call.Reply("%0n%0n", nullptr, nullptr);
        return 0;
    });
    QUOTE_query_api_version(&handle, &major, &minor, nullptr);
    EXPECT_EQ(server.CallCount("QUOTE_SERVICE_query_api_version"), 1);
    EXPECT_EQ(server.CallCount("QUOTE_query_api_version"), 0);
    EXPECT_STREQ(handle.lastCall, "QUOTE_SERVICE_query_api_version");

    // With lpc set, the query is served inside the process by trpc_actual_QUOTE_query_api_version,
    // found under the function's own name. The server's count therefore stays at 1 while the
    // in-process counter rises by one.
    handle.lpc = 1;
    const int before = g_inProcessQueries;
    QUOTE_query_api_version(&handle, &major, &minor, nullptr);
    handle.lpc = 0;
    EXPECT_EQ(g_inProcessQueries, before + 1);
    EXPECT_EQ(major, 50);
    EXPECT_EQ(minor, 10);
    EXPECT_EQ(server.CallCount("QUOTE_SERVICE_query_api_version"), 1);
}

using EmptyRequest = ServedHandle;

TEST_F(EmptyRequest, CarriesNoItemAndReturnsTheServersResult)
{
    struct Case
    {
        const char* operation;
        ConcordResult (*call)(ConcordServerHandle* handle);
    };
    // Lambdas without captures convert to plain function pointers, which lets operations share one
    // signature with the ticket fixed to null.
    const Case cases[] = {
        {"relayDeleteAllThumbnails",
         [](ConcordServerHandle* h) { return relayDeleteAllThumbnails(h, nullptr); }},
        {"PERF_nop", [](ConcordServerHandle* h) { return PERF_nop(h, nullptr); }},
        {"POSTLY_adminRestartPostlyTerminal",
         [](ConcordServerHandle* h) { return POSTLY_adminRestartPostlyTerminal(h, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Starts as true, so the check for false passes only if the handler really ran.
        std::atomic<bool> hadRequest{true};
        server.Handle(c.operation, [&hadRequest](loopback::ServerCall& call) {
            hadRequest = call.HasRequest();
            // The result travels in the reply while the handler returns 0 for a call that went
            // through. Getting -302 back shows that the client hands on the server's result
            // unchanged.
            call.Reply("%n", -302);
            return 0;
        });
        EXPECT_EQ(c.call(&handle), -302);
        EXPECT_FALSE(hadRequest);
    }
}

} // namespace
