// printsimd: the simulated print server as a process of its own, for programs that reach a
// server over the network (deckrun).
//
//     printsimd SCENARIO.xml [PORT]
//     printsimd --help
//
// Listens on 127.0.0.1 only, on PORT (0 or none: a free port of the system's choice that clients
// can name as the server's standard port, CONCORD_PORT), prints the line
// "printsim listening on 127.0.0.1:<port>" once it accepts connections, and serves until it is
// sent SIGINT, SIGTERM or SIGHUP; then it ends normally, so its file store goes with it. A
// refused scenario (one the store cannot hold included) ends it with status 2 and the reason
// on stderr; a wrong command line ends it with status 2 and the usage (--help: status 0). After
// the first line, each line of the server's log follows as "printsim: <line>"
// (the events it sent, the forms of requests it saw, its restarts). The scenario's timeline
// plays from the start (start="launch") or at each SIGUSR1.
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

constexpr int ExitUsage = 2;
constexpr char UsageText[] = "usage: printsimd SCENARIO.xml [PORT]\n"
                             "       printsimd --help\n";

bool ParsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// What is wrong with the command line, naming the argument; empty when nothing is.
std::string RefusedArgument(int argc, char** argv, uint16_t& port)
{
    if (argc < 2)
        return "no scenario given";
    if (argv[1][0] == '-')
        return std::string("unknown option ") + argv[1];
    if (argc > 3)
        return std::string("unexpected argument ") + argv[3];
    if (argc == 3 && !ParsePort(argv[2], port))
        return std::string("not a port: ") + argv[2];
    return {};
}

void PrintLogLine(const std::string& line)
{
    std::printf("printsim: %s\n", line.c_str());
    std::fflush(stdout);
}

// The stop signals (and SIGUSR1, which plays the timeline) are blocked in every thread and taken
// by sigwait alone, so no handler runs and the store is removed by the destructors of an
// ordinary return.
sigset_t BlockStopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A reader that closed our stdout must not end the process before its store is removed.
    std::signal(SIGPIPE, SIG_IGN);
    return stopSignals;
}

int Serve(printsim::Scenario scenario, uint16_t port, const sigset_t& stopSignals)
{
    const bool playsAtLaunch = scenario.timeline.startsAtLaunch;
    printsim::PrintSim sim(std::move(scenario), port, &PrintLogLine);
    if (!sim.IsListening()) {
        std::fprintf(stderr, "printsimd: cannot listen on 127.0.0.1:%u\n", port);
        return EXIT_FAILURE;
    }
    std::printf("printsim listening on 127.0.0.1:%u\n", sim.Port());
    std::fflush(stdout);
    if (playsAtLaunch)
        sim.PlayTimeline();
    for (;;) {
        int received = 0;
        sigwait(&stopSignals, &received);
        if (received != SIGUSR1)
            return EXIT_SUCCESS;
        sim.PlayTimeline();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const sigset_t stopSignals = BlockStopSignals();
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(UsageText, stdout);
        return EXIT_SUCCESS;
    }
    uint16_t port = 0;
    const std::string refused = RefusedArgument(argc, argv, port);
    if (!refused.empty()) {
        std::fprintf(stderr, "printsimd: %s\n%s", refused.c_str(), UsageText);
        return ExitUsage;
    }
    printsim::ScenarioFileResult loaded = printsim::LoadScenarioFile(argv[1]);
    if (!loaded.scenario) {
        std::fprintf(stderr, "printsimd: %s\n", loaded.message.c_str());
        return ExitUsage;
    }
    try {
        return Serve(std::move(*loaded.scenario), port, stopSignals);
    } catch (const std::exception& failure) {
        // The store could not be made or filled; it is gone by now. Not status 1, which says
        // the port was taken.
        std::fprintf(stderr, "printsimd: %s\n", failure.what());
        return ExitUsage;
    }
}
