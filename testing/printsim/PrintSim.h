#pragma once
// A simulated print server for tests: the loopback server answering the services of the RPC
// client libraries over a scriptable state (Scenario), with its files in a store of its own.
// Each client library's services are one family (Families.h). Listens on 127.0.0.1 only, on the
// port given (0: one of the system's choice).

#include "loopback/LoopbackServer.h"
#include "printsim/ActionScheduler.h"
#include "printsim/FamilyReset.h"
#include "printsim/FileStore.h"
#include "printsim/Scenario.h"
#include "printsim/ServerState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

class PrintSim
{
public:
    // Receives each line of the server's log, in order, on the thread of the change.
    using LogSink = std::function<void(const std::string& line)>;

    // The scenario's files (device directories, previews, others) are in the store first.
    explicit PrintSim(Scenario scenario, uint16_t port = 0, LogSink log = {});
    // Starts again from the scenario it was made with (or last reset to), as a new server over
    // it would, on the same socket and threads: the state, the store's files and the services'
    // own data; nothing scheduled. The handlers stay; the state is copied back, a family's data
    // put back and the store's files written again only when something may have changed them
    // (a change of the state, a call of the family, a write to the store). For a fuzzer that
    // runs many inputs on one server; no call may run meanwhile.
    void Reset();
    // The same from another scenario.
    void Reset(Scenario scenario);

    // Sends server event 7, so that clients stop polling a server that goes away; then calls
    // held by a -101 switch or a latency end (-9) before the connections close.
    ~PrintSim();
    PrintSim(const PrintSim&) = delete;
    PrintSim& operator=(const PrintSim&) = delete;

    uint16_t Port() const { return m_server.Port(); }
    bool IsListening() const { return m_server.IsListening(); }
    ServerState& State() { return m_state; }
    const FileStore& Files() const { return m_files; }
    loopback::LoopbackServer& Server() { return m_server; }

    // An operation answers with `status` in place of its service until switched back (nullopt).
    void SetSwitch(const std::string& operation, std::optional<int32_t> status);

    // Sends the scenario's job events, in order, to the connections that asked for them.
    void PlayJobEvents();
    void SendJobEvent(const JobEvent& event);
    // Sends the scenario's thumbnail events (code 68510) to the connections that asked.
    void PlayThumbnails();
    void SendThumbnail(const ThumbnailEvent& thumbnail);

    // Server-data events, each to the connections that asked for its code (PrintSimEvents.cpp).
    void SendServerEvent(const ServerEvent& event);
    // Nothing is sent for a device index the state does not hold.
    void SendDeviceEvent(const DeviceEvent& event);
    void SendAttrEvent(const AttrEvent& event);
    void SendAccountingEvent(const AccountingEvent& event);
    // Sends the state's job log, in order, as added records.
    void PlayJobLog();
    // An operation's answers come this much later (0: at once).
    void SetLatency(const std::string& operation, int32_t latencyMs);

    // Plays the scenario's timeline from now; the log's last line of it is "timeline done".
    void PlayTimeline();
    // Blocks until every step played and every restart has come back.
    void WaitForTimeline() { m_scheduler.WaitUntilIdle(); }
    // Sends server event 7, drops every connection and refuses new ones for downMs.
    void Restart(int32_t downMs);

private:
    void StoreScenarioFiles();
    void RegisterFamilies();
    // Runs on the thread of the change that filled the outbox, in the order of the changes.
    void Deliver(Outbox outbox);
    void GoDown(int32_t downMs);
    void Note(std::string line);

    const LogSink m_log;
    FileStore m_files;
    // The store's write count when it held just the scenario's files; nullopt: not since the
    // scenario changed.
    std::optional<uint64_t> m_scenarioFilesAt;
    // What puts the families' own data back (ServiceRegistry::OnReset).
    std::vector<FamilyReset> m_familyResets;
    ServerState m_state;
    // Stopped first by the destructor; the connections' threads may still hand it restarts. A step
    // that throws goes to the server's log.
    ActionScheduler m_scheduler{[this](const std::string& line) { Note(line); }};
    loopback::LoopbackServer m_server; // declared last: its threads end before what they use
};

} // namespace printsim
