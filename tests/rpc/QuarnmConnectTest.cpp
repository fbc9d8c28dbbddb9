// The manager interface's connects against the simulated print server on the test's standard
// port, on the runtime's fake clock: how many attempts the budget and the retries allow, the
// cancel, the password search and what a connect leaves in the handle; and the operations that
// go with the connection: the older download session, the switch the client refuses and the
// version pair.
#include "FakeClock.h"
#include "PortFamily.h"
#include "ScopedEnvironment.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "c10.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The connect calls take the host from here, and three of the four forms take no port at all, so
// the fixture's CONCORD_PORT setting is what leads them to the simulated server.
constexpr const char* Host = "127.0.0.1";

// Holds one user, admin with the password "secret". Tests that pass a null or unknown user expect
// exactly this pair in the handle afterwards.
printsim::Scenario AdminScenario()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    return scenario;
}

// Recognises a newly drawn password: exactly 31 characters, all from A to Z. The null and length
// tests come first because the range text to text + 31 may only be read once the string is known
// to be that long.
bool IsCapitals(const char* text)
{
    return text != nullptr && std::strlen(text) == 31 &&
           std::all_of(text, text + 31, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The four connects in one shape. QUARNM_connect connects a record of the test's; the others
// make a handle. QUARNM_connect3 is given a port nobody listens on, level 3 and automatic
// reconnection, none of which may reach c10.
enum class Form
{
    Record,
    Connect2,
    Connect3,
    Utf8,
};

// The switch has no default, so a compiler that checks enum switches can point out a Form added
// without a name. The empty string after it serves only values outside the enum.
const char* NameOf(Form form)
{
    switch (form) {
    case Form::Record:
        return "QUARNM_connect";
    case Form::Connect2:
        return "QUARNM_connect2";
    case Form::Connect3:
        return "QUARNM_connect3";
    case Form::Utf8:
        return "QUARNM_connectUTF8";
    }
    return "";
}

// Tests that loop over this array cover a new Form only once it is added here as well as to NameOf
// and ManagerConnect::Run.
constexpr Form AllForms[] = {Form::Record, Form::Connect2, Form::Connect3, Form::Utf8};

// One connect call and what it leaves, disconnected at the end of the test.
class ManagerConnect
{
public:
    // The port matters to Connect3 alone, as Run passes it on in no other form. The default of 1
    // is meant to differ from the standard port, so a connect that used it would not reach the
    // simulated server.
    explicit ManagerConnect(Form form, uint16_t unusedPort = 1) : m_form(form), m_unusedPort(unusedPort) {}
    ~ManagerConnect()
    {
        // A record that never connected is still zeroed: its transport is 0, which passes the
        // first test, but its self is null and fails the second. Both are needed to avoid
        // disconnecting a record that no connect filled in.
        if (m_form == Form::Record && m_record.transport >= 0 && m_record.self == &m_record)
            INIT_disconnectFromServer(&m_record, nullptr);
        // The pointer stays null when a connect fails or the form is Record, so only a handle that
        // was really made is disconnected.
        if (m_handle != nullptr)
            INIT_disconnect(m_handle, nullptr);
    }
    // A copy would hold the same m_handle and disconnect it a second time, and a copied record's
    // self would still point into the original object.
    ManagerConnect(const ManagerConnect&) = delete;
    ManagerConnect& operator=(const ManagerConnect&) = delete;

    // Makes the connect of the chosen form and returns that call's own result. The user is ignored
    // by Form::Record, whose call takes no credentials. With a ticket, the returned value is not
    // the outcome of the connect; that has to be read from the ticket.
    ConcordResult Run(const char* user, int32_t budget, int32_t retries,
                      ConcordNBTicket* ticket = nullptr)
    {
        switch (m_form) {
        case Form::Record:
            return QUARNM_connect(Host, budget, retries, &m_record, ticket);
        case Form::Connect2:
            return QUARNM_connect2(Host, user, "deck", "key", budget, retries, &m_handle, ticket);
        case Form::Connect3:
            // The port, the level 3 and the true for reconnection are deliberately values the
            // connect must not use, so a test can tell from the handle whether one of them got
            // through.
            return QUARNM_connect3(Host, user, "deck", "key", "trpc", m_unusedPort, 3, budget,
                                   retries, true, &m_handle, ticket);
        case Form::Utf8:
            return QUARNM_connectUTF8(Host, user, "deck", "key", budget, retries, &m_handle,
                                      ticket);
        }
        return -1;
    }

    // The connected record or handle; null when the form made none.
    ConcordServerHandle* Handle() { return m_form == Form::Record ? &m_record : m_handle; }
    // Is true for Form::Record whatever happened, since that form has no handle to make. This lets
    // a test assert it for every form after a failed connect.
    bool MadeNoHandle() const { return m_form == Form::Record || m_handle == nullptr; }

private:
    const Form m_form;
    const uint16_t m_unusedPort;
    // Zeroed at the start, so that self is null until a connect fills the record; the destructor
    // depends on that.
    ConcordServerHandle m_record{};
    ConcordServerHandle* m_handle = nullptr;
};

// Gives each test a fake clock and, after Start, a simulated server on the port that CONCORD_PORT
// names. The members are built in the order of their declaration: m_port first, because the
// setting is made from it, then the clock, and sim last and empty. They go in reverse, so the
// server ends before the clock and the port setting.
class QuarnmConnect : public testing::Test
{
protected:
    QuarnmConnect()
        : m_port(ChooseStandardPort({0, 1})), m_portSetting("CONCORD_PORT", std::to_string(m_port))
    {}

    // Replaces the server with a new one for the given scenario, so the call counts and switches
    // of an earlier case do not carry over. The returned reference is valid until the next Start
    // or sim.reset().
    printsim::PrintSim& Start(printsim::Scenario scenario = AdminScenario())
    {
        // Both servers use m_port, so the old one must have released it before the new one is
        // constructed.
        sim.reset();
        sim.emplace(std::move(scenario), m_port);
        return *sim;
    }

    // Reads the count from the running server, so Start must have been called first; with an empty
    // sim there is nothing to dereference. The same holds for NoConnectionLeft.
    int32_t Calls(const char* operation) { return sim->Server().CallCount(operation); }

    // The server closes a connection once it sees the client's end: wait for that.
    bool NoConnectionLeft()
    {
        // Waits in real time, at most 500 rounds of 10 ms or about 5 s. It sleeps through the
        // standard library and not through the runtime's clock, so these waits do not appear in
        // clock.Sleeps().
        for (int i = 0; i < 500 && sim->Server().ConnectionCount() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Asks again after the loop, so the answer is right both when the connections ended and
        // when the waiting ran out.
        return sim->Server().ConnectionCount() == 0;
    }

    const uint16_t m_port;

private:
    ScopedEnvironment m_portSetting;

protected:
    FakeClock clock;
    // Optional, because some tests need a port on which nothing listens; they leave it empty or
    // reset it.
    std::optional<printsim::PrintSim> sim;
};

TEST_F(QuarnmConnect, AttemptsEndWithTheBudgetOrTheRetries)
{
    struct Case
    {
        int32_t budget;
        int32_t retries;
        int32_t attempts;
    };
    // Retries of 0 or more bound the attempts: retries 2 gives the first try and two more, 3 in
    // all. With retries -1 the budget does, in seconds: budget 3 allows three sleeps of 1 s and so
    // 4 attempts, and 64 allows 65. The negative budget -5 gives the same 65 attempts as 64.
    const Case cases[] = {
        {1000, 0, 1}, {1000, 2, 3}, {3, -1, 4}, {64, -1, 65}, {-5, -1, 65},
    };
    for (Form form : {Form::Record, Form::Connect2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(NameOf(form)) + " budget " + std::to_string(c.budget) +
                         " retries " + std::to_string(c.retries));
            // The server is reachable but reports its services as not ready, so every attempt gets
            // as far as this call and can be counted on the server's side.
            Start().SetSwitch("are_all_services_ready", ServicesNotReady);
            // One clock runs through all cases of the test, so only the difference from this value
            // belongs to the current connect.
            const int sleepsBefore = clock.Sleeps();
            ManagerConnect connect(form);
            // The same situation ends with a different code by form: the record's connect reports
            // Timeout, the one that makes a handle ConnectionFailed.
            EXPECT_EQ(connect.Run(nullptr, c.budget, c.retries),
                      form == Form::Record ? Timeout : ConnectionFailed);
            EXPECT_EQ(Calls("are_all_services_ready"), c.attempts);
            EXPECT_EQ(clock.Sleeps() - sleepsBefore, c.attempts - 1) << "1 s between attempts";
            EXPECT_TRUE(connect.MadeNoHandle());
            EXPECT_TRUE(NoConnectionLeft());
        }
    }
    // Covers the sleeps of all ten connects at once, 2 x (0 + 2 + 3 + 64 + 64) = 266 of them.
    // ASSERT stops at the first wrong one instead of reporting hundreds.
    for (int32_t slept : clock.Slept())
        ASSERT_EQ(slept, 1000);
}

TEST_F(QuarnmConnect, BudgetZeroTriesUntilTheTicketIsCancelled)
{
    constexpr int CancelAtSleep = 100; // well past the 64 s of a default budget
    for (Form form : {Form::Record, Form::Connect3}) {
        SCOPED_TRACE(NameOf(form));
        const int sleepsBefore = clock.Sleeps();
        ConcordNBTicket ticket{};
        // The callback receives the running number of the sleep on this clock, not one that
        // restarts with each form. The first form is cancelled at number 100; the second starts
        // with sleepsBefore at 100 and is cancelled at number 200.
        clock.afterSleep = [&ticket, sleepsBefore](int number) {
            if (number - sleepsBefore == CancelAtSleep)
                nb_cancel(&ticket);
        };
        ManagerConnect connect(form);
        // No server was started, so each attempt fails. The 0 only says that the call was accepted
        // with its ticket; how the connect ended is read from the ticket on the next line.
        ASSERT_EQ(connect.Run(nullptr, 0, -1, &ticket), 0) << "nothing listens: it keeps trying";
        EXPECT_EQ(ResultOf(ticket), Canceled);
        EXPECT_EQ(clock.Sleeps() - sleepsBefore, CancelAtSleep);
        // The callback refers to this round's ticket, which ceases to exist at the end of the loop
        // body, so it must be taken off the clock first.
        clock.afterSleep = nullptr;
    }
}

TEST_F(QuarnmConnect, ATicketCancelledBeforeTheCallMakesNoConnect)
{
    Start();
    ConcordNBTicket cancelled{};
    int32_t major = 0;
    int32_t minor = 0;
    // Any call that finishes would do here; it only serves to put the ticket to use. After nb_wait
    // the ticket is complete, and cancelling it then still succeeds and leaves it marked, which is
    // the state the two connects are given.
    QUARNM_client_api_version(&major, &minor, &cancelled);
    ASSERT_EQ(nb_wait(&cancelled), 0);
    ASSERT_EQ(nb_cancel(&cancelled), 0);

    ConcordServerHandle record{};
    // Calls the blocking function beneath QUARNM_connect directly, and below it the common
    // quarnm_connect. Both therefore return Canceled themselves instead of leaving the result in
    // the ticket.
    EXPECT_EQ(trpc_blocking_QUARNM_connect(Host, 64, -1, &record, &cancelled), Canceled);
    ConcordServerHandle* handle = nullptr;
    EXPECT_EQ(quarnm_connect(Host, nullptr, nullptr, nullptr, "trpc", -1, -1, 64, -1, false,
                             false, &handle, &cancelled),
              Canceled);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(record.self, nullptr);
    // The server is running, so a connect would have been possible; the zero count and the absence
    // of sleeps show that the ticket is looked at before the first attempt.
    EXPECT_EQ(Calls("trpc_get_fingerprints"), 0) << "no connection was made";
    EXPECT_EQ(clock.Sleeps(), 0);
    NB_destroy(&cancelled);
}

TEST_F(QuarnmConnect, ASuccessfulConnectLeavesTheCredentialsNoTimeOutAndAsksForThePipe)
{
    Start();
    // Starts before the first connect and is read after the last one was disconnected, so the
    // search for the password covers both ends of every connection.
    TraceLog trace;
    for (Form form : AllForms) {
        SCOPED_TRACE(NameOf(form));
        ManagerConnect connect(form);
        ASSERT_EQ(connect.Run(nullptr, 10, 0), 0);
        ConcordServerHandle* handle = connect.Handle();
        ASSERT_NE(handle, nullptr);
        EXPECT_STREQ(handle->lastCall, "INIT_usePipe") << "its last step";
        EXPECT_STREQ(handle->user, "admin");
        EXPECT_STREQ(handle->password, "secret");
        // Begins at -1 so that the 0 checked below must have been written by INIT_getTimeout.
        int32_t timeout = -1;
        EXPECT_EQ(INIT_getTimeout(handle, &timeout, nullptr), 0);
        EXPECT_EQ(timeout, 0);
    }
    EXPECT_EQ(trace.Text().find("secret"), std::string::npos) << "passwords are never traced";
}

TEST_F(QuarnmConnect, FailuresEndEachConnectWithItsOwnCode)
{
    struct Case
    {
        const char* situation;
        bool isReachable;
        int32_t connectResult; // QUARNM_connect's
        int32_t otherResult;   // the three others'
    };
    const Case cases[] = {
        {"a server nobody reaches", false, Timeout, ConnectionFailed},
        {"every lookup not available", true, Timeout, NotAvailable},
    };
    for (const Case& c : cases) {
        // Removes the server of the previous case; without a Start after it, nothing listens on
        // the port.
        sim.reset();
        if (c.isReachable) {
            Start();
            // With all three lookups switched off, the connect reaches the server but has no way
            // to a password, neither an existing one nor a new one.
            for (const char* lookup : {"AUTH_getPassword", "QUARNM_getBDP", "QUARNM_createBDP"})
                sim->SetSwitch(lookup, NotAvailable);
        }
        for (Form form : AllForms) {
            SCOPED_TRACE(std::string(c.situation) + ": " + NameOf(form));
            ManagerConnect connect(form);
            EXPECT_EQ(connect.Run("admin", 1000, 1),
                      form == Form::Record ? c.connectResult : c.otherResult);
            EXPECT_TRUE(connect.MadeNoHandle());
            // Without a server there are no connections to count, and NoConnectionLeft would read
            // an empty sim.
            if (sim) {
                EXPECT_TRUE(NoConnectionLeft());
            }
        }
    }
}

TEST_F(QuarnmConnect, ANullHandleIsRefusedBeforeAnyConnect)
{
    Start();
    // A server is running and would accept the connect, so the -1 can only come from the missing
    // output.
    EXPECT_EQ(QUARNM_connect(Host, 10, 0, nullptr, nullptr), -1);
    EXPECT_EQ(QUARNM_connect2(Host, nullptr, nullptr, nullptr, 10, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Calls("trpc_get_fingerprints"), 0) << "no connection was made";
}

TEST_F(QuarnmConnect, AMissingOrUnknownUserGoesOnAsAdmin)
{
    struct Case
    {
        const char* user;
        std::vector<const char*> unavailable; // lookups switched to -100
        const char* endsAs;
        const char* password; // null: 31 new capitals
    };
    // The rows show the order of the password search. AUTH_getPassword answers first with
    // "secret"; without it the manager's stored password is taken; without QUARNM_getBDP too, new
    // letters are drawn. An unknown user is replaced by admin, whereas the known operator keeps
    // its own name and password.
    const Case cases[] = {
        {nullptr, {}, "admin", "secret"},
        {"nobody", {}, "admin", "secret"},
        {"nobody", {"AUTH_getPassword"}, "admin", "stored"},
        {"nobody", {"AUTH_getPassword", "QUARNM_getBDP"}, "admin", nullptr},
        {"operator", {}, "operator", "op-pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user != nullptr ? c.user : "null user");
        printsim::Scenario scenario = AdminScenario();
        scenario.AddUser("operator", "op-pass");
        // Admin has two different passwords, "secret" as a user and "stored" with the manager, so
        // the one found in the handle tells which lookup supplied it.
        scenario.manager.storedPasswords["admin"] = "stored";
        Start(scenario);
        for (const char* lookup : c.unavailable)
            sim->SetSwitch(lookup, NotAvailable);
        ManagerConnect connect(Form::Connect2);
        ASSERT_EQ(connect.Run(c.user, 10, 0), 0);
        EXPECT_STREQ(connect.Handle()->user, c.endsAs);
        if (c.password != nullptr)
            EXPECT_STREQ(connect.Handle()->password, c.password);
        else
            EXPECT_TRUE(IsCapitals(connect.Handle()->password));
    }
}

TEST_F(QuarnmConnect, ANewPasswordIsDrawnWhenTheServerHasNone)
{
    // An empty scenario has neither an admin user nor a stored password, so the connect has to
    // draw one.
    Start(printsim::Scenario{});
    TraceLog trace;
    // Notes the first value of a fixed seed and then seeds again. If the connects drew from rand
    // or called srand themselves, the last check of the test would no longer see that same value.
    std::srand(1234);
    const int expectedRand = std::rand();
    std::srand(1234);
    std::vector<std::string> drawn;
    for (int i = 0; i < 2; ++i) {
        ManagerConnect connect(Form::Record);
        ASSERT_EQ(connect.Run(nullptr, 10, 0), 0);
        const char* password = connect.Handle()->password;
        EXPECT_TRUE(IsCapitals(password)) << (password != nullptr ? password : "null");
        // Returns a copy of the string, so it can be compared after With has ended.
        const std::string stored = sim->State().With(
            [](printsim::ServerData& data) { return data.scenario.manager.storedPasswords["admin"]; });
        EXPECT_EQ(stored, password) << "the server holds the letters the handle carries";
        drawn.emplace_back(password != nullptr ? password : "");
        // Without clearing, the second connect would find the first password on the server and
        // draw nothing.
        sim->State().With(
            [](printsim::ServerData& data) { data.scenario.manager.storedPasswords.clear(); });
    }
    // The fake clock did not advance between the two connects, so a password derived from the
    // second alone would have come out the same twice.
    EXPECT_EQ(clock.Sleeps(), 0) << "both connects ran within one second";
    EXPECT_NE(drawn[0], drawn[1]);
    for (const std::string& password : drawn)
        EXPECT_EQ(trace.Text().find(password), std::string::npos) << "passwords are never traced";
    EXPECT_EQ(std::rand(), expectedRand) << "the process's rand sequence is left alone";
}

TEST_F(QuarnmConnect, Connect3HandsC10TheStandardPortAndTheServersLevel)
{
    Start();
    // The port after the standard one; Run adds level 3 and asks for reconnection. Success here
    // already shows that the connect went to m_port.
    ManagerConnect connect(Form::Connect3, static_cast<uint16_t>(m_port + 1));
    ASSERT_EQ(connect.Run(nullptr, 10, 0), 0) << "port + 1 and level 3 were not used";
    ConcordServerHandle* handle = connect.Handle();
    EXPECT_EQ(handle->protocolLevel, 16) << "the level the server chose";
    const cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->reconnectTicket, nullptr) << "no automatic reconnection";
}

TEST_F(QuarnmConnect, EnableKrdHacksAnswersNotAvailableWithoutACall)
{
    Start();
    ManagerConnect connect(Form::Record);
    ASSERT_EQ(connect.Run(nullptr, 10, 0), 0);
    ConcordServerHandle* handle = connect.Handle();
    EXPECT_EQ(QUARNM_enableKRDHacks(handle, nullptr), NotAvailable);
    EXPECT_STREQ(handle->lastCall, "QUARNM_enableKRDHacks");
    EXPECT_EQ(Calls("QUARNM_enableKRDHacks"), 0);
    // The copy's self still points to the original record, so it is not accepted as a handle. That
    // check comes before the NotAvailable answer.
    ConcordServerHandle stale = *handle;
    EXPECT_EQ(QUARNM_enableKRDHacks(&stale, nullptr), -12);
}

TEST_F(QuarnmConnect, TheOlderDownloadSessionOpensWithTheAdminCredentials)
{
    Start();
    ManagerConnect connect(Form::Record);
    ASSERT_EQ(connect.Run(nullptr, 10, 0), 0);
    ConcordServerHandle* handle = connect.Handle();

    // The -7 is a marker: it still stands after the refused call, which shows that a failure
    // leaves the output as it was.
    ConcordSessionHandle refused{-7, nullptr};
    EXPECT_EQ(QUARNM_OLD_DL_openSession(handle, "Printer", "job.ps", "admin", "wrong", &refused,
                                        nullptr),
              -2);
    EXPECT_EQ(refused.sessionId, -7);

    ConcordSessionHandle session{-7, nullptr};
    // Uses the name and password that the connect stored in the handle, which is how a caller of
    // this older form gets credentials the server accepts.
    ASSERT_EQ(QUARNM_OLD_DL_openSession(handle, "Printer", "job.ps", handle->user,
                                        handle->password, &session, nullptr),
              0);
    // The refused attempt counts as well: its wrong password was judged by the server, not by the
    // client.
    EXPECT_EQ(Calls("DL_openSession"), 2) << "both went out under the service's name";
    EXPECT_EQ(session.server, handle);
    EXPECT_GT(session.sessionId, 0);
    EXPECT_EQ(DL_closeSession(&session, nullptr), 0) << "a session of the download service";

    ConcordSessionHandle newer{};
    EXPECT_EQ(DL_openSession(handle, "Printer", "job.ps", nullptr, &newer, nullptr), 0)
        << "the newer form of the same name still reaches its own service";
    EXPECT_EQ(DL_closeSession(&newer, nullptr), 0);
}

TEST_F(QuarnmConnect, TheVersionPair)
{
    int32_t major = -7;
    int32_t minor = -7;
    // Needs neither a handle nor a server, so it can run before Start.
    QUARNM_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 28);

    Start();
    ManagerConnect connect(Form::Record);
    ASSERT_EQ(connect.Run(nullptr, 10, 0), 0);
    ConcordServerHandle stale = *connect.Handle();
    major = minor = -7;
    // The operation returns no result, so the refusal of the copied handle shows only in the
    // untouched outputs and in the server's count of zero.
    QUARNM_query_api_version(&stale, &major, &minor, nullptr);
    EXPECT_EQ(major, -7);
    EXPECT_EQ(minor, -7);
    EXPECT_EQ(Calls("QUARNM_query_api_version"), 0);

    QUARNM_query_api_version(connect.Handle(), &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 28);
}

} // namespace
