#pragma once

#include "ServerLog.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

// The simulated print server run as a process of its own (printsimd) on a free loopback port of
// its choice that the connection layer accepts as the server's standard port (CONCORD_PORT).
// The process is stopped with SIGTERM and waited for when this object goes; it is sent SIGTERM
// too when the thread that started it ends, so a deckrun that is killed takes the server and its
// store with it. Start it from the thread that outlives it (the main thread). What it logs after
// its first line is kept (Log()).
class PrintSimProcess
{
public:
    PrintSimProcess() = default;
    PrintSimProcess(const PrintSimProcess&) = delete;
    PrintSimProcess& operator=(const PrintSimProcess&) = delete;
    ~PrintSimProcess();

    // Starts `program` on `scenario` and reads the port it announces. False, with a message,
    // when it cannot start or refuses the scenario (its reason is on stderr).
    bool Start(const std::string& program, const std::string& scenario, std::string& error);
    uint16_t Port() const { return m_port; }
    // Null before Start() has succeeded.
    const ServerLog* Log() const { return m_log.get(); }
    // Asks the process to play its scenario's timeline (SIGUSR1).
    void PlayTimeline() const;
    // Once its log has ended, which the process does only as it exits: waits for the process
    // and says how it ended ("ended with status 1", "was killed by signal 9"). Empty while the
    // log goes on, and before Start() has succeeded.
    std::string HowItEnded();

private:
    int Stop();

    pid_t m_child = -1;
    std::string m_howItEnded; // once the process has been waited for after its log ended
    uint16_t m_port = 0;
    std::unique_ptr<ServerLog> m_log; // reads until the process has ended
};
