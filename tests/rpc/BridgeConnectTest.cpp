// Connects through the in-process bridge and in-process calls. This executable exports the
// bridge's connect and disconnect functions and, from the loopback server, the in-process test
// function, so the runtime's look-ups find them.
#include "PortFamily.h"
#include "ScopedEnvironment.h"
#include "cbasic.h"
#include "loopback/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What the bridge was asked, and what it answers.
struct Bridge
{
    // The mutex covers hostTexts alone. The answer and the counter are atomics, so the exported
    // functions and the tests use them without the lock.
    std::mutex mutex;
    std::vector<std::string> hostTexts; // guarded by mutex
    std::atomic<ConcordResult> answer{0};
    std::atomic<int> disconnects{0};

    // Returns a copy made under the lock, so a test can compare the list while a connect may still
    // append to it.
    std::vector<std::string> HostTexts()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return hostTexts;
    }
};

Bridge g_bridge;

// A transport number the bridge gives its records: not one of the runtime's.
constexpr int32_t BridgeTransport = 900000;

} // namespace

// C linkage and default visibility let a look-up by name find this function in the executable. It
// notes the host text and gives the configured answer; the other arguments play no part, apart
// from the record on success.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_INIT_connectToServer(const char* hostText, const char*, const char*,
                                ConcordServerHandle* record, int32_t, ConcordNBTicket*)
{
    {
        std::lock_guard<std::mutex> lock(g_bridge.mutex);
        g_bridge.hostTexts.push_back(hostText);
    }
    const ConcordResult answer = g_bridge.answer;
    // Only a successful answer marks the record. After a failing one, such as -9, the bridge
    // leaves the record as the caller passed it.
    if (answer == 0)
        record->transport = BridgeTransport;
    return answer;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_INIT_disconnectFromServer(ConcordServerHandle*, ConcordNBTicket*)
{
    // The fixture does not reset this counter, so a test must compare it with a value read
    // earlier, not with a fixed number.
    ++g_bridge.disconnects;
    return 0;
}

namespace {

constexpr const char* Host = "127.0.0.1";

class BridgeConnect : public testing::Test
{
protected:
    // g_bridge outlives each test, so the texts and the answer of the previous test are reset
    // here. CONCORD_PORT is set to the chosen port for the lifetime of the fixture, which makes
    // that port the standard one for the runtime.
    BridgeConnect()
        : m_port(ChooseStandardPort({0, 1})), m_portSetting("CONCORD_PORT", std::to_string(m_port))
    {
        std::lock_guard<std::mutex> lock(g_bridge.mutex);
        g_bridge.hostTexts.clear();
        g_bridge.answer = 0;
    }

    // Varies only the mode and the port. The host text, with whatever the runtime appends for the
    // port, is what the bridge then records.
    ConcordResult Connect(const char* mode, int32_t port, ConcordServerHandle& record)
    {
        return INIT_connectToNonStandardServer(Host, nullptr, nullptr, mode, port, -1, 5, &record,
                                               nullptr);
    }

    // Must stay declared before m_portSetting: members are initialised in declaration order, and
    // the setting is built from this value.
    const uint16_t m_port;

private:
    ScopedEnvironment m_portSetting;
};

TEST_F(BridgeConnect, RqmGoesOnlyThroughTheBridge)
{
    // The server listens on the standard port so that a direct connection would be possible. Only
    // then does the count of zero fingerprint calls below prove that none was tried.
    loopback::LoopbackServer server(m_port);
    ConcordServerHandle record{};
    ASSERT_EQ(Connect("rqm", -1, record), 0);
    EXPECT_EQ(g_bridge.HostTexts(), std::vector<std::string>{Host});
    EXPECT_EQ(record.bridge, 1);
    EXPECT_EQ(record.protocolLevel, 0);
    EXPECT_EQ(record.self, &record);
    EXPECT_EQ(concord_get_cshx(&record), nullptr) << "a bridged connection has no extension";
    EXPECT_EQ(server.CallCount("trpc_get_fingerprints"), 0) << "no direct connection";

    // The flag is set by hand, and the output starts at 1, so the 0 expected below shows that a
    // bridged record reports no encryption whatever this field holds.
    record.encryptedMarshal = 1;
    char* mode = nullptr;
    uint8_t encryption = 1;
    ASSERT_EQ(INIT_getConnectionVersion(&record, nullptr, &mode, nullptr, &encryption, nullptr), 0);
    EXPECT_STREQ(mode, "rqm");
    EXPECT_EQ(encryption, 0);
    concord_free(mode);
    // Both start values differ from the expected ones (-5 against 0, and 0 against -1), so the
    // checks fail if the call leaves either output unwritten.
    int32_t timeout = -5;
    int32_t idleTimeout = 0;
    ASSERT_EQ(INIT_getTimeoutValues(&record, &timeout, &idleTimeout, nullptr), 0);
    EXPECT_EQ(timeout, 0);
    EXPECT_EQ(idleTimeout, -1);

    record.bridgeLookup = 1;
    const int before = g_bridge.disconnects;
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);
    EXPECT_EQ(g_bridge.disconnects, before + 1);

    // The bridge's own failure must come back unchanged. The loopback server is still listening,
    // so the result also shows that "rqm" does not turn to a direct connection when the bridge
    // refuses.
    g_bridge.answer = -9;
    EXPECT_EQ(Connect("rqm", -1, record), -9);
}

TEST_F(BridgeConnect, AFallbackToTheBridgeTriesTheDirectConnectionOnceMore)
{
    ConcordServerHandle record{};
    ASSERT_EQ(Connect(nullptr, -2, record), 0) << "nobody listens: bridged";
    // One connect asks the bridge twice with the same text: the repeated attempt goes through it
    // again. Here the port is appended to the host, unlike in the "rqm" case with port -1.
    EXPECT_EQ(g_bridge.HostTexts(), (std::vector<std::string>{"127.0.0.1:-2", "127.0.0.1:-2"}));
    EXPECT_EQ(record.bridge, 1);
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);

    // Port -2 connects directly to the standard port when a server is there.
    loopback::LoopbackServer server(m_port);
    ASSERT_EQ(Connect(nullptr, -2, record), 0);
    EXPECT_EQ(record.bridge, 0);
    EXPECT_EQ(server.CallCount("trpc_get_fingerprints"), 1);
    // The size is still the two of the first connect, so the direct connection succeeded without
    // asking the bridge at all.
    EXPECT_EQ(g_bridge.HostTexts().size(), 2u);
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);
}

TEST_F(BridgeConnect, TrpcModesNeverFallBack)
{
    ConcordServerHandle record{};
    // No server listens, while the bridge would answer 0. The -9 therefore comes from the failed
    // direct attempt, and the empty list confirms that the bridge was not asked.
    EXPECT_EQ(Connect("fulltrpc", -1, record), -9);
    EXPECT_TRUE(g_bridge.HostTexts().empty());
}

TEST_F(BridgeConnect, InProcessCallsToggle)
{
    loopback::LoopbackServer server(m_port); // in this process, with its test function
    ConcordServerHandle record{};
    ASSERT_EQ(INIT_connectToServer(Host, nullptr, nullptr, &record, nullptr), 0);
    // The call is a toggle without an on or off argument: the first call sets lpc to 1 and the
    // second, below, sets it back to 0.
    EXPECT_EQ(INIT_useLPC(&record, nullptr), 0);
    EXPECT_EQ(record.lpc, 1);
    char* kind = nullptr;
    ASSERT_EQ(INIT_getConnectionVersion(&record, nullptr, nullptr, &kind, nullptr, nullptr), 0);
    EXPECT_STREQ(kind, "lpc");
    concord_free(kind);
    EXPECT_EQ(INIT_useLPC(&record, nullptr), 0);
    EXPECT_EQ(record.lpc, 0);
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);
}

} // namespace
