// A server session of many jobs on a device of many controls, without a window: beginning a UI
// session (every job's settings into the model), the main job of a host, the whole road a host
// takes through the exported functions (deckrun's samples road) and asking whether one setting
// is forbidden for a job while no UI session is open. The session reports the heap it holds
// (glibc's count of bytes in use) beside its time.
#include "FakeHost.h"
#include "FakeToolkit.h"
#include "FolderInEnvironment.h"

#include "JPCtrlData.h"
#include "JPDeviceReader.h"
#include "JPServer.h"
#include "QnControlInfo.h"
#include "propdeck.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int ConstrainingControls = 20;

int g_controlCount = 0; // the controls the reader builds

std::wstring Feature(int number)
{
    return L"Feature" + std::to_wstring(number);
}

// "*Feature<n>" of four options, and "*Target", whose option o1 option B of each of the first
// twenty features forbids.
int32_t ReadBenchDevice(QnControlInfo& model, const std::wstring&)
{
    model.CreateGroup(KeyValue(L"FPMedia", L"Media"), /*atFront=*/false);
    const std::vector<KeyValue> options{{L"None", L"None"}, {L"A", L"A"}, {L"B", L"B"},
                                        {L"C", L"C"}};
    for (int c = 0; c < g_controlCount; ++c) {
        const std::wstring keyword = L"*" + Feature(c);
        model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
        model.CreateControlOptions(keyword, options, false);
    }
    model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(L"*Target", L"Target"), false);
    model.CreateControlOptions(L"*Target", {{L"o0", L"o0"}, {L"o1", L"o1"}, {L"o2", L"o2"}},
                               false);
    std::vector<KeyValue> lines;
    for (int c = 0; c < ConstrainingControls && c < g_controlCount; ++c) {
        lines.emplace_back(L"*" + Feature(c), L"B");
        lines.emplace_back(L"*Target", L"o1");
    }
    model.HandleConstraints(lines);
    return kModelResultOk;
}

// The server's defaults name every control.
std::wstring ServerData(int controls)
{
    std::wstring document = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SDMData>\n"
                            L"  <Configuration locale=\"en\" server=\"srv\" username=\"operator\" "
                            L"ControlScope=\"KRD\" ppdLocation0=\"mem:bench\"/>\n"
                            L"  <Device deviceName=\"Device 0\" deviceID=\"1\">\n"
                            L"    <PPDDefaults>\n";
    for (int c = 0; c < controls; ++c)
        document += L"      <DefaultKeyValue key=\"*" + Feature(c) + L"\" value=\"None\"/>\n";
    document += L"      <DefaultKeyValue key=\"*Target\" value=\"o0\"/>\n"
                L"    </PPDDefaults>\n  </Device>\n</SDMData>\n";
    return document;
}

// Each job sets every control: A, and C in every third control of odd jobs.
std::vector<std::pair<std::wstring, std::wstring>> JobPairs(int job, int controls)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs{{L"ID", std::to_wstring(job)},
                                                             {L"title", L"Job"}};
    for (int c = 0; c < controls; ++c)
        pairs.emplace_back(Feature(c), c % 3 == 0 && job % 2 == 1 ? L"C" : L"A");
    pairs.emplace_back(L"Target", L"o0");
    return pairs;
}

// A job's pairs as the list block a host hands in; the texts live with the object.
class HostJob
{
public:
    HostJob(int job, int controls) : m_pairs(JobPairs(job, controls))
    {
        for (const auto& [key, value] : m_pairs)
            m_entries.push_back(
                {const_cast<wchar_t*>(key.c_str()), const_cast<wchar_t*>(value.c_str())});
        m_list = {m_entries.data(), static_cast<int32_t>(m_entries.size())};
    }
    HostJob(const HostJob&) = delete;
    HostJob& operator=(const HostJob&) = delete;

    const SDMKeyValueList* List() const { return &m_list; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_pairs;
    std::vector<SDMKeyValue> m_entries;
    SDMKeyValueList m_list{};
};

// A server session over a fake host whose device has `controls` controls, holding `jobs` jobs.
class BenchServer
{
public:
    BenchServer(int jobs, int controls)
    {
        g_controlCount = controls;
        SetDeviceDescriptionReader(ReadBenchDevice);
        FakeHost::Scenario scenario;
        scenario.serverData = ServerData(controls);
        m_host = std::make_unique<FakeHost>(std::move(scenario));
        m_handle = m_control.AddServer(m_host->Table());
        m_control.GetServerData(m_handle);
        Server().WaitUntilLoaded();
        for (int job = 0; job < jobs; ++job) {
            const auto pairs = JobPairs(job, controls);
            std::vector<SDMKeyValue> entries;
            for (const auto& [key, value] : pairs)
                entries.push_back({const_cast<wchar_t*>(key.c_str()),
                                   const_cast<wchar_t*>(value.c_str())});
            const SDMKeyValueList list{entries.data(), static_cast<int32_t>(entries.size())};
            Server().AddJob(0, &list, nullptr);
        }
    }
    ~BenchServer()
    {
        m_control.DeleteServer(m_handle);
        SetDeviceDescriptionReader(nullptr);
    }

    JPServer& Server() { return *m_control.GetServer(m_handle); }
    JPCtrlData& Control() { return m_control; }
    int32_t Handle() const { return m_handle; }

private:
    FolderInEnvironment m_preferences{"XDG_CONFIG_HOME"};
    FakeToolkit m_toolkit;
    std::unique_ptr<FakeHost> m_host;
    JPCtrlData m_control;
    int32_t m_handle = -1;
};

// Begins a UI session over every job as JP1_1BeginUISession does, then deletes it (the jobs go
// back to the server session for the next round).
void BM_BeginUISession(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int controls = static_cast<int>(state.range(1));
    BenchServer bench(jobs, controls);
    const JPUIInfo info{};
    double sessionMB = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        const int32_t id = bench.Control().CreateUISession(bench.Handle(), 1);
        bench.Control().BeginUISession(id, &info);
        state.PauseTiming();
        sessionMB = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        state.ResumeTiming();
        bench.Control().DeleteUISession(id);
    }
    state.SetItemsProcessed(state.iterations() * jobs * controls);
    state.counters["sessionMB"] = sessionMB;
}
BENCHMARK(BM_BeginUISession)
    ->Args({10, 3000})
    ->Args({100, 300})
    ->Args({100, 1000})
    ->Args({100, 3000})
    ->Args({1000, 300})
    ->Args({1000, 3000})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The main job of a host without a window, as JP1_1OpenUI runs it with a pair to set: a UI
// session over every job, the pair set for all of them, each job's settings read back from the
// model and handed back to the server session.
void BM_OpenUI(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int controls = static_cast<int>(state.range(1));
    BenchServer bench(jobs, controls);
    const JPUIInfo info{};
    wchar_t key[] = L"Feature1";
    wchar_t value[] = L"C";
    SDMKeyValue pair{key, value};
    const SDMKeyValueList pairs{&pair, 1};
    for (auto _ : state) {
        const int32_t id = bench.Control().CreateUISession(bench.Handle(), 1);
        bench.Control().BeginUISession(id, &info);
        JPRETURN_CODE returnCode = -1;
        bench.Control().OpenUI(id, &info, nullptr, &returnCode, &pairs);
        if (returnCode != 0)
            state.SkipWithError("the jobs were not saved");
    }
    state.SetItemsProcessed(state.iterations() * jobs * controls);
}
BENCHMARK(BM_OpenUI)
    ->ArgsProduct({{100, 300, 1000, 3000}, {100, 300, 1000, 3000}})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// What a host reads back of its jobs, as deckrun's road does it: every job's id and settings,
// the first job's locked keys and watermarks; every block goes back through JP1_1Free.
void ReadJobsBack(void* handle)
{
    int32_t count = 0;
    JP1_1GetJobCount(handle, &count);
    for (int32_t job = 0; job < count; ++job) {
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        JP1_1GetJobKeyValues(handle, job, &id, &settings);
        JP1_1Free(reinterpret_cast<void**>(&id));
        JP1_1Free(reinterpret_cast<void**>(&settings));
        if (job != 0)
            continue;
        SDMKeyValueList* locked = nullptr;
        JP1_1GetJobLockedKeys(handle, &locked);
        JP1_1Free(reinterpret_cast<void**>(&locked));
        SDMKeyValueList* watermarks = nullptr;
        JP1_1GetWatermarks(handle, &watermarks);
        JP1_1Free(reinterpret_cast<void**>(&watermarks));
    }
}

// The whole road of a host without a window, through the exported functions in deckrun's order
// on its samples: a server session, the jobs handed in and read back, one constraint question
// per job, a UI session begun and deleted, a pair set through the constraint check with the
// window (which saves the jobs), the main job's window and the end of the session; the jobs are
// read back after each step that may change them. Compare with BM_OpenUI of the same size: one
// session of the main job.
void BM_HostRoad(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int controls = static_cast<int>(state.range(1));
    g_controlCount = controls;
    SetDeviceDescriptionReader(ReadBenchDevice);
    FolderInEnvironment preferences("XDG_CONFIG_HOME");
    FakeToolkit toolkit;
    toolkit.hasApp = true;
    FakeHost::Scenario scenario;
    scenario.serverData = ServerData(controls);
    FakeHost host(std::move(scenario));
    std::vector<std::unique_ptr<HostJob>> hostJobs;
    for (int job = 0; job < jobs; ++job)
        hostJobs.push_back(std::make_unique<HostJob>(job, controls));
    const SDMKeyValueList noPairs{nullptr, 0};
    const JPUIInfo info{"bench", "", 0x2000};
    wchar_t askedKey[] = L"Target";
    wchar_t askedValue[] = L"o1";
    const SDMKeyValue asked{askedKey, askedValue};
    wchar_t setKey[] = L"Feature1";
    wchar_t setValue[] = L"C";
    const SDMKeyValue set{setKey, setValue};
    for (auto _ : state) {
        void* handle = nullptr;
        if (JP1_1BeginSession(host.Table(), &handle) != 0) {
            state.SkipWithError("no server session");
            break;
        }
        while (JP1_1IsServerReady(handle) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const auto& job : hostJobs)
            JP1_1SetJobKeyValues(handle, job->List());
        JP1_1SetJobLockedKeys(handle, &noPairs);
        JP1_1SetWatermarks(handle, &noPairs);
        ReadJobsBack(handle);
        for (int32_t job = 0; job < jobs; ++job)
            benchmark::DoNotOptimize(
                IsKeyValueConstrained(handle, nullptr, 1, &asked, job, /*showWindow=*/false));
        int32_t uiSession = -1;
        if (JP1_1BeginUISession(handle, &info, 1, &uiSession) == 0) {
            int32_t count = 0;
            JP1_1GetJobCount(handle, &count);
            JP1_1DeleteUISession(uiSession);
        }
        ReadJobsBack(handle);
        if (IsKeyValueConstrained(handle, nullptr, 1, &set, 0, /*showWindow=*/true) == 0)
            state.SkipWithError("the pair was not taken");
        ReadJobsBack(handle);
        JPRETURN_CODE returnCode = -1;
        JP1_1OpenUI(handle, &info, 1, nullptr, &returnCode);
        JP1_1EndUISession(handle);
        JP1_1EndSession(handle);
        JP1_1DllEnd();
    }
    SetDeviceDescriptionReader(nullptr);
    state.SetItemsProcessed(state.iterations() * jobs * controls);
}
BENCHMARK(BM_HostRoad)
    ->Args({100, 300})
    ->Args({100, 3000})
    ->Args({1000, 300})
    ->Args({1000, 3000})
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Whether "*Target" o1 is forbidden for job 0 while no UI session is open: no forbidding option
// is in force, so every constraint of o1 is looked at.
void BM_IsKeyValueConstrained(benchmark::State& state)
{
    const int controls = static_cast<int>(state.range(0));
    BenchServer bench(1, controls);
    wchar_t key[] = L"Target";
    wchar_t value[] = L"o1";
    const SDMKeyValue pair{key, value};
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Server().IsKeyValueConstrained(1, pair, 0));
    state.SetItemsProcessed(state.iterations() * controls);
}
BENCHMARK(BM_IsKeyValueConstrained)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);

} // namespace
