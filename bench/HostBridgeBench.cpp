// JPWOpenUI in scope 1 with the read flag for 50 jobs of a simulated server whose job read
// answers after 1 ms, through the module's server-data functions and the recording stand-in for
// the job-properties API (its window returns at once): the bridge's fetch and hand-over road.
// Beside it the same 50 reads through SDMGetJobProperties alone, and 50 single requests with the
// same latency (a default read through the gateway) as the floor. Reports requests per open.
#include "SDMBenchSession.h"

#include "BridgeDocuments.h"
#include "JPBridgeCodes.h"
#include "ServerBridgeApi.h"

#include "FakeToolkit.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bridge_documents;

// Also the number of single requests per iteration in BM_RequestFloor, so one iteration of each
// benchmark covers the same 50 round trips and their times compare directly.
constexpr int Jobs = 50;
constexpr int32_t LatencyMs = 1;
// These names serve twice: they pick the operation that gets the latency, and JobRead is also
// matched against the server's call log, so it must be spelled exactly as the server records it.
const std::string JobRead = "JOBM_getJobAttributes";
const std::string DefaultRead = "ATTR_getDefault";

// JobsText builds the same ids, J0 to J49, as wide text. The two must stay alike, or the bridge
// asks for jobs the server does not have.
std::string JobId(int job)
{
    return "J" + std::to_string(job);
}

// One device whose description file the first run downloads, and the jobs.
printsim::Scenario JobsServer()
{
    printsim::Scenario scenario;
    // SessionText logs in with this user, so a change here needs the same change there.
    scenario.AddUser("admin", "secret").AddDevice("Front_1", "Front printer");
    printsim::Device& device = scenario.devices.back();
    device.strings["en"]["ctx"]["key"] = "text";
    device.files["Front.ppd"] = "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n";
    // BM_RequestFloor asks for this option by name.
    device.defaults["Option0"] = "Value0";
    for (int job = 0; job < Jobs; ++job) {
        scenario.AddJob(JobId(job), {printsim::Attribute{"Copies", std::string("2"), {}, 0},
                                     printsim::Attribute{"Duplex", std::string("None"), {}, 0}});
    }
    return scenario;
}

std::wstring SessionText(const std::filesystem::path& folder)
{
    return SessionDocument(Attribute(L"ServerIPAddress", L"127.0.0.1") +
                           Attribute(L"UserID", L"admin") + Attribute(L"Pswd", L"secret") +
                           Attribute(L"Locale", L"en") + Attribute(L"Encoding", L"UTF8") +
                           Attribute(L"TemporaryPath", folder.wstring()));
}

std::wstring JobsText()
{
    // Each job carries its id and no properties; with the read flag set, the properties have to
    // come from the server.
    std::wstring text = L"<JPData><JobConfiguration" +
                        Attribute(L"PropertiesReadFromServer", L"true") + L"/><ListOfJobs>";
    for (int job = 0; job < Jobs; ++job)
        text += L"<JobProperties" + Attribute(L"JobID", L"J" + std::to_wstring(job)) + L"/>";
    return text + L"</ListOfJobs></JPData>";
}

// The operations called since a mark, each named once, in order of first call.
std::string OperationsSince(printsim::ServerState& server, std::size_t mark)
{
    // A mark is a length of the call log taken earlier, so it is also the index of the first call
    // made after it. Calls A, B, A after the mark give "A+B".
    const std::vector<std::string> calls = server.Calls();
    std::string names;
    for (std::size_t i = mark; i < calls.size(); ++i) {
        if (names.find(calls[i]) == std::string::npos)
            names += (names.empty() ? "" : "+") + calls[i];
    }
    return names;
}

// Counts over the whole log, set-up included, so a caller takes the count before its loop and
// subtracts it.
std::size_t CallsOf(printsim::ServerState& server, const std::string& operation)
{
    std::size_t count = 0;
    for (const std::string& call : server.Calls())
        count += call == operation ? 1 : 0;
    return count;
}

// Both marks must be taken after the set-up and before the timed loop, or connection calls are
// counted as requests. The counters are averages per iteration: 1000 job reads over 20 iterations
// show as 50.
void Report(benchmark::State& state, SDMBenchSession& server, std::size_t mark,
            std::size_t readMark)
{
    const std::size_t requests = server.CallCount() - mark;
    const std::size_t reads = CallsOf(server.Server(), JobRead) - readMark;
    state.SetLabel(OperationsSince(server.Server(), mark));
    state.counters["server_calls"] =
        benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kAvgIterations);
    state.counters["job_reads"] =
        benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}

// A connected bridge session; the first open has judged the connection.
class BridgeSession
{
public:
    BridgeSession()
    {
        m_toolkit.hasApp = true;
        // The toolkit's yield is what makes the recording API deliver, so a wait that yields can
        // make progress. The callback holds this object's address.
        m_toolkit.onYield = [this] { m_api.Deliver(); };
        m_api.returnCode = 1;
        const std::wstring session = SessionText(m_folder);
        int32_t result = 0;
        // The open runs only if the session began. Its document names no jobs, so the connection
        // is made here without a job read, ahead of the caller's marks.
        m_isOpen = JPWBeginSession(session.c_str(), &m_handle) == 0 &&
                   JPWOpenUI(m_handle, nullptr, L"<JPData/>", &result, nullptr) == 0;
    }
    ~BridgeSession()
    {
        // The session ends first, while the folder, the API and the toolkit it was set up with
        // still exist; the members go after this body.
        JPWEndSession(m_handle);
        std::filesystem::remove_all(m_folder);
    }
    // A copy would end the same session twice, and its yield callback would still point at the
    // first object.
    BridgeSession(const BridgeSession&) = delete;
    BridgeSession& operator=(const BridgeSession&) = delete;

    bool IsOpen() const { return m_isOpen; }
    int32_t Open(const std::wstring& jobs)
    {
        int32_t result = 0;
        return JPWOpenUI(m_handle, nullptr, jobs.c_str(), &result, nullptr);
    }
    // A running total since construction; take the difference of two readings.
    std::size_t JobsHandedOver() const { return m_api.jobsHandedOver.size(); }

private:
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    const std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("HostBridgeBench-" + std::to_string(getpid()));
    ServerBridgeApi m_api;
    FakeToolkit m_toolkit;
    void* m_handle = nullptr;
    bool m_isOpen = false;
};

void BM_OpenUIReadingJobs(benchmark::State& state)
{
    // The bridge makes its own connection, so the server starts without one. Declared before the
    // bridge, it outlives it, and the session can still end against a running server.
    SDMBenchSession server(JobsServer(), SDMBenchSession::Start::Unconnected);
    BridgeSession bridge;
    if (!bridge.IsOpen()) {
        state.SkipWithError("the bridge did not connect");
        return;
    }
    server.Server().SetLatency(JobRead, LatencyMs);
    const std::wstring jobs = JobsText();
    const std::size_t mark = server.CallCount();
    const std::size_t readMark = CallsOf(server.Server(), JobRead);
    const std::size_t handedMark = bridge.JobsHandedOver();
    for (auto _ : state) {
        if (bridge.Open(jobs) != 0)
            state.SkipWithError("the open failed");
    }
    Report(state, server, mark, readMark);
    // 50 here means that every open handed over as many jobs as its document lists.
    state.counters["jobs_handed_over"] = benchmark::Counter(
        static_cast<double>(bridge.JobsHandedOver() - handedMark), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenUIReadingJobs)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JobReadsAlone(benchmark::State& state)
{
    SDMBenchSession server(JobsServer());
    server.Server().SetLatency(JobRead, LatencyMs);
    std::vector<std::string> ids;
    for (int job = 0; job < Jobs; ++job)
        ids.push_back(JobId(job));
    const std::size_t mark = server.CallCount();
    const std::size_t readMark = CallsOf(server.Server(), JobRead);
    for (auto _ : state) {
        for (const std::string& id : ids) {
            SDMKeyValueList* list = nullptr;
            if (SDMGetJobProperties(&server.Session(), id.c_str(), &list) != kSDMOk)
                state.SkipWithError("a job read failed");
            // Each read's list is released inside the timed loop, so the release is part of the
            // measured cost.
            SDMFreeMemory(&server.Session(), reinterpret_cast<void**>(&list));
        }
    }
    Report(state, server, mark, readMark);
}
BENCHMARK(BM_JobReadsAlone)->Unit(benchmark::kMillisecond)->Iterations(20);

// The requests run one after another, each waiting for its answer, so 50 answers at 1 ms each put
// an iteration at 50 ms or more.
void BM_RequestFloor(benchmark::State& state)
{
    using namespace quarn_ap_internal_framework;
    SDMBenchSession server(JobsServer());
    server.Server().SetLatency(DefaultRead, LatencyMs);
    CApplicationProcessor& gateway = *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    std::map<std::string, std::string> options = {{"Option0", ""}};
    const std::size_t mark = server.CallCount();
    for (auto _ : state) {
        for (int request = 0; request < Jobs; ++request) {
            if (gateway.BlockUpdateDefaultOptions(L"127.0.0.1", 0, options) != kApOk)
                state.SkipWithError("the default read failed");
        }
    }
    // The read mark is taken after the loop here, so job_reads comes out as 0; this benchmark's
    // requests show in server_calls.
    Report(state, server, mark, CallsOf(server.Server(), JobRead));
}
BENCHMARK(BM_RequestFloor)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
