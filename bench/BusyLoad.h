#pragma once
// A load on the processors the benchmark may use, made inside its own run: busy processes that
// only spin, started with the scope and killed at its end, so a road and its floor meet the same
// competition. Processes, not threads, so that the benchmark's own counts of its threads' context
// switches leave them out. Beside it, those counts.

#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class BusyLoad
{
public:
    // `perProcessor` busy processes for each processor of the caller's affinity set (0: none).
    explicit BusyLoad(int64_t perProcessor)
    {
        cpu_set_t processors;
        CPU_ZERO(&processors);
        sched_getaffinity(0, sizeof processors, &processors);
        const int64_t count = perProcessor * CPU_COUNT(&processors);
        const pid_t parent = getpid();
        for (int64_t i = 0; i < count; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                // Only async-signal-safe calls after fork in a threaded process.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent)
                    _exit(0);
                for (volatile uint64_t turns = 0;; turns = turns + 1) {
                }
            }
            if (child > 0)
                m_children.push_back(child);
        }
    }
    ~BusyLoad()
    {
        for (pid_t child : m_children)
            kill(child, SIGKILL);
        for (pid_t child : m_children)
            waitpid(child, nullptr, 0);
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

    std::size_t Processes() const { return m_children.size(); }

private:
    std::vector<pid_t> m_children;
};

// Context switches so far, voluntary and not: of the calling thread as /proc/self/status gives
// them when the caller is the process's first thread (a benchmark's), and of every thread the
// process has run, the ended ones included.
struct ContextSwitches
{
    int64_t caller = 0;
    int64_t process = 0;

    static ContextSwitches Now()
    {
        ContextSwitches now;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                now.caller += std::stoll(line.substr(line.find(':') + 1));
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        now.process = usage.ru_nvcsw + usage.ru_nivcsw;
        return now;
    }
};

// Reports the context switches per iteration since it was made, as counters of `state`: made
// right before the timed loop, it counts that loop (paused parts included).
class SwitchesPerIteration
{
public:
    explicit SwitchesPerIteration(benchmark::State& state)
        : m_state(state), m_start(ContextSwitches::Now())
    {}
    ~SwitchesPerIteration()
    {
        const ContextSwitches end = ContextSwitches::Now();
        using benchmark::Counter;
        m_state.counters["caller_switches"] =
            Counter(static_cast<double>(end.caller - m_start.caller), Counter::kAvgIterations);
        m_state.counters["switches"] =
            Counter(static_cast<double>(end.process - m_start.process), Counter::kAvgIterations);
    }
    SwitchesPerIteration(const SwitchesPerIteration&) = delete;
    SwitchesPerIteration& operator=(const SwitchesPerIteration&) = delete;

private:
    benchmark::State& m_state;
    const ContextSwitches m_start;
};
