// c10's framework services for the server-data layer against the simulated print server loaded
// from a scenario file: connects with the server's users, readiness and time-outs, non-blocking
// calls on caller tickets, the monitor, the sessions of every interface, the event streams,
// scripted results, releases, the local-host question, directory-qualified names and the result
// table.
#include "C10Connection.h"
#include "ScopedEnvironment.h"
#include "TraceLog.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* Host = "127.0.0.1";

// A file that does not load is reported through EXPECT, as ASSERT cannot be used in a function
// that returns a value. The caller then goes on with an empty scenario, and its later failures
// follow from this first one.
printsim::Scenario LoadScenario(const char* name)
{
    printsim::ScenarioFileResult loaded =
        printsim::LoadScenarioFile(std::string(DECK_SCENARIO_DIR) + "/" + name);
    EXPECT_TRUE(loaded.scenario.has_value()) << loaded.message;
    return loaded.scenario.value_or(printsim::Scenario{});
}

// A connection through INIT_connectToNonStandardServer into a record of the test's own.
class UserConnection
{
public:
    // Never throws or asserts on a refused connect: the outcome stays in result, so a test can
    // expect a refusal as easily as a success.
    UserConnection(uint16_t port, const char* user, const char* password)
    {
        result = INIT_connectToNonStandardServer(Host, user, password, "trpc", port, -1, 5, &record,
                                                 nullptr);
    }
    ~UserConnection()
    {
        // Only a successful connect is undone. A test that disconnects the record itself sets
        // result to a nonzero value first, which keeps this from disconnecting a second time.
        if (result == 0)
            INIT_disconnectFromServer(&record, nullptr);
    }
    // A copy would disconnect the same connection twice, and the record holds a pointer to itself
    // that would still name the original.
    UserConnection(const UserConnection&) = delete;
    UserConnection& operator=(const UserConnection&) = delete;

    ConcordServerHandle record{};
    ConcordResult result = -1;
};

// Polls a ticket until its call has ended; the call's result and last progress.
struct Ended
{
    // Still Pending when the polling gave up, so a test that expects a final result fails instead
    // of reading a stale 0.
    int32_t result = Pending;
    float progress = 0.0f;
};

// Gives up after 10 seconds, so a call that never ends fails the test rather than hanging it. The
// ticket is left for the caller to destroy.
Ended PollUntilEnded(ConcordNBTicket& ticket)
{
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        // A nonzero return means the ticket itself could not be checked; polling further would not
        // help.
        if (NB_checkTicket(&ticket, &ended.progress, nullptr, &ended.result) != 0)
            return ended;
        if (ended.result != Pending)
            return ended;
        std::this_thread::yield();
    }
    return ended;
}

class C10ServerData : public testing::Test
{
protected:
    // The simulated server has to run before the connection can ask for its port, which the
    // declaration order of the two members ensures.
    C10ServerData() : sim(LoadScenario("one-device.xml")), connection(sim.Port()) {}

    // A fatal failure here keeps the test body from running, so the tests may use
    // connection.handle without checking it.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    printsim::PrintSim sim;
    C10Connection connection;
};

// ---- Connection ----------------------------------------------------------------------------

TEST_F(C10ServerData, ConnectsOnlyTheScenarioUsersWithTheirPasswords)
{
    struct Case
    {
        const char* user;
        const char* password;
        ConcordResult result;
    };
    // Passwords are compared with case, as "Secret" is refused. A known user without a password
    // and an unknown user get the same -2, so the result does not tell which part was wrong.
    const Case cases[] = {
        {"admin", "secret", 0},   {"operator", "op&1", 0},
        {"admin", "Secret", -2},  {"admin", nullptr, -2},
        {"nobody", "secret", -2}, {nullptr, nullptr, 0}, // no user: the server's guest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "<none>") + "/" +
                     (c.password ? c.password : "<none>"));
        UserConnection user(sim.Port(), c.user, c.password);
        EXPECT_EQ(user.result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(user.record.self, &user.record);
            EXPECT_GE(user.record.transport, 0);
        } else {
            // The record starts zeroed, and 0 would count as a valid transport in the check above,
            // so a refusal has to leave a negative value behind.
            EXPECT_LT(user.record.transport, 0) << "a refused user keeps no connection";
        }
    }
}

TEST_F(C10ServerData, LogInNeverReachesTheTrace)
{
    // Opened before the first login so that the whole exchange falls inside the log.
    TraceLog trace;
    // Covers an accepted and a refused login. The searches below look for both passwords and also
    // for the user name.
    for (const char* password : {"secret", "s3cr3t-wrong"}) {
        UserConnection user(sim.Port(), "admin", password);
        EXPECT_EQ(user.result, std::strcmp(password, "secret") == 0 ? 0 : -2);
    }
    EXPECT_EQ(trace.Text().find("secret"), std::string::npos);
    EXPECT_EQ(trace.Text().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(trace.Text().find("admin"), std::string::npos);
}

TEST_F(C10ServerData, DisconnectEndsTheRecordsConnection)
{
    UserConnection user(sim.Port(), "admin", "secret");
    ASSERT_EQ(user.result, 0);
    ASSERT_EQ(INIT_disconnectFromServer(&user.record, nullptr), 0);
    user.result = -1; // disconnected here
    ConcordSessionHandle session{};
    // The record still exists but its connection is gone: the open has to fail and leave the
    // session record without a server.
    EXPECT_NE(ATTR_openSession(&user.record, &session, nullptr), 0);
    EXPECT_EQ(session.server, nullptr);
}

TEST_F(C10ServerData, ReadinessFollowsTheServer)
{
    EXPECT_EQ(INIT_serverIsReady(connection.handle, nullptr), 0);
    // Makes the simulated server answer the readiness question with an error. The test asks only
    // for a nonzero result, not for this very code.
    sim.SetSwitch("are_all_services_ready", -7245);
    EXPECT_NE(INIT_serverIsReady(connection.handle, nullptr), 0);
}

// 0 is "no time-out"; every value reads back per handle.
TEST_F(C10ServerData, TimeOutsAreKeptPerHandle)
{
    UserConnection other(sim.Port(), "admin", "secret");
    ASSERT_EQ(other.result, 0);
    // Two handles get different values, so a time-out shared between connections would show as a
    // wrong number on one of them.
    ASSERT_EQ(INIT_setTimeout(connection.handle, 7, nullptr), 0);
    ASSERT_EQ(INIT_setTimeout(&other.record, 0, nullptr), 0);
    int32_t seconds = -1;
    ASSERT_EQ(INIT_getTimeout(connection.handle, &seconds, nullptr), 0);
    EXPECT_EQ(seconds, 7);
    ASSERT_EQ(INIT_getTimeout(&other.record, &seconds, nullptr), 0);
    EXPECT_EQ(seconds, 0);
    // The delay of 1.2 seconds is just longer than the time-out of 1 second set next. The same
    // delay then serves the call without a time-out, which has to succeed.
    sim.SetLatency("FONT_openSession", 1200);
    ASSERT_EQ(INIT_setTimeout(&other.record, 1, nullptr), 0);
    ConcordSessionHandle session{};
    EXPECT_EQ(FONT_openSession(&other.record, &session, nullptr), -102) << "1 s is a time-out";
    ASSERT_EQ(INIT_setTimeout(&other.record, 0, nullptr), 0);
    EXPECT_EQ(FONT_openSession(&other.record, &session, nullptr), 0)
        << "0 waits as long as it takes";
    EXPECT_EQ(FONT_closeSession(&session, nullptr), 0);
}

// ---- Tickets -------------------------------------------------------------------------------

TEST_F(C10ServerData, NonBlockingCallRunsOnTheCallersTicket)
{
    // The delay must stay longer than the 250 ms allowed below. A call that waited for the server
    // would take at least 300 ms and fail that check.
    sim.SetLatency("ATTR_openSession", 300);
    ConcordNBTicket ticket{};
    ConcordSessionHandle session{};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(ATTR_openSession(connection.handle, &session, &ticket), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 250ms) << "returns at once";
    EXPECT_EQ(ticket.serverHandle, connection.handle);
    int32_t result = 0;
    // The check itself succeeds with 0 while the call's own result is still Pending; the two
    // values answer different questions.
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, Pending);

    const Ended ended = PollUntilEnded(ticket);
    EXPECT_EQ(ended.result, 0);
    EXPECT_EQ(ended.progress, 100.0f);
    // Read only after the ticket reports the end. Until then the call may still write to the
    // session record, so both locals have to live that long.
    EXPECT_EQ(session.server, connection.handle);
    NB_destroy(&ticket);
    EXPECT_EQ(ATTR_closeSession(&session, nullptr), 0);
}

// User data for a ticket's end callback. The fields are atomic because the callback may run on
// another thread than the test.
struct EndLog
{
    static void Ended(void* userData, int32_t result)
    {
        auto* log = static_cast<EndLog*>(userData);
        // If the wait returned before the callback was through, this delay would leave calls at 0
        // when the test reads it.
        std::this_thread::sleep_for(50ms); // a slow callback is still waited for
        // Stored before the count goes up, so whoever sees a count of 1 also sees the result that
        // belongs to it.
        log->result = result;
        log->calls.fetch_add(1);
    }
    std::atomic<int32_t> result{0};
    std::atomic<int> calls{0};
};

TEST_F(C10ServerData, RegisteredCallbackHearsTheEndOnce)
{
    EndLog log;
    ConcordNBTicket ticket{};
    ConcordSessionHandle session{};
    // Leaves time to register the callback while the call is still running.
    sim.SetLatency("JOBM_openSession", 100);
    ASSERT_EQ(JOBM_openSession(connection.handle, &session, &ticket), 0);
    ASSERT_EQ(NB_registerCallback(&ticket, &log, EndLog::Ended), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(log.calls.load(), 1);
    EXPECT_EQ(log.result.load(), 0);
    NB_destroy(&ticket);
    EXPECT_EQ(JOBM_closeSession(&session, nullptr), 0);
}

TEST_F(C10ServerData, CancelBlockDestroyReturnsAfterTheCallEnded)
{
    EndLog log;
    // Together with the 50 ms pause before the cancel, this has the call under way but far from
    // its end when it is cancelled.
    sim.SetLatency("LP_openSession", 400);
    ConcordNBTicket ticket{};
    ConcordSessionHandle session{};
    ASSERT_EQ(LP_openSession(connection.handle, &session, &ticket), 0);
    ASSERT_EQ(NB_registerCallback(&ticket, &log, EndLog::Ended), 0);
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(NB_cancel_block_destroy(&ticket), 0);
    EXPECT_EQ(log.calls.load(), 1) << "the call and its callback have ended";
    // The callback hears the cancel as -103, the same result that a cancelled event stream ends
    // with.
    EXPECT_EQ(log.result.load(), -103);
    int32_t result = 0;
    EXPECT_NE(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0) << "destroyed";
}

// c10's monitor names the server that went away.
struct LostServer
{
    // Unlike the other end callbacks, this one receives the server's name as its first argument
    // and not the registered user data. The receiver therefore has to be found through g_self.
    static void Lost(void* text, int32_t)
    {
        auto* self = g_self.load();
        std::lock_guard<std::mutex> lock(self->mutex);
        self->names.emplace_back(static_cast<const char*>(text));
        self->changed.notify_all();
    }
    // Set by the test before it registers the callback and cleared after the ticket is destroyed.
    // Lost dereferences it without a null check, so the callback must not run outside that span.
    static std::atomic<LostServer*> g_self;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> names; // guarded by mutex
};
std::atomic<LostServer*> LostServer::g_self{nullptr};

TEST_F(C10ServerData, MonitorCallbackReceivesTheServersNameWhenTheServerGoes)
{
    ScopedEnvironment standardPort("CONCORD_PORT", std::to_string(sim.Port()));
    LostServer lost;
    LostServer::g_self = &lost;
    int serverTicket = 0; // what the application hands as user data; never read back
    ConcordNBTicket ticket{};
    ASSERT_EQ(INIT_monitorServer(connection.handle, 1, 2, &ticket), 0);
    ASSERT_EQ(NB_registerCallback(&ticket, &serverTicket, LostServer::Lost), 0);
    // Gives the monitor time to get going before the connections are dropped.
    std::this_thread::sleep_for(200ms);
    sim.Server().DropConnections();
    std::unique_lock<std::mutex> lock(lost.mutex);
    ASSERT_TRUE(lost.changed.wait_for(lock, 10s, [&] { return !lost.names.empty(); }));
    // Compares the whole vector: the callback has come exactly once so far, with the host name
    // that the connection was made with.
    EXPECT_EQ(lost.names, std::vector<std::string>{Host});
    // Released before the ticket is checked and destroyed, as Lost takes the same mutex and must
    // not be held up by this thread.
    lock.unlock();
    int32_t result = 0;
    NB_checkTicket(&ticket, nullptr, nullptr, &result);
    // The ticket ends with the lost connection's result rather than with 0.
    EXPECT_EQ(result, -9);
    NB_destroy(&ticket);
    // Cleared while lost still exists, so the pointer never outlives its object.
    LostServer::g_self = nullptr;
}

// ---- Sessions ------------------------------------------------------------------------------

TEST_F(C10ServerData, EveryInterfaceOpensAndClosesItsSessionRecord)
{
    using Open = std::function<ConcordResult(ConcordSessionHandle*)>;
    using Close = ConcordResult (*)(ConcordSessionHandle*, ConcordNBTicket*);
    ConcordServerHandle* handle = connection.handle;
    // Adapts the openers that take just a handle, a record and a ticket. LOCL and DL need further
    // arguments and get lambdas of their own, which is why Open is a std::function while Close can
    // stay a plain function pointer.
    auto plain = [handle](C10Connection::OpenSession open) {
        return [handle, open](ConcordSessionHandle* s) { return open(handle, s, nullptr); };
    };
    struct Case
    {
        const char* name;
        Open open;
        Close close;
    };
    const Case cases[] = {
        {"ATTR", plain(ATTR_openSession), ATTR_closeSession},
        {"JOBM", plain(JOBM_openSession), JOBM_closeSession},
        {"FT", plain(FT_openSession), FT_closeSession},
        {"ACCT", plain(ACCT_openSession), ACCT_closeSession},
        {"FONT", plain(FONT_openSession), FONT_closeSession},
        {"LP", plain(LP_openSession), LP_closeSession},
        {"AUTH", plain(AUTH_openSession), AUTH_closeSession},
        {"LOCL",
         [handle](ConcordSessionHandle* s) {
             return LOCL_openSession(handle, 0, "en", "ISO8859_1", s, nullptr);
         },
         LOCL_closeSession},
        {"DL",
         [handle](ConcordSessionHandle* s) {
             return DL_openSession(handle, "Printer_1", "job.pdf", nullptr, s, nullptr);
         },
         DL_closeSession},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcordSessionHandle session{};
        // A failure here ends the whole test, not just this case, since there would be no session
        // left to close.
        ASSERT_EQ(c.open(&session), 0);
        EXPECT_EQ(session.server, connection.handle) << "the second word while open";
        EXPECT_NE(session.sessionId, 0);
        EXPECT_EQ(c.close(&session, nullptr), 0);
        // The second close reaches a session that no longer exists, and -12 proves that the first
        // one took effect on the server and not only in the local record.
        EXPECT_EQ(c.close(&session, nullptr), -12) << "the server closed it";
    }
}

TEST_F(C10ServerData, RefusedSessionsKeepTheirRecordClosed)
{
    struct Case
    {
        const char* name;
        std::function<ConcordResult(ConcordSessionHandle*)> open;
        ConcordResult result;
    };
    ConcordServerHandle* handle = connection.handle;
    // Each case fails for a different reason and with its own code: -34 for the locale, -16 for
    // device 1 in a scenario of one device, and -1 for the missing file name.
    const Case cases[] = {
        {"locale the device lacks",
         [handle](ConcordSessionHandle* s) {
             return LOCL_openSession(handle, 0, "fr", "UTF-8", s, nullptr);
         },
         -34},
        {"device the server lacks",
         [handle](ConcordSessionHandle* s) {
             return LOCL_openSession(handle, 1, "en", "UTF-8", s, nullptr);
         },
         -16},
        {"download without a file",
         [handle](ConcordSessionHandle* s) {
             return DL_openSession(handle, "Printer_1", nullptr, nullptr, s, nullptr);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcordSessionHandle session{};
        EXPECT_EQ(c.open(&session), c.result);
        // A refused open must not leave the record looking open, because a set server is the mark
        // of an open session.
        EXPECT_EQ(session.server, nullptr);
    }
}

// ---- Scripted results ----------------------------------------------------------------------

TEST_F(C10ServerData, ScriptedResultsReachTheCaller)
{
    struct Case
    {
        const char* operation;
        int32_t status;
    };
    // Four different failures, so a layer that folded errors into one general code would be
    // noticed.
    const Case cases[] = {
        {"ACCT_openSession", -9},
        {"FONT_openSession", -100},
        {"LP_openSession", -102},
        {"AUTH_openSession", -2},
    };
    // Finds the function for a case by its operation name. A case added above without an entry
    // here makes at() throw instead of being passed over.
    const std::map<std::string, C10Connection::OpenSession> opens = {
        {"ACCT_openSession", ACCT_openSession},
        {"FONT_openSession", FONT_openSession},
        {"LP_openSession", LP_openSession},
        {"AUTH_openSession", AUTH_openSession},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        sim.SetSwitch(c.operation, c.status);
        ConcordSessionHandle session{};
        EXPECT_EQ(opens.at(c.operation)(connection.handle, &session, nullptr), c.status);
        // An empty value lifts the switch, so that each case leaves the server as it found it.
        sim.SetSwitch(c.operation, std::nullopt);
    }
    ConcordSessionHandle session{};
    // Handled apart from the table because this opener takes a device, a language and an encoding
    // as well.
    sim.SetSwitch("LOCL_openSession", -34);
    EXPECT_EQ(LOCL_openSession(connection.handle, 0, "en", "UTF-8", &session, nullptr), -34);
}

TEST_F(C10ServerData, PendingSwitchHoldsTheCallUntilReleased)
{
    // With Pending as its status the switch gives no answer at all: the call stays open until the
    // switch is lifted, however long that takes.
    sim.SetSwitch("FONT_openSession", Pending);
    ConcordNBTicket ticket{};
    ConcordSessionHandle session{};
    ASSERT_EQ(FONT_openSession(connection.handle, &session, &ticket), 0);
    // Long enough for an ordinary answer to have arrived, so a Pending result after it shows that
    // the call is really held.
    std::this_thread::sleep_for(200ms);
    int32_t result = 0;
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, Pending);
    sim.SetSwitch("FONT_openSession", std::nullopt);
    EXPECT_EQ(PollUntilEnded(ticket).result, 0);
    NB_destroy(&ticket);
    EXPECT_EQ(FONT_closeSession(&session, nullptr), 0);
}

// ---- Releases, local host, qualified names, result table -----------------------------------

TEST_F(C10ServerData, ReleasesAcceptNull)
{
    // A live handle goes with the null pointers, so only the missing data is under test. The last
    // three releases return nothing; for them it is enough that the calls come back.
    ConcordServerHandle* handle = connection.handle;
    EXPECT_EQ(SERVER_freeInfo(handle, nullptr, nullptr), 0);
    EXPECT_EQ(SERVER_freeRipInfo(handle, nullptr, nullptr), 0);
    EXPECT_EQ(DEV_freeInfo(handle, nullptr, nullptr), 0);
    EXPECT_EQ(ATTR_freeValue(handle, nullptr, nullptr), 0);
    EXPECT_EQ(JOBM_freeConcordJobEvent(handle, nullptr), 0);
    concord_free(nullptr);
    freeStringList(nullptr, 0);
    freeConcordAttributes(nullptr);
}

TEST(C10LocalHost, AnswersForLoopbackAndThisMachineOnly)
{
    // One byte less than the buffer is offered to gethostname, which need not terminate a name it
    // cuts off. The zeroed last byte then ends the string.
    char ownName[256] = {};
    ASSERT_EQ(gethostname(ownName, sizeof ownName - 1), 0);
    struct Case
    {
        const char* host;
        int32_t isLocal;
    };
    // The last two hosts are reserved for documentation and testing: the address belongs to no
    // real machine and the name never resolves. An unknown name is still a successful question
    // with the answer 0, not an error.
    const Case cases[] = {
        {"localhost", 1}, {"127.0.0.1", 1}, {"::1", 1},
        {ownName, 1},     {"192.0.2.1", 0}, {"no-such-host.invalid", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Starts at -1, which is neither answer, so a call that leaves the value alone is caught.
        int32_t isLocal = -1;
        EXPECT_EQ(DISCOV_isHostLocal(c.host, &isLocal, nullptr), 0);
        EXPECT_EQ(isLocal, c.isLocal) << "always written";
    }
    int32_t isLocal = -1;
    EXPECT_EQ(DISCOV_isHostLocal(nullptr, &isLocal, nullptr), -1);
    // Even the refused call writes its answer, so a caller that ignores the result reads "not
    // local" and not an old value.
    EXPECT_EQ(isLocal, 0);
    EXPECT_EQ(DISCOV_isHostLocal("localhost", nullptr, nullptr), -1);
}

TEST(C10LdapName, QualifiesTheUserWithItsDirectory)
{
    struct Case
    {
        const char* user;
        const char* directory;
        const char* qualified;
    };
    // The "@" depends on the directory alone: an empty or null one leaves the user as it is, while
    // an empty user still gets "@corp.example".
    const Case cases[] = {
        {"anna", "corp.example", "anna@corp.example"},
        {"anna", "", "anna"},
        {"anna", nullptr, "anna"},
        {"", "corp.example", "@corp.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qualified);
        char* name = nullptr;
        ASSERT_EQ(AUTH_setLdapNameEx(c.user, c.directory, &name), 0);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.qualified);
        concord_free(name); // LSan sees every block released
    }
    // A non-null start value makes it visible that the refused call sets the pointer to null. It
    // is never dereferenced or freed.
    char* name = reinterpret_cast<char*>(1);
    EXPECT_EQ(AUTH_setLdapNameEx(nullptr, "corp", &name), -1);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(AUTH_setLdapNameEx("anna", "corp", nullptr), -1);
}

// cbasic's own table, loaded beside c10 without taking its place.
TEST(C10ResultTable, DescriptionsEqualCbasicsForEveryCode)
{
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so the direct calls below
    // still reach c10's function, while dlsym on this handle finds the library's own.
    void* cbasic = dlopen(CBASIC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(cbasic, nullptr) << dlerror();
    using Describe = const char* (*)(ConcordResult);
    auto describe =
        reinterpret_cast<Describe>(dlsym(cbasic, "trpc_enum_ConcordResult_get_description"));
    ASSERT_NE(describe, nullptr);
    // If both names led to the same function, the loop would compare a table with itself and pass
    // without proving anything.
    ASSERT_NE(describe, &trpc_enum_ConcordResult_get_description) << "cbasic's, not c10's";
    int described = 0;
    // Walks all 1501 codes from 0 down to -1500, so a code known to one table only is found as
    // well as a text that differs.
    for (ConcordResult code = 0; code >= -1500; --code) {
        const char* ours = trpc_enum_ConcordResult_get_description(code);
        const char* theirs = describe(code);
        // Both must know the code or neither. ASSERT stops at the first mismatch, which also keeps
        // a null pointer out of the string comparison.
        ASSERT_EQ(ours == nullptr, theirs == nullptr) << code;
        if (ours == nullptr)
            continue;
        ++described;
        EXPECT_STREQ(ours, theirs) << code;
    }
    // Guards against two empty tables agreeing with each other. The loop meets each code once, so
    // the entry listed twice counts once: 197 less 1 is 196.
    EXPECT_EQ(described, 196) << "197 entries, -909 twice";
    EXPECT_EQ(trpc_enum_ConcordResult_get_description(-1500), nullptr);
    // Comes last because describe and the texts it returned belong to the library and are gone
    // once it is unloaded.
    dlclose(cbasic);
}

} // namespace
