// Connects and disconnects of cbasic against loopback servers on ports each test chooses:
// transports and SSL, modes, users, protocol levels, control operations, status events,
// attempts, auto-reconnect and the disconnect's rules. This executable offers no bridge and no
// in-process test function.
#include "FakeClock.h"
#include "Gate.h"
#include "PortFamily.h"
#include "ScopedEnvironment.h"
#include "SilentListener.h"
#include "TestCertificate.h"
#include "cbasic.h"
#include "loopback/LoopbackServer.h"
#include "support/ResultCodes.h"

#include <concord/SharedFields.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* Host = "127.0.0.1";
constexpr int32_t TimeoutSeconds = 5;

// A connect's arguments beyond the host; the defaults are a plain one-try connect.
struct ConnectArguments
{
    // Null means no user was given and the record stores "guest"; an empty string is also accepted
    // but stored as it is.
    const char* user = nullptr;
    const char* password = nullptr;
    const char* applicationName = nullptr;
    const char* applicationKey = nullptr;
    const char* mode = "trpc";
    // -1 means no port given: the connect takes the standard port from CONCORD_PORT, or the port
    // 10000 above it when the mode asks for SSL.
    int32_t port = -1;
    // -1 leaves the level to the transport, which agrees on 16 with a loopback server of the
    // default level.
    int32_t level = -1;
    // 0 tries without limit until the ticket is cancelled; -1 makes two tries, as
    // AttemptsBackOffBetweenTries shows by its single sleep.
    int32_t tryCount = 1;
    // When set, the connect goes on running after it has connected, so it needs a ticket or a
    // thread of its own, and a cancel or disconnect to end it.
    bool autoReconnect = false;
    bool utf8 = false;
};

// Without a ticket the return value is the connect's result. With one, 0 only says that the
// connect was started: its outcome is read from the ticket, and the handle is written later from
// another thread, so both must outlive the connect.
ConcordResult Connect(const ConnectArguments& a, ConcordServerHandle** handle,
                      ConcordNBTicket* ticket = nullptr)
{
    // The two entry points share one signature, so a single call below serves both.
    auto connect = a.utf8 ? INIT_connectUTF8 : INIT_connect;
    return connect(Host, a.user, a.password, a.applicationName, a.applicationKey, a.mode, a.port,
                   a.level, TimeoutSeconds, a.tryCount, a.autoReconnect, handle, ticket);
}

// A text a server handler received, read by the test.
class ReceivedText
{
public:
    void Set(std::string text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = std::move(text);
    }
    // Returns a copy made under the lock, so the test can go on reading it while a handler stores
    // a new text.
    std::string Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text; // guarded by m_mutex
};

// Servers on a family of ports around a chosen standard port, which connects use.
class Connects : public testing::Test
{
protected:
    // The offsets are the ports tests may use beside the standard port: 0 is the standard port
    // itself, 10000 the TLS port, and 79 the plain port that a given port of 10079 falls back to.
    // A test that needs another offset must add it here, or the port is not leased.
    Connects()
        : m_family({0, 1, 79, 10000, 10079, 20000}), m_standardPort(m_family.Port()),
          m_portSetting("CONCORD_PORT", std::to_string(m_standardPort))
    {
        // A constructor cannot use ASSERT, which returns from the function, so a missing family is
        // recorded and the test body still runs.
        EXPECT_NE(m_standardPort, 0) << "no family of free ports";
    }

    uint16_t Port(int offset) const { return static_cast<uint16_t>(m_standardPort + offset); }

    // The reference stays valid until the fixture ends, even after further calls: the vector holds
    // pointers, so its growth moves those and not the servers. A null tls gives a plain server.
    loopback::LoopbackServer& Serve(int offset, int16_t maxLevel = 16,
                                    const loopback::TlsFiles* tls = nullptr)
    {
        m_servers.push_back(std::make_unique<loopback::LoopbackServer>(Port(offset), maxLevel, tls));
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
        EXPECT_TRUE(m_servers.back()->IsListening()) << "port " << Port(offset);
        return *m_servers.back();
    }

private:
    // Declared first: ends after every server on it.
    StandardPortLease m_family;

protected:
    // Must stay between the lease and the environment setting: members are initialized in the
    // order of declaration, and this one reads the lease and is read by the setting.
    const uint16_t m_standardPort;

private:
    ScopedEnvironment m_portSetting;
    // Declared last and so destroyed first, while the environment setting and the port lease still
    // stand.
    std::vector<std::unique_ptr<loopback::LoopbackServer>> m_servers;
};

// A test program repeated without end (--gtest_repeat) takes a family per test: each goes back
// when its test ends, so the ports never run out.
TEST(PortFamilies, AFamilyGoesBackWhenItsTestEnds)
{
    const std::initializer_list<int> offsets{0, 1, 79, 10000, 10079, 20000};
    std::set<uint16_t> families;
    for (int test = 0; test < 1000; ++test) {
        const StandardPortLease lease(offsets);
        ASSERT_NE(lease.Port(), 0) << "no family left for test " << test;
        // Taken while the first lease is still held, so the two must differ; both end with this
        // round of the loop.
        const StandardPortLease beside(offsets);
        ASSERT_NE(beside.Port(), 0);
        EXPECT_NE(beside.Port(), lease.Port()) << "a family is one test's at a time";
        families.insert({lease.Port(), beside.Port()});
    }
    // Two leases are held at a time, so reuse keeps the set small. If families were not given
    // back, 1000 rounds would need 2000 different ones.
    EXPECT_LT(families.size(), 10u) << "the families of the tests before are taken again";
}

TEST_F(Connects, FillsTheRecordAndItsExtension)
{
    loopback::LoopbackServer& server = Serve(0);
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(Connect({}, &handle), 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->self, handle);
    // A negative transport would mark a record without a connection.
    EXPECT_GE(handle->transport, 0);
    EXPECT_EQ(handle->protocolLevel, 16);
    EXPECT_EQ(handle->encryptedMarshal, 0) << "above level 11";
    EXPECT_STREQ(handle->user, "guest");
    EXPECT_STREQ(handle->password, "");
    EXPECT_STREQ(handle->host, Host);
    const cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    EXPECT_STREQ(extension->mode, "trpc");
    EXPECT_EQ(extension->state, 0);
    // The idle time-out a record starts with when nothing has set one.
    EXPECT_EQ(extension->idleTimeout, 8);
    EXPECT_EQ(extension->levelOver13, 1);
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(INIT_handleIsValid(handle, nullptr), 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(Connects, ADisconnectedRecordAnswersInvalidHandle)
{
    Serve(0);
    // Here the record belongs to the caller: connect and disconnect fill and clear it in place,
    // which is why it can still be examined after the disconnect.
    ConcordServerHandle record{};
    ASSERT_EQ(INIT_connectToServer(Host, nullptr, nullptr, &record, nullptr), 0);
    ASSERT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);
    ConcordServerHandle zeroed{};
    zeroed.transport = CONCORD_CORE_TRANSPORT_CLOSED;
    // Compares whole records, so a pointer or flag left behind in any field fails the test. Apart
    // from the transport, which takes the closed value, everything must be zero.
    EXPECT_EQ(std::memcmp(&record, &zeroed, sizeof record), 0);
    // A second disconnect finds no valid record and answers as a null one does, instead of
    // releasing anything twice.
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), -12);
    int32_t seconds = 0;
    EXPECT_EQ(INIT_getTimeout(&record, &seconds, nullptr), -12);
    EXPECT_EQ(INIT_disconnectFromServer(nullptr, nullptr), -12);
}

TEST_F(Connects, AFailedConnectLeavesNoRecord)
{
    ConcordServerHandle* handle = nullptr;
    EXPECT_EQ(Connect({}, &handle), -9) << "nobody listens";
    EXPECT_EQ(handle, nullptr);
    // A host of 256 characters is refused with -1, while a missing host gives -7; both differ from
    // the -9 of a host that does not answer.
    const std::string longHost(256, 'h');
    EXPECT_EQ(INIT_connect(longHost.c_str(), nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1,
                           1, 1, false, &handle, nullptr),
              -1);
    EXPECT_EQ(INIT_connect(nullptr, nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1, 1, 1,
                           false, &handle, nullptr),
              -7);
    EXPECT_EQ(handle, nullptr);
    // The host is good again, so -100 does not come from the host checks above, and it is not the
    // -9 of a failed attempt either.
    EXPECT_EQ(INIT_connect_auto(Host, nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1, 1, 1,
                                true, true, &handle, nullptr),
              -100);

    // The caller's record stays valid but not connected: its disconnect answers -1.
    ConcordServerHandle record{};
    EXPECT_EQ(INIT_connectToServer(Host, nullptr, nullptr, &record, nullptr), -9);
    // The self pointer is set although the connect failed, which is why the disconnect below
    // answers -1 (not connected) and not -12 (no valid record).
    EXPECT_EQ(record.self, &record);
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), -1);
}

TEST_F(Connects, SslSuffixesChooseTheTransportAndItsPort)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.IsReady());
    const loopback::TlsFiles files{certificate.CertificateFile(), certificate.KeyFile()};
    // The client is told to trust the very certificate the TLS server presents, so that the
    // handshake can succeed.
    ScopedEnvironment trust("CONCORD_TLS_TRUST_FILE", certificate.CertificateFile());
    // Listens on the standard port throughout, so that a wrong fallback would reach it and show in
    // the count at the end.
    loopback::LoopbackServer& plain = Serve(0);
    loopback::LoopbackServer& tls = Serve(10000, 16, &files);
    loopback::LoopbackServer& plainGiven = Serve(79);

    struct Case
    {
        const char* mode;
        int portOffset; // -1: no port given
        loopback::LoopbackServer* reached; // null: the connect fails with -9
        const char* storedMode;
    };
    // Without a given port both suffixes go to the TLS server at +10000. With 10079 given and
    // nobody there, sslopt goes on to 10079 - 10000 = 79, which is plainGiven, while ssl gives up
    // with -9.
    const Case cases[] = {
        {"trpc/ssl", -1, &tls, "trpc"},
        {"fulltrpc/sslopt", -1, &tls, "fulltrpc"},
        {"trpc/sslopt", 10079, &plainGiven, "trpc"}, // no TLS there: plain, 10000 lower
        {"trpc/ssl", 10079, nullptr, nullptr},       // SSL only: no plain fallback
        {"trpc", 10000, nullptr, nullptr},           // a given port without SSL: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at +" + std::to_string(c.portOffset));
        ConnectArguments arguments;
        arguments.mode = c.mode;
        arguments.port = c.portOffset < 0 ? -1 : Port(c.portOffset);
        ConcordServerHandle* handle = nullptr;
        if (c.reached == nullptr) {
            EXPECT_EQ(Connect(arguments, &handle), -9);
            continue;
        }
        // Two cases reach the TLS server, so each one compares with the count before it and not
        // with a fixed number.
        const int32_t before = c.reached->CallCount("trpc_get_fingerprints");
        ASSERT_EQ(Connect(arguments, &handle), 0);
        EXPECT_EQ(c.reached->CallCount("trpc_get_fingerprints"), before + 1);
        // The stored mode has lost its SSL suffix.
        EXPECT_STREQ(concord_get_cshx(handle)->mode, c.storedMode);
        EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
    }
    // Each sslopt case found a server elsewhere and the failing cases did not fall back, so
    // nothing may have arrived at the standard port.
    EXPECT_EQ(plain.CallCount("trpc_get_fingerprints"), 0);
}

TEST_F(Connects, SslOptFallsBackToTheStandardPort)
{
    loopback::LoopbackServer& plain = Serve(0); // nobody listens on the TLS port
    ConnectArguments arguments;
    arguments.mode = "fulltrpc/sslopt";
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(Connect(arguments, &handle), 0);
    // A connect loads the fingerprints once, so this count tells how many connects a server has
    // accepted; other tests rely on the same measure.
    EXPECT_EQ(plain.CallCount("trpc_get_fingerprints"), 1);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(Connects, ModesChooseDirectConnectionOrBridge)
{
    loopback::LoopbackServer& current = Serve(0);
    // Level 10 is refused to a mode that leaves a choice and accepted when the mode names trpc
    // alone, as the last four cases show.
    Serve(1, 10); // a server too old for an automatic level
    struct Case
    {
        const char* mode;
        int portOffset;
        ConcordResult result;
    };
    const Case cases[] = {
        {"rqm", 0, -9},             // bridge only, and this process has no bridge
        {"RQM", 0, -9},
        {"TRPC", 0, 0},             // modes are compared without regard to case
        {"krd4", 0, 0},
        {nullptr, 0, 0},            // no mode: direct, bridge as fallback
        {nullptr, 1, -9},           // an automatic level of 10 is too old without trpc
        {"fulltrpcorrqm", 1, -9},
        {"fulltrpc", 1, 0},
        {"trpc", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode != nullptr ? c.mode : "(none)") + " at +" +
                     std::to_string(c.portOffset));
        ConnectArguments arguments;
        arguments.mode = c.mode;
        arguments.port = Port(c.portOffset);
        ConcordServerHandle* handle = nullptr;
        ASSERT_EQ(Connect(arguments, &handle), c.result);
        if (c.result == 0)
            EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
        else
            EXPECT_EQ(handle, nullptr);
    }
    // The three successes at offset 0 are TRPC, krd4 and no mode. The two rqm cases must fail
    // without a direct connection to this server.
    EXPECT_EQ(current.CallCount("trpc_get_fingerprints"), 3);
}

TEST_F(Connects, OnlyAnEmptyOrMissingUserIsAccepted)
{
    Serve(0);
    struct Case
    {
        const char* user;
        const char* password;
        ConcordResult result;
        const char* storedUser;
        const char* storedPassword;
    };
    // An empty user is kept as empty and not replaced by "guest", and its password is stored too.
    // A named user fails with -105.
    const Case cases[] = {
        {nullptr, nullptr, 0, "guest", ""},
        {"", "secret", 0, "", "secret"},
        {"alice", "secret", -105, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user != nullptr ? c.user : "(none)");
        ConnectArguments arguments;
        arguments.user = c.user;
        arguments.password = c.password;
        ConcordServerHandle* handle = nullptr;
        ASSERT_EQ(Connect(arguments, &handle), c.result);
        if (c.result != 0) {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        EXPECT_STREQ(handle->user, c.storedUser);
        EXPECT_STREQ(handle->password, c.storedPassword);
        EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
    }
}

// A connect refused at the login closes its record on the ticket's thread; the caller's ticket
// stays the caller's to read meanwhile, as the request processor copies it (under TSan, a write
// to it from the connect is a race).
TEST_F(Connects, AConnectRefusedAtTheLoginLeavesTheCallersTicketAlone)
{
    Serve(0);
    ConnectArguments arguments;
    arguments.user = "alice";
    arguments.password = "secret";
    ConcordServerHandle* handle = nullptr;
    ConcordNBTicket ticket{};
    ASSERT_EQ(Connect(arguments, &handle, &ticket), 0);
    // -101 means the connect is still running, so the loop below polls until the ticket holds a
    // final result.
    int32_t result = -101;
    while (result == -101) {
        // Read without a lock on purpose: the copy touches every field, so a write by the
        // connect's thread to any of them would be seen as a race.
        const ConcordNBTicket copy = ticket;
        EXPECT_EQ(copy.serverHandle, nullptr) << "a connect's ticket carries no handle";
        ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
        std::this_thread::yield();
    }
    EXPECT_EQ(result, -105);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST_F(Connects, TheTransportChoosesTheLevelUnlessOneIsAsked)
{
    loopback::LoopbackServer& server = Serve(0);
    // Makes the request for level 5 fail at first, so that the connect has to ask again without a
    // level and gets 16.
    server.RefuseLevelsBelow(8);
    struct Case
    {
        int32_t requested;
        int32_t agreed;
    };
    // -1 and 0 both leave the choice open, 17 is above what the server offers and comes down to
    // 16, and 12 is taken as asked.
    const Case cases[] = {{-1, 16}, {0, 16}, {17, 16}, {12, 12}, {5, 16}}; // 5: refused, then 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        ConnectArguments arguments;
        arguments.level = c.requested;
        ConcordServerHandle* handle = nullptr;
        ASSERT_EQ(Connect(arguments, &handle), 0);
        EXPECT_EQ(handle->protocolLevel, c.agreed);
        EXPECT_EQ(handle->encryptedMarshal, 0);
        EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
    }
}

TEST_F(Connects, ControlOperationsFollowTheLevel)
{
    struct Case
    {
        int16_t level;
        int32_t tidewell;   // calls of each operation
        // Expected calls for the name and for the key alike, and also the expected utf8Requested
        // flag, since all three start at level 13.
        int32_t naming;
        int32_t utf8;
    };
    const Case cases[] = {{12, 0, 0, 0}, {13, 0, 1, 0}, {15, 0, 1, 0}, {16, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case has its own server on the same port, so its counts start at zero. The
        // disconnect at the end of the round comes before the server goes.
        loopback::LoopbackServer server(Port(20000), c.level);
        ReceivedText name;
        // Runs on the server's side, so the text passes to the test through the locked
        // ReceivedText.
        server.Handle("trpc_set_application_name", [&name](loopback::ServerCall& call) {
            char* text = nullptr;
            call.Read("%08s", &text);
            name.Set(text != nullptr ? text : "");
            return 0;
        });
        server.Handle("trpc_set_utf8_connection_version", [](loopback::ServerCall&) { return 0; });
        server.Handle("query_tidewell_codebase", [](loopback::ServerCall&) { return 0; });
        ConnectArguments arguments;
        arguments.port = Port(20000);
        arguments.applicationName = "deck";
        arguments.applicationKey = "key-1"; // the server has no handler: not accepted
        arguments.utf8 = true;
        ConcordServerHandle* handle = nullptr;
        ASSERT_EQ(Connect(arguments, &handle), 0);
        const cshx* extension = concord_get_cshx(handle);
        EXPECT_EQ(server.CallCount("trpc_get_fingerprints"), 1);
        EXPECT_EQ(server.CallCount("query_tidewell_codebase"), c.tidewell);
        EXPECT_EQ(extension->tidewellCodebase, c.tidewell);
        EXPECT_EQ(server.CallCount("trpc_set_application_name"), c.naming);
        EXPECT_EQ(server.CallCount("trpc_set_application_key"), c.naming);
        // EXPECT_STREQ takes null pointers and finds two of them equal, so below level 13 this
        // checks that no name was stored.
        EXPECT_STREQ(extension->appName, c.naming != 0 ? "deck" : nullptr);
        // Null at every level: from level 13 the key is sent, but the record keeps only a key the
        // server accepted.
        EXPECT_EQ(extension->appKey, nullptr);
        EXPECT_EQ(name.Get(), c.naming != 0 ? "deck" : "");
        EXPECT_EQ(server.CallCount("trpc_set_utf8_connection_version"), c.utf8);
        EXPECT_EQ(extension->utf8Accepted, c.utf8);
        // Requested and accepted part ways between levels 13 and 15: there the request is noted in
        // the record, but the server is not asked and accepted stays 0.
        EXPECT_EQ(extension->utf8Requested, c.naming);
        EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
    }
}

TEST_F(Connects, FingerprintsOfTheServerAreLoaded)
{
    loopback::LoopbackServer& server = Serve(0);
    // Must come before the connect, because the record gets its fingerprints while connecting.
    server.SetFingerprints("JOB_list", "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
                           "00112233445566778899aabbccddeeff");
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(Connect({}, &handle), 0);
    const cshx* extension = concord_get_cshx(handle);
    ASSERT_EQ(extension->fingerprintCount, 1);
    EXPECT_STREQ(extension->fingerprintsA[0], "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    // The lookup is given both fingerprints of the entry and answers 1 when the record holds them.
    EXPECT_EQ(trpc_client_fingerprint_lookup(handle, "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
                                             "00112233445566778899aabbccddeeff"),
              1);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(Connects, StatusEventsOnTheStandardPortsAboveLevel14)
{
    struct Case
    {
        int portOffset;
        int16_t level;
        int32_t subscriptions;
    };
    // Offsets 0, 10000 and 20000 count as standard ports and 1 does not. Level 15 is the lowest
    // that subscribes: 14 on the standard port gives no call.
    const Case cases[] = {{0, 16, 1}, {10000, 15, 1}, {20000, 16, 1}, {1, 16, 0}, {0, 14, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.portOffset) + " level " + std::to_string(c.level));
        loopback::LoopbackServer server(Port(c.portOffset), c.level);
        ConnectArguments arguments;
        arguments.port = Port(c.portOffset);
        ConcordServerHandle* handle = nullptr;
        ASSERT_EQ(Connect(arguments, &handle), 0);
        EXPECT_EQ(server.CallCount("trpc_set_interest"), c.subscriptions);
        EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
    }
}

TEST_F(Connects, AttemptsBackOffBetweenTries)
{
    // Takes the place of real sleeping and notes each length, so the back-off is checked without
    // waiting for it.
    FakeClock clock;
    ConcordServerHandle* handle = nullptr;
    ConnectArguments twice;
    twice.tryCount = -1;
    EXPECT_EQ(Connect(twice, &handle), -9);
    EXPECT_EQ(clock.Slept(), std::vector<int32_t>{256});

    // Try count 0: no limit until the ticket is cancelled.
    ConcordNBTicket ticket{};
    clock.afterSleep = [&ticket](int number) {
        // The clock counts on from the first connect, so the 13th sleep is the 12th of this one.
        if (number == 13)
            nb_cancel(&ticket);
    };
    ConnectArguments unlimited;
    unlimited.tryCount = 0;
    ASSERT_EQ(Connect(unlimited, &handle, &ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    int32_t result = 0;
    NB_checkTicket(&ticket, nullptr, nullptr, &result);
    // A cancel during the back-off reports the last attempt's failure, -9, and not the -103 of a
    // cancel that interrupts a handshake.
    EXPECT_EQ(result, -9);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    // The first entry belongs to the connect with two tries. The unlimited one adds 3 sleeps of
    // 256, 6 of 512 and then stays at 1000 until cancelled.
    const std::vector<int32_t> expected = {256, 256, 256, 256, 512, 512, 512, 512, 512, 512,
                                           1000, 1000, 1000};
    EXPECT_EQ(clock.Slept(), expected) << "after the 1 of the first connect";
    EXPECT_EQ(handle, nullptr);
}

TEST_F(Connects, ADisconnectIsRefusedWhileOtherCallsRun)
{
    loopback::LoopbackServer& server = Serve(0);
    Gate gate;
    // Holds the answer back, so the call is certain to be unfinished when the disconnect is tried.
    server.Handle("are_all_services_ready", [&gate](loopback::ServerCall&) {
        gate.Wait();
        return ServicesReady;
    });
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(Connect({}, &handle), 0);
    ConcordNBTicket ticket{};
    ASSERT_EQ(INIT_serverIsReady(handle, &ticket), 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), -6);
    gate.Open();
    // The call must be over before the disconnect is tried again, or that would answer -6 once
    // more.
    EXPECT_EQ(NB_destroy(&ticket), 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(Connects, InProcessCallsNeedTheServersTestFunction)
{
    Serve(0);
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(Connect({}, &handle), 0);
    EXPECT_EQ(INIT_useLPC(handle, nullptr), -104);
    // The refused switch must leave the flag unset, so that calls keep using the connection.
    EXPECT_EQ(handle->lpc, 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

// ---- Auto-reconnect ------------------------------------------------------------------------

// Waits until the connect on the ticket has reported `count` connections.
void WaitForConnections(ConcordNBTicket& ticket, int32_t count)
{
    // The count covers the ticket's whole life, so after a reconnect the caller waits for 2, not
    // for 1 again.
    for (;;) {
        int32_t reported = 0;
        int32_t result = 0;
        ASSERT_EQ(NB_checkTicket(&ticket, nullptr, &reported, &result), 0);
        // A connect that has ended will report nothing more, so waiting on would hang the test.
        // The failure leaves only this helper; a caller that must stop too wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(result, -101) << "the connect ended";
        if (reported >= count)
            return;
        // Hands over the count just read, to sleep until there is news. The loop reads the ticket
        // again afterwards, so waking early does no harm.
        NB_waitForProgress(&ticket, 0.0f, reported);
    }
}

// Reads the result without waiting: callers block on the ticket first, or they would get the -101
// of a running connect.
int32_t ResultOf(ConcordNBTicket& ticket)
{
    int32_t result = 0;
    NB_checkTicket(&ticket, nullptr, nullptr, &result);
    return result;
}

// A server that accepts TCP on the TLS port and never speaks: the handshake obeys the connect's
// time-out and its ticket's cancel.
class SilentTlsServer : public Connects
{
protected:
    SilentTlsServer() { EXPECT_TRUE(silent.IsListening()); }

    // Gives no port, so the SSL modes go to the listener at +10000. It calls INIT_connect directly
    // because the time-out differs between tests, which the Connect helper does not allow.
    ConcordResult ConnectSilent(const char* mode, int32_t timeoutSeconds, bool autoReconnect,
                                ConcordNBTicket* ticket)
    {
        return INIT_connect(Host, nullptr, nullptr, nullptr, nullptr, mode, -1, -1,
                            timeoutSeconds, 1, autoReconnect, &handle, ticket);
    }

    // Initialized after the base class, whose lease and standard port Port needs, and destroyed
    // before that lease ends.
    SilentListener silent{Port(10000)};
    ConcordServerHandle* handle = nullptr;
};

TEST_F(SilentTlsServer, TheHandshakeEndsAtTheTimeOutAndSslOptFallsBackToPlain)
{
    // The clock is real here, so the time-out is kept at one second: the test has to sit through
    // it.
    EXPECT_EQ(ConnectSilent("trpc/ssl", 1, false, nullptr), -9);
    EXPECT_EQ(handle, nullptr);

    loopback::LoopbackServer& plain = Serve(0);
    ASSERT_EQ(ConnectSilent("trpc/sslopt", 1, false, nullptr), 0);
    EXPECT_EQ(plain.CallCount("trpc_get_fingerprints"), 1);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(SilentTlsServer, ACancelEndsTheHandshakeWithCanceled)
{
    ConcordNBTicket ticket{};
    // 600 seconds is far longer than the test should take, so a prompt end can only come from the
    // cancel.
    ASSERT_EQ(ConnectSilent("trpc/ssl", 600, false, &ticket), 0);
    // Waits until the TCP connection is accepted, so that the cancel meets the handshake and not
    // an earlier step.
    silent.WaitForConnections(1);
    ASSERT_EQ(NB_cancel(&ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(ResultOf(ticket), -103);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST_F(SilentTlsServer, DisconnectEndsAnAutoReconnectConnectCaughtInTheHandshake)
{
    ConcordNBTicket ticket{};
    ASSERT_EQ(ConnectSilent("trpc/ssl", 600, true, &ticket), 0);
    silent.WaitForConnections(1);
    // The connect's thread writes this pointer while the test runs, so it is read through
    // LoadHandle and not directly.
    ConcordServerHandle* const connecting = concord::LoadHandle(&handle);
    ASSERT_NE(connecting, nullptr) << "stored before the connection exists";
    EXPECT_EQ(INIT_disconnect(connecting, nullptr), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(concord::LoadHandle(&handle), nullptr);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

// An auto-reconnect connection whose server goes away: the connect's back-off sleeps hold it
// until the test lets it go on.
class ServerOutage : public Connects
{
protected:
    ServerOutage()
    {
        // Runs on the connect's thread after each back-off sleep; blocking in it stops the connect
        // between two attempts.
        clock.afterSleep = [this](int) {
            if (!m_connected.load()) {
                // Nothing opens the gate before the first connection: end the connect instead.
                ADD_FAILURE() << "the first connect found no server on port " << Port(0);
                NB_cancel(&ticket);
                return;
            }
            m_goOn.Wait();
        };
    }

    // The connect starts here and not in the constructor, because a failed ASSERT in SetUp keeps
    // the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(server->IsListening()) << "port " << Port(0);
        ConnectArguments arguments;
        // No limit on the tries, so an outage of any length cannot end the connect by itself.
        arguments.tryCount = 0;
        arguments.autoReconnect = true;
        ASSERT_EQ(Connect(arguments, &handle, &ticket), 0);
        ASSERT_NO_FATAL_FAILURE(WaitForConnections(ticket, 1));
        m_connected = true;
    }

    // A test that stopped early leaves the connect held at the gate or running: let it end.
    ~ServerOutage() override
    {
        // Must come before the cancel below: that waits for the connect to end, which a connect
        // held at the gate never would.
        m_goOn.Open();
        // 0 when SetUp failed before the connect began, since the ticket starts zeroed. Tests that
        // finished have destroyed their ticket themselves.
        if (ticket.core > 0)
            NB_cancel_block_destroy(&ticket);
    }

    // The connection is lost and the connect's first attempt afterwards has found nobody.
    void LoseServer()
    {
        server.reset();
        // A sleep comes only after a failed attempt, and none has happened before the outage, so
        // the first one shows that the connect has noticed the loss. A second call in one test
        // would return at once.
        while (clock.Sleeps() == 0)
            std::this_thread::yield();
    }

    void LetTheConnectGoOn() { m_goOn.Open(); }

    FakeClock clock;
    std::unique_ptr<loopback::LoopbackServer> server =
        std::make_unique<loopback::LoopbackServer>(Port(0));
    ConcordServerHandle* handle = nullptr;
    ConcordNBTicket ticket{};

private:
    // Atomic because the test's thread sets it and the clock's callback reads it on the connect's
    // thread.
    std::atomic<bool> m_connected{false};
    Gate m_goOn;
};

TEST_F(ServerOutage, TheConnectionSurvivesAServerRestartAndEndsOnCancel)
{
    ConcordServerHandle* const connected = concord::LoadHandle(&handle);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(concord_get_cshx(connected)->reconnectTicket, &ticket);
    EXPECT_EQ(INIT_handleIsValid(connected, nullptr), 0);

    LoseServer();
    server = std::make_unique<loopback::LoopbackServer>(Port(0));
    ASSERT_TRUE(server->IsListening()) << "port " << Port(0);
    server->Handle("are_all_services_ready", [](loopback::ServerCall&) { return ServicesReady; });
    // Only now, with the new server listening and its handler in place, may the connect try again;
    // otherwise its next attempt could fail or the readiness call find no handler.
    LetTheConnectGoOn();
    WaitForConnections(ticket, 2);
    EXPECT_EQ(concord::LoadHandle(&handle), connected) << "the same record, reconnected";
    EXPECT_EQ(INIT_serverIsReady(connected, nullptr), 0);
    EXPECT_EQ(server->CallCount("are_all_services_ready"), 1);

    ASSERT_EQ(NB_cancel(&ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    // Cancelling a connect that is connected ends it with 0, the result of its disconnect; compare
    // the -1 of ACancelWhileReconnectingReleasesTheRecord.
    EXPECT_EQ(ResultOf(ticket), 0);
    EXPECT_EQ(handle, nullptr) << "the connect released its record";
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

// Calls on another thread go on while the connect rewrites the record for the new connection;
// the credentials a call may have read stay those of the first connection, never freed.
TEST_F(ServerOutage, CallsOnOtherThreadsGoOnWhileTheConnectionIsRestored)
{
    ConcordServerHandle* const connected = concord::LoadHandle(&handle);
    ASSERT_NE(connected, nullptr);
    // The pointer itself is kept, to check later that the reconnect neither replaced the string
    // nor freed it.
    const char* const user = connected->user;
    ASSERT_STREQ(user, "guest");

    LoseServer();
    std::atomic<bool> restored{false};
    std::atomic<int> calls{0};
    std::thread caller([&] {
        while (!restored.load()) {
            INIT_handleIsValid(connected, nullptr);
            int32_t level = 0;
            char* mode = nullptr;
            char* kind = nullptr;
            uint8_t encryption = 0;
            // The call may fail while the connection is down, and that is no error here. The two
            // texts are freed only after a success, when the call has filled them.
            if (INIT_getConnectionVersion(connected, &level, &mode, &kind, &encryption, nullptr) ==
                0) {
                concord_free(mode);
                concord_free(kind);
            }
            ++calls;
        }
    });
    // Makes sure the other thread is already calling before the connection is restored, so that
    // the two overlap.
    while (calls.load() == 0)
        std::this_thread::yield();
    server = std::make_unique<loopback::LoopbackServer>(Port(0));
    ASSERT_TRUE(server->IsListening()) << "port " << Port(0);
    LetTheConnectGoOn();
    WaitForConnections(ticket, 2);
    restored = true;
    caller.join();
    EXPECT_EQ(INIT_handleIsValid(connected, nullptr), 0);
    EXPECT_EQ(connected->user, user);
    EXPECT_STREQ(user, "guest");

    ASSERT_EQ(NB_cancel(&ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(ResultOf(ticket), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST_F(ServerOutage, ACancelWhileReconnectingReleasesTheRecord)
{
    LoseServer();
    // Cancelled while still held at the gate, so the connect finds the cancel when it goes on,
    // before it could reach a server.
    ASSERT_EQ(NB_cancel(&ticket), 0);
    LetTheConnectGoOn();
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(ResultOf(ticket), -1) << "nothing was connected to disconnect";
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST_F(Connects, DisconnectEndsAnAutoReconnectConnection)
{
    Serve(0);
    ConnectArguments arguments;
    arguments.autoReconnect = true;
    ConcordServerHandle* handle = nullptr;
    ConcordNBTicket ticket{};
    ASSERT_EQ(Connect(arguments, &handle, &ticket), 0);
    WaitForConnections(ticket, 1);
    EXPECT_EQ(INIT_disconnect(concord::LoadHandle(&handle), nullptr), 0);
    EXPECT_EQ(concord::LoadHandle(&handle), nullptr) << "released when the disconnect returns";
    ASSERT_EQ(NB_block(&ticket), 0);
    // A disconnect by the caller is a regular end for the connect, so its ticket reports 0 and no
    // failure.
    EXPECT_EQ(ResultOf(ticket), 0);
    EXPECT_EQ(NB_destroy(&ticket), 0) << "the caller's ticket stays the caller's";
}

TEST_F(Connects, ABlockingAutoReconnectConnectEndsOnADisconnectElsewhere)
{
    loopback::LoopbackServer& server = Serve(0);
    server.Handle("are_all_services_ready", [](loopback::ServerCall&) { return ServicesReady; });
    FakeClock clock(/*frozen=*/true); // the waiting below polls without end until connected
    ConcordServerHandle* handle = nullptr;
    ConcordResult connectResult = -1;
    // Without a ticket this connect returns only when the connection is ended, so it needs its own
    // thread while the test waits and disconnects.
    std::thread connecting([&] {
        ConnectArguments arguments;
        arguments.autoReconnect = true;
        connectResult = Connect(arguments, &handle);
    });
    EXPECT_EQ(INIT_waitForServerReady(&handle, nullptr, nullptr), 0);
    EXPECT_EQ(INIT_disconnect(concord::LoadHandle(&handle), nullptr), 0);
    // After the join nothing else writes connectResult or handle, so both can be read directly.
    connecting.join();
    EXPECT_EQ(connectResult, 0);
    EXPECT_EQ(handle, nullptr);
}

} // namespace
