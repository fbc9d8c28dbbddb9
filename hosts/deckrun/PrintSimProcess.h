#pragma once

#include "ServerLog.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

// The simulated print server run as a process of its own (printsimd) on a free loopback port
// that the connection layer accepts as the server's standard port (CONCORD_PORT). The process
// is stopped with SIGTERM and waited for when this object goes. What it logs after its first
// line is kept (Log()).
class PrintSimProcess
{
public:
    PrintSimProcess() = default;
    PrintSimProcess(const PrintSimProcess&) = delete;
    PrintSimProcess& operator=(const PrintSimProcess&) = delete;
    ~PrintSimProcess();

    // Starts `program` on `scenario` and reads the port it announces. False, with a message,
    // when it cannot start, refuses the scenario (its reason is on stderr) or finds no free port.
    bool Start(const std::string& program, const std::string& scenario, std::string& error);
    uint16_t Port() const { return m_port; }
    // Null before Start() has succeeded.
    const ServerLog* Log() const { return m_log.get(); }
    // Asks the process to play its scenario's timeline (SIGUSR1).
    void PlayTimeline() const;

private:
    enum class Outcome { Listening, PortTaken, Failed };

    Outcome StartOnPort(const std::string& program, const std::string& scenario, uint16_t port);
    int Stop();

    pid_t m_child = -1;
    uint16_t m_port = 0;
    std::unique_ptr<ServerLog> m_log; // reads until the process has ended
};
