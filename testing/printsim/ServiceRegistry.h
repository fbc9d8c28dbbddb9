#pragma once
// Where a family of services offers its operations on the simulated server. Every operation
// it serves goes through the switches first (ServerState::SetSwitch), and carries the
// fingerprints that its client library's generated list gives it.

#include "loopback/LoopbackServer.h"
#include "printsim/FamilyReset.h"
#include "printsim/FileStore.h"
#include "printsim/ServerState.h"

#include <concord/OperationFingerprints.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

class ServiceRegistry
{
public:
    using Handler = std::function<int32_t(loopback::ServerCall& call)>;

    ServiceRegistry(loopback::LoopbackServer& server, ServerState& state, const FileStore& files)
        : m_server(server), m_state(state), m_files(files)
    {}

    // The fingerprints of a client library's operations (its generated <library>_fingerprints.h).
    template <std::size_t N> void UseFingerprints(const concord::OperationFingerprints (&list)[N])
    {
        for (const concord::OperationFingerprints& entry : list)
            m_fingerprints[entry.name] = entry;
    }

    // A handler answers with its reply and status 0, or with a failure code as the status.
    void Serve(const std::string& operation, Handler handler);
    // A control operation of the connection: it has no fingerprints and answers by its status.
    void ServeControl(const std::string& operation, Handler handler);
    // An operation whose name an operation served before already has, in a form of another
    // interface: calls that carry this interface's version pair reach `handler`, the others the
    // first form. The server lists the fingerprints of both.
    void ServeSecondForm(const std::string& operation, int32_t major, int32_t minor,
                         Handler handler);

    // The operations served and the resets given from now on are one family's.
    void StartFamily() { m_familyCalled = std::make_shared<std::atomic<bool>>(false); }
    // Puts data a family keeps of its own (outside ServerData) back to how a new server has it;
    // the server runs it when it starts again from a scenario and an operation of the family
    // was called since, no call running meanwhile.
    void OnReset(std::function<void()> reset)
    {
        m_resets.push_back({m_familyCalled, std::move(reset)});
    }
    // What the families gave OnReset so far.
    std::vector<FamilyReset> TakeResets() { return std::move(m_resets); }

    ServerState& State() { return m_state; }
    const FileStore& Files() const { return m_files; }

private:
    loopback::LoopbackServer& m_server;
    ServerState& m_state;
    const FileStore& m_files;
    std::map<std::string, concord::OperationFingerprints> m_fingerprints;
    std::map<std::string, Handler> m_handlers; // what each operation was served with
    // The called flag of the family that served an operation first.
    std::map<std::string, std::shared_ptr<std::atomic<bool>>> m_calledBy;
    std::shared_ptr<std::atomic<bool>> m_familyCalled = std::make_shared<std::atomic<bool>>(false);
    std::vector<FamilyReset> m_resets;
};

} // namespace printsim
