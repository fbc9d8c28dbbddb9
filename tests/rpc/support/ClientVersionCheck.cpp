// The version check of one client library (linked with its generated probes): every remote
// operation, called once against the loopback server, sends under its wire name the version
// pair its interface's X_client_api_version stores, or its own pair where the table gives one.
#include "ConnectedHandle.h"
#include "VersionProbes.h"
#include "loopback/LoopbackServer.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

using concord::checks::InterfaceProbe;
using concord::checks::OperationProbe;
using VersionPair = std::pair<int32_t, int32_t>;

// The pair an operation of the interface must send.
VersionPair ClientVersionOf(const std::string& interfaceName)
{
    for (const InterfaceProbe& interface : concord::checks::InterfaceProbes()) {
        if (interface.name != interfaceName)
            continue;
        if (interface.clientVersion == nullptr)
            return {interface.major, interface.minor};
        VersionPair stored{-1, -1};
        interface.clientVersion(&stored.first, &stored.second);
        return stored;
    }
    ADD_FAILURE() << "no interface " << interfaceName;
    return {-1, -1};
}

// Pairs seen by the server, by wire name; the server answers without a reply.
class PairRecorder
{
public:
    loopback::Handler Handler()
    {
        return [this](loopback::ServerCall& call) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen[call.Name()] = {call.major, call.minor};
            return 0;
        };
    }
    bool Saw(const std::string& wireName, VersionPair& pair)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_seen.find(wireName);
        if (found == m_seen.end())
            return false;
        pair = found->second;
        return true;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, VersionPair> m_seen; // guarded by m_mutex
};

TEST(ClientLibraryVersions, EveryCallSendsItsInterfacesPair)
{
    loopback::LoopbackServer server;
    PairRecorder recorder;
    for (const OperationProbe& probe : concord::checks::OperationProbes())
        server.Handle(probe.wireName, recorder.Handler());
    ConnectedHandle connection(server.Port());
    ASSERT_TRUE(connection.IsConnected());

    for (const OperationProbe& probe : concord::checks::OperationProbes()) {
        SCOPED_TRACE(probe.name);
        probe.call(&connection.handle);
        VersionPair sent;
        ASSERT_TRUE(recorder.Saw(probe.wireName, sent))
            << "nothing reached the server as " << probe.wireName;
        const VersionPair expected = probe.hasOwnVersion ? VersionPair{probe.major, probe.minor}
                                                         : ClientVersionOf(probe.interfaceName);
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(server.CallCount(probe.wireName), 1);
    }
}

} // namespace
