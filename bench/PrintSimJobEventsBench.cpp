// 10,000 job events of a scenario's timeline, played by printsimd as a process of its own and
// delivered through c10's job stream into the module's job model (CDataJobs), beside the same
// timeline played by the simulated server in this process: events per second, and the peak
// resident memory of this process and of printsimd.
#include "C10Connection.h"
#include "jobs/CDataJobs.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace {

using quarn_ap_internal_framework::CDataJobs;

constexpr int JobCount = 5000; // each added, then given a new status: two events a job
constexpr int EventCount = 2 * JobCount;

// A scenario whose timeline adds JobCount jobs and changes each one's status, all at once.
std::string WriteScenario()
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("printsim-bench-" + std::to_string(getpid()) + ".xml");
    std::ofstream file(path);
    file << "<printserver><user name=\"admin\" password=\"secret\"/>"
            "<device name=\"Printer_1\"/><timeline start=\"signal\">\n";
    for (int i = 0; i < JobCount; ++i)
        file << "<at ms=\"0\" do=\"addJob\" job=\"job-" << i
             << "\"><attribute name=\"title\" value=\"Job " << i
             << "\"/><attribute name=\"status\" value=\"spooled\"/>"
                "<attribute name=\"pages\" value=\"12\"/></at>\n";
    for (int i = 0; i < JobCount; ++i)
        file << "<at ms=\"0\" do=\"setJobStatus\" job=\"job-" << i << "\" value=\"printed\"/>\n";
    file << "</timeline></printserver>\n";
    return path.string();
}

const std::string& ScenarioPath()
{
    static const std::string path = WriteScenario();
    return path;
}

// The peak resident size of a process, in KiB ("VmHWM").
double PeakKiB(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return 0;
}

// The job stream of one connection into a job model, counting what arrived.
class JobModelFeed
{
public:
    explicit JobModelFeed(uint16_t port) : m_connection(port)
    {
        ConcordSessionHandle* session = m_connection.JobManager();
        ok = session != nullptr &&
             JOBM_getFilteredEvents(session, 0, 1, nullptr, &Arrived, this, &m_ticket) == 0 &&
             NB_waitForProgress(&m_ticket, 0.0f, 0) == 0;
    }
    ~JobModelFeed() { NB_cancel_block_destroy(&m_ticket); }

    // Waits until `count` more events than before reached the model.
    void WaitFor(long count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const long target = m_base + count;
        m_arrived.wait(lock, [&] { return m_count >= target; });
        m_base = target;
    }

    bool ok = false;

private:
    static void Arrived(ConcordJobEvent* event, void* self)
    {
        auto& feed = *static_cast<JobModelFeed*>(self);
        feed.m_jobs.Update(event);
        {
            std::lock_guard<std::mutex> lock(feed.m_mutex);
            ++feed.m_count;
        }
        feed.m_arrived.notify_all();
    }

    C10Connection m_connection;
    ConcordNBTicket m_ticket{};
    CDataJobs m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    long m_count = 0; // guarded by m_mutex
    long m_base = 0;  // guarded by m_mutex
};

// printsimd on the bench's scenario; stopped with SIGTERM.
class PrintSimd
{
public:
    PrintSimd()
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* const arguments[] = {PRINTSIMD, ScenarioPath().c_str(), nullptr};
        if (posix_spawn(&m_child, PRINTSIMD, &actions, nullptr,
                        const_cast<char* const*>(arguments), environ) != 0)
            m_child = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_output = fdopen(out[0], "r");
        char line[128];
        unsigned port = 0;
        if (std::fgets(line, sizeof line, m_output) != nullptr &&
            std::sscanf(line, "printsim listening on 127.0.0.1:%u", &port) == 1)
            m_port = static_cast<uint16_t>(port);
        // The log lines that follow are read and dropped, so printsimd never waits on its pipe.
        m_drain = std::thread([this] {
            char dropped[512];
            while (std::fgets(dropped, sizeof dropped, m_output) != nullptr) {
            }
        });
    }
    ~PrintSimd()
    {
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        m_drain.join();
        std::fclose(m_output);
    }
    uint16_t Port() const { return m_port; }
    void Play() const { kill(m_child, SIGUSR1); }
    double PeakKiB() const { return ::PeakKiB(std::to_string(m_child)); }

private:
    pid_t m_child = -1;
    FILE* m_output = nullptr;
    uint16_t m_port = 0;
    std::thread m_drain;
};

void BM_JobEventsFromPrintsimdProcess(benchmark::State& state)
{
    PrintSimd server;
    JobModelFeed feed(server.Port());
    if (!feed.ok) {
        state.SkipWithError("printsimd did not serve the job stream");
        return;
    }
    for (auto _ : state) {
        server.Play();
        feed.WaitFor(EventCount);
    }
    state.counters["peakKiB"] = PeakKiB("self");
    state.counters["printsimdPeakKiB"] = server.PeakKiB();
    state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(BM_JobEventsFromPrintsimdProcess)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_JobEventsFromInProcessServer(benchmark::State& state)
{
    printsim::ScenarioFileResult loaded = printsim::LoadScenarioFile(ScenarioPath());
    printsim::PrintSim sim(std::move(*loaded.scenario));
    JobModelFeed feed(sim.Port());
    if (!feed.ok) {
        state.SkipWithError("the server did not serve the job stream");
        return;
    }
    for (auto _ : state) {
        sim.PlayTimeline();
        feed.WaitFor(EventCount);
    }
    state.counters["peakKiB"] = PeakKiB("self");
    state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(BM_JobEventsFromInProcessServer)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
