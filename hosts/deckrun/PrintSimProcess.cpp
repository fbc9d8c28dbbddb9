#include "PrintSimProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The connection layer takes standard ports up to 55535; the range below it starts above the
// well-known and registered ports most machines use.
constexpr uint16_t LowestPort = 20000;
constexpr uint16_t HighestPort = 55535;
constexpr int PortAttempts = 20;
// printsimd's status when it cannot listen on the port it was given.
constexpr int CannotListenStatus = EXIT_FAILURE;

// True when printsimd's first line is "printsim listening on 127.0.0.1:<port>".
bool ReadAnnouncement(FILE* lines, uint16_t port)
{
    char line[128];
    unsigned announced = 0;
    return std::fgets(line, sizeof line, lines) != nullptr &&
           std::sscanf(line, "printsim listening on 127.0.0.1:%u", &announced) == 1 &&
           announced == port;
}

// Starts `arguments[0]` with its standard output on `output`; -1 when no process can be made.
// The child is sent SIGTERM when the calling thread ends, also when the process is killed.
pid_t StartChild(const char* const* arguments, int output)
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Only async-signal-safe calls from here to exec. A parent that died before prctl took
    // effect is no longer the parent.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent ||
        dup2(output, STDOUT_FILENO) < 0)
        _exit(127);
    execve(arguments[0], const_cast<char* const*>(arguments), environ);
    _exit(127);
}

std::string DescribeEnd(int status)
{
    if (WIFSIGNALED(status))
        return "was killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

} // namespace

PrintSimProcess::~PrintSimProcess()
{
    Stop();
}

bool PrintSimProcess::Start(const std::string& program, const std::string& scenario,
                            std::string& error)
{
    Stop();
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> ports(LowestPort, HighestPort);
    for (int attempt = 0; attempt < PortAttempts; ++attempt) {
        switch (StartOnPort(program, scenario, static_cast<uint16_t>(ports(random)))) {
        case Outcome::Listening:
            return true;
        case Outcome::PortTaken:
            continue;
        case Outcome::Failed:
            error = "the simulated print server did not start on " + scenario;
            return false;
        }
    }
    error = "the simulated print server found no free port";
    return false;
}

PrintSimProcess::Outcome PrintSimProcess::StartOnPort(const std::string& program,
                                                      const std::string& scenario, uint16_t port)
{
    // Both ends close on exec; dup2 gives the child its standard output without the flag.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return Outcome::Failed;
    const std::string portText = std::to_string(port);
    const char* const arguments[] = {program.c_str(), scenario.c_str(), portText.c_str(), nullptr};
    m_child = StartChild(arguments, pipeEnds[1]);
    m_howItEnded.clear();
    close(pipeEnds[1]);
    if (m_child < 0) {
        close(pipeEnds[0]);
        m_child = -1;
        return Outcome::Failed;
    }
    FILE* lines = fdopen(pipeEnds[0], "r");
    if (lines == nullptr) {
        close(pipeEnds[0]);
        Stop();
        return Outcome::Failed;
    }
    if (ReadAnnouncement(lines, port)) {
        m_port = port;
        m_log = std::make_unique<ServerLog>(lines);
        return Outcome::Listening;
    }
    std::fclose(lines);
    const int status = Stop();
    return WIFEXITED(status) && WEXITSTATUS(status) == CannotListenStatus ? Outcome::PortTaken
                                                                          : Outcome::Failed;
}

void PrintSimProcess::PlayTimeline() const
{
    if (m_child > 0)
        kill(m_child, SIGUSR1);
}

std::string PrintSimProcess::HowItEnded()
{
    if (m_child > 0 && m_log != nullptr && m_log->HasEnded()) {
        int status = 0;
        if (waitpid(m_child, &status, 0) == m_child)
            m_howItEnded = DescribeEnd(status);
        m_child = -1;
    }
    return m_howItEnded;
}

// The wait status of the stopped process; 0 when none ran.
int PrintSimProcess::Stop()
{
    if (m_child <= 0)
        return 0;
    kill(m_child, SIGTERM);
    int status = 0;
    waitpid(m_child, &status, 0);
    m_child = -1;
    m_port = 0;
    m_log.reset();
    return status;
}
