#include "PrintSimProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// True when printsimd's first line is "printsim listening on 127.0.0.1:<port>"; the port is
// the one it announced.
bool ReadAnnouncement(FILE* lines, uint16_t& port)
{
    char line[128];
    unsigned announced = 0;
    if (std::fgets(line, sizeof line, lines) == nullptr ||
        std::sscanf(line, "printsim listening on 127.0.0.1:%u", &announced) != 1 ||
        announced == 0 || announced > UINT16_MAX)
        return false;
    port = static_cast<uint16_t>(announced);
    return true;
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
    // effect is no longer the parent. A stop signal is the child's own from here on, not one
    // for the parent's handler (exec resets caught signals; ignored ones stay ignored).
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            std::signal(signal, SIG_DFL);
    }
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
    // Both ends close on exec; dup2 gives the child its standard output without the flag.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "the simulated print server cannot be started: no pipe";
        return false;
    }
    // Port 0: printsimd takes a free one that the connection layer accepts as the server's
    // standard port, and announces it.
    const char* const arguments[] = {program.c_str(), scenario.c_str(), "0", nullptr};
    m_child = StartChild(arguments, pipeEnds[1]);
    m_howItEnded.clear();
    close(pipeEnds[1]);
    FILE* lines = m_child > 0 ? fdopen(pipeEnds[0], "r") : nullptr;
    if (lines == nullptr) {
        close(pipeEnds[0]);
        Stop();
        error = "the simulated print server cannot be started";
        return false;
    }
    uint16_t port = 0;
    if (!ReadAnnouncement(lines, port)) {
        std::fclose(lines);
        Stop();
        error = "the simulated print server did not start on " + scenario;
        return false;
    }
    m_port = port;
    m_log = std::make_unique<ServerLog>(lines);
    return true;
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
