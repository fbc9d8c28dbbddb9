// The INIT interface's services on an open connection against loopback servers: readiness,
// monitoring, waiting for readiness, validity, time-outs, transport options and version.
#include "FakeClock.h"
#include "PortFamily.h"
#include "ScopedEnvironment.h"
#include "cbasic.h"
#include "loopback/LoopbackServer.h"
#include "support/ResultCodes.h"

#include <concord/SharedFields.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

constexpr const char* Host = "127.0.0.1";

// One connection to a loopback server on the standard port of the test.
class ConnectionServices : public testing::Test
{
protected:
    // The steps depend on each other: the port is chosen, CONCORD_PORT names it, the server
    // listens on it, and the body's connect, which gives no port, finds it through the variable.
    explicit ConnectionServices(int16_t level = 16)
        : m_port(ChooseStandardPort({0})), m_portSetting("CONCORD_PORT", std::to_string(m_port)),
          server(std::make_unique<loopback::LoopbackServer>(m_port, level))
    {
        EXPECT_EQ(INIT_connect(Host, nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1, 5, 1,
                               false, &handle, nullptr),
                  0);
    }

    ~ConnectionServices() override
    {
        // Runs before the members are destroyed, so the server is still there for the disconnect.
        // The handle is null when the connect failed.
        if (handle != nullptr)
            INIT_disconnect(handle, nullptr);
    }

    // Waits for the end, reads the result and destroys the ticket, so it can be used once per
    // ticket.
    static int32_t ResultOf(ConcordNBTicket& ticket)
    {
        int32_t result = 0;
        NB_block(&ticket);
        NB_checkTicket(&ticket, nullptr, nullptr, &result);
        NB_destroy(&ticket);
        return result;
    }

    const uint16_t m_port;

private:
    ScopedEnvironment m_portSetting;

protected:
    std::unique_ptr<loopback::LoopbackServer> server;
    ConcordServerHandle* handle = nullptr;
};

class OldServerServices : public ConnectionServices
{
protected:
    // One level below those at which the monitor asks the runtime, so that it sends pings instead.
    OldServerServices() : ConnectionServices(14) {}
};

TEST_F(ConnectionServices, ServerReadinessAnswers)
{
    struct Case
    {
        int32_t answer;
        ConcordResult result;
    };
    // Both ServicesReady and a plain 0 count as ready, ServicesNotReady becomes -6, and an error
    // such as -3 is passed on unchanged.
    const Case cases[] = {{ServicesReady, 0}, {ServicesNotReady, -6}, {-3, -3}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server->Handle("are_all_services_ready", [&c](loopback::ServerCall&) { return c.answer; });
        EXPECT_EQ(INIT_serverIsReady(handle, nullptr), c.result);
    }
    EXPECT_EQ(INIT_serverIsReady(nullptr, nullptr), -12);
}

TEST_F(ConnectionServices, DedicatedThreadAnswers)
{
    struct Case
    {
        int32_t answer;
        ConcordResult result;
        int32_t dedicated;
    };
    // The accepting answer comes last, because the flag it sets stays in the record; the two
    // refusals before it must find and leave 0.
    const Case cases[] = {{-7249, -6, 0}, {0, -100, 0}, {-7248, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server->Handle("trpc_dedicated_thread", [&c](loopback::ServerCall&) { return c.answer; });
        EXPECT_EQ(INIT_useDedicatedThread(handle, nullptr), c.result);
        EXPECT_EQ(handle->dedicatedThread, c.dedicated);
    }
}

TEST_F(ConnectionServices, EncryptionSwitchesTheMarshallingFlag)
{
    EXPECT_EQ(INIT_encrypt(handle, nullptr), 0) << "the server's answer (-100) is ignored";
    EXPECT_EQ(handle->encryptedMarshal, 1);
    EXPECT_EQ(INIT_unencrypt(handle, nullptr), 0);
    EXPECT_EQ(handle->encryptedMarshal, 0);
    EXPECT_EQ(server->CallCount("trpc_encrypt"), 1);
    EXPECT_EQ(server->CallCount("trpc_unencrypt"), 1);
    EXPECT_EQ(INIT_usePipe(handle, nullptr), -104);
}

TEST_F(ConnectionServices, TimeOutsAndTheConnectionsVersion)
{
    EXPECT_EQ(INIT_setTimeout(handle, 30, nullptr), 0);
    EXPECT_EQ(INIT_setIdleTimeout(handle, 12, nullptr), 0);
    int32_t timeout = 0;
    int32_t idleTimeout = 0;
    EXPECT_EQ(INIT_getTimeout(handle, &timeout, nullptr), 0);
    EXPECT_EQ(timeout, 30);
    // Either output may be null when the caller wants only the other value.
    EXPECT_EQ(INIT_getTimeoutValues(handle, nullptr, &idleTimeout, nullptr), 0);
    EXPECT_EQ(idleTimeout, 12);

    // Switched on first, so that the encryption value below differs from the 0 it starts with.
    INIT_encrypt(handle, nullptr);
    int32_t level = 0;
    char* mode = nullptr;
    char* kind = nullptr;
    uint8_t encryption = 0;
    ASSERT_EQ(INIT_getConnectionVersion(handle, &level, &mode, &kind, &encryption, nullptr), 0);
    EXPECT_EQ(level, 16);
    EXPECT_STREQ(mode, "trpc");
    EXPECT_STREQ(kind, "socket");
    EXPECT_EQ(encryption, 1);
    // The mode and kind are copies that belong to the caller.
    concord_free(mode);
    concord_free(kind);
}

TEST_F(ConnectionServices, ValidityAndTheInputCopySwitch)
{
    EXPECT_EQ(INIT_handleIsValid(handle, nullptr), 0);
    EXPECT_EQ(INIT_copyNBInputBuffers(handle, true), 0);
    EXPECT_EQ(concord_get_cshx(handle)->copyInputs, 1);
    EXPECT_EQ(INIT_copyNBInputBuffers(handle, false), 0);
    EXPECT_EQ(concord_get_cshx(handle)->copyInputs, 0);

    // A state other than 0 makes the record unusable: the validity test answers -12, the copy
    // switch -9.
    concord_get_cshx(handle)->state = 3333;
    EXPECT_EQ(INIT_handleIsValid(handle, nullptr), -12);
    EXPECT_EQ(INIT_copyNBInputBuffers(handle, true), -9);
    // Put back so that the checks below and the fixture's disconnect meet a normal record.
    concord_get_cshx(handle)->state = 0;

    // A record without extension (as a bridge may fill one): valid for calls, not for the test.
    ConcordServerHandle bare{};
    bare.self = &bare;
    // Borrowed from the open connection, so this record must not be disconnected: the transport is
    // still in use by handle.
    bare.transport = handle->transport;
    EXPECT_EQ(INIT_handleIsValid(&bare, nullptr), -12);
    EXPECT_EQ(INIT_copyNBInputBuffers(&bare, true), 0);
    // The idle time-out is kept in the extension, so setting it fails with -11, while reading it
    // below succeeds with -1 for unknown.
    EXPECT_EQ(INIT_setIdleTimeout(&bare, 3, nullptr), -11);
    int32_t idleTimeout = 0;
    EXPECT_EQ(INIT_getTimeoutValues(&bare, nullptr, &idleTimeout, nullptr), 0);
    EXPECT_EQ(idleTimeout, -1);
    bare.self = nullptr;
    EXPECT_EQ(INIT_handleIsValid(&bare, nullptr), -12);
    EXPECT_EQ(INIT_copyNBInputBuffers(&bare, true), -12);
}

TEST_F(OldServerServices, MonitorPingsEveryPollInterval)
{
    FakeClock clock;
    int pings = 0; // server thread only
    std::atomic<int32_t> pingTimeout{0};
    server->Handle("trpc_ping", [&](loopback::ServerCall& call) {
        pingTimeout = call.timeoutSeconds;
        // The first ping is answered normally and the second with -3, which ends the monitor and
        // becomes its result.
        return ++pings == 2 ? -3 : 0;
    });
    ConcordNBTicket ticket{};
    ASSERT_EQ(INIT_monitorServer(handle, 0, 0, &ticket), 0);
    EXPECT_EQ(ResultOf(ticket), -3);
    // The clock sleeps 24 times for each ping, and the second ping is the last: 2 * 24 = 48.
    EXPECT_EQ(clock.Sleeps(), 2 * 24);
    EXPECT_EQ(server->CallCount("trpc_ping"), 2);
    EXPECT_EQ(pingTimeout, 96);
}

TEST_F(ConnectionServices, MonitorAboveLevel14AsksTheRuntimeAndEndsOnCancel)
{
    FakeClock clock;
    ConcordNBTicket ticket{};
    clock.afterSleep = [&ticket](int number) {
        // With a healthy server nothing else would end the monitor. The 50 sleeps give it ample
        // occasion to send a ping, which it must not do.
        if (number == 50)
            nb_cancel(&ticket);
    };
    ASSERT_EQ(INIT_monitorServer(handle, 5, 5, &ticket), 0);
    EXPECT_EQ(ResultOf(ticket), -103);
    EXPECT_EQ(server->CallCount("trpc_ping"), 0) << "the host is alive";
    EXPECT_EQ(server->CallCount("trpc_get_fingerprints"), 2) << "the monitor's own connection";
}

TEST_F(ConnectionServices, MonitorEndsWhenTheServerGoes)
{
    FakeClock clock;
    ConcordNBTicket ticket{};
    clock.afterSleep = [this](int number) {
        // The monitor is already running at its third sleep, so it is a working connection that
        // breaks. The loss shows at the fourth sleep or later.
        if (number == 3)
            server->DropConnections();
    };
    ASSERT_EQ(INIT_monitorServer(handle, 2, 0, &ticket), 0);
    EXPECT_EQ(ResultOf(ticket), -9);
    EXPECT_GE(clock.Sleeps(), 4) << "the first look after the drop, or a later one";
}

TEST_F(ConnectionServices, MonitorWithoutItsOwnConnection)
{
    // Points the standard port at one where nobody listens. The fixture's connection stays open,
    // but the monitor cannot open its own and answers -8.
    ScopedEnvironment elsewhere("CONCORD_PORT", std::to_string(ChooseStandardPort({0})));
    EXPECT_EQ(INIT_monitorServer(handle, 1, 1, nullptr), -8);
}

// ---- Waiting for readiness ---------------------------------------------------------------

TEST_F(ConnectionServices, WaitForReadinessOfAnAutoReconnectConnect)
{
    FakeClock clock;
    int asked = 0; // server thread only
    server->Handle("are_all_services_ready", [&asked](loopback::ServerCall&) {
        // Asked three times, with "not ready" twice, so the wait sleeps exactly twice, 1000 each
        // time.
        return ++asked < 3 ? ServicesNotReady : ServicesReady;
    });
    ConcordServerHandle* watched = nullptr;
    ConcordNBTicket connect{};
    ASSERT_EQ(INIT_connect(Host, nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1, 5, 0, true,
                           &watched, &connect),
              0);
    // Returns once the connect has reported its first connection, so the wait below starts with a
    // handle in place.
    ASSERT_EQ(NB_waitForProgress(&connect, 0.0f, 0), 0) << "connected";
    ConcordNBTicket waiting{};
    ASSERT_EQ(INIT_waitForServerReady(&watched, &connect, &waiting), 0);
    EXPECT_EQ(ResultOf(waiting), 0);
    EXPECT_EQ(server->CallCount("are_all_services_ready"), 3);
    EXPECT_EQ(clock.Slept(), (std::vector<int32_t>{1000, 1000}));
    ASSERT_EQ(NB_cancel(&connect), 0);
    EXPECT_EQ(ResultOf(connect), 0);
    EXPECT_EQ(watched, nullptr);
}

TEST_F(ConnectionServices, WaitForReadinessEndsWithAFailedConnect)
{
    ScopedEnvironment elsewhere("CONCORD_PORT", std::to_string(ChooseStandardPort({0})));
    ConcordServerHandle* watched = nullptr;
    ConcordNBTicket connect{};
    ASSERT_EQ(INIT_connect(Host, nullptr, nullptr, nullptr, nullptr, "trpc", -1, -1, 5, 1, false,
                           &watched, &connect),
              0);
    // The wait is given the connect's ticket, so it can return the connect's own failure instead
    // of waiting for a handle that will not come.
    EXPECT_EQ(INIT_waitForServerReady(&watched, &connect, nullptr), -9);
    EXPECT_EQ(ResultOf(connect), -9);
}

TEST_F(ConnectionServices, WaitForReadinessIsCancellableAndBounded)
{
    // No place to watch is an error at once, while a place that holds no handle yet is waited on.
    EXPECT_EQ(INIT_waitForServerReady(nullptr, nullptr, nullptr), -12);
    ConcordServerHandle* nothing = nullptr;
    {
        FakeClock clock; // 2 s a round, until 600 s have passed
        EXPECT_EQ(INIT_waitForServerReady(&nothing, nullptr, nullptr), -102);
        // After 300 rounds exactly 600 s have gone by, which is not yet over the limit; the 301st
        // brings 602 s and ends the wait.
        EXPECT_EQ(clock.Sleeps(), 301);
    }
    // Time stands still on this clock, so the limit is never reached and only the cancel can end
    // the wait.
    FakeClock frozen(/*frozen=*/true);
    ConcordNBTicket waiting{};
    frozen.afterSleep = [&waiting](int number) {
        if (number == 5)
            nb_cancel(&waiting);
    };
    ASSERT_EQ(INIT_waitForServerReady(&nothing, nullptr, &waiting), 0);
    EXPECT_EQ(ResultOf(waiting), -103);

    // A handle that never gets ready: its own time-out bounds the wait.
    server->Handle("are_all_services_ready", [](loopback::ServerCall&) { return ServicesNotReady; });
    FakeClock clock;
    handle->timeout = 3;
    EXPECT_EQ(INIT_waitForServerReady(&handle, nullptr, nullptr), -102);
    // Each round sleeps one second: after three the time-out of 3 is reached but not passed, and
    // the fourth goes over it.
    EXPECT_EQ(clock.Sleeps(), 4);
}

} // namespace
