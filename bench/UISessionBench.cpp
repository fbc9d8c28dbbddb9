// A server session of many jobs on a device of many controls, without a window: beginning a UI
// session (every job's settings into the model), the main job of a host, the whole road deckrun
// takes through the exported functions on its samples, and asking whether one setting is
// forbidden for a job while no UI session is open. The session reports the heap it holds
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

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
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

// Hosts and the module write keys with or without their leading '*'.
std::wstring_view BareKey(std::wstring_view key)
{
    return !key.empty() && key[0] == L'*' ? key.substr(1) : key;
}

// A host's job: its pairs, and the list block over them that the host hands in.
class HostJob
{
public:
    HostJob(int job, int controls) : m_pairs(JobPairs(job, controls)) { MakeList(); }
    HostJob(const HostJob&) = delete;
    HostJob& operator=(const HostJob&) = delete;

    const std::wstring& Id() const { return m_pairs.front().second; }
    const SDMKeyValueList* List() const { return &m_list; }

    // As deckrun takes back what a UI session saved: each setting replaces the value of the
    // job's pair of its key, or is appended.
    void LaySettingsOver(const SDMKeyValueList* settings)
    {
        for (int32_t i = 0; settings != nullptr && i < settings->nCount; ++i) {
            const SDMKeyValue& entry = settings->pKeyValues[i];
            const std::wstring_view key = BareKey(entry.szKey != nullptr ? entry.szKey : L"");
            const wchar_t* value = entry.szValue != nullptr ? entry.szValue : L"";
            const auto same = std::find_if(m_pairs.begin(), m_pairs.end(), [key](const auto& pair) {
                return BareKey(pair.first) == key;
            });
            if (same != m_pairs.end())
                same->second = value;
            else
                m_pairs.emplace_back(key, value);
        }
        MakeList();
    }

private:
    // The entries point into the pairs' texts: made again whenever a pair changes.
    void MakeList()
    {
        m_entries.clear();
        for (const auto& [key, value] : m_pairs)
            m_entries.push_back(
                {const_cast<wchar_t*>(key.c_str()), const_cast<wchar_t*>(value.c_str())});
        m_list = {m_entries.data(), static_cast<int32_t>(m_entries.size())};
    }

    std::vector<std::pair<std::wstring, std::wstring>> m_pairs; // the "ID" first
    std::vector<SDMKeyValue> m_entries;
    SDMKeyValueList m_list{};
};

using HostJobs = std::vector<std::unique_ptr<HostJob>>;

HostJobs MakeHostJobs(int jobs, int controls)
{
    HostJobs made;
    for (int job = 0; job < jobs; ++job)
        made.push_back(std::make_unique<HostJob>(job, controls));
    return made;
}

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

// Reads every job's id and settings and hands them to `take`; the blocks go back through
// JP1_1Free.
template <typename Take> void ReadEachJob(void* handle, Take&& take)
{
    int32_t count = 0;
    JP1_1GetJobCount(handle, &count);
    for (int32_t job = 0; job < count; ++job) {
        wchar_t* id = nullptr;
        SDMKeyValueList* settings = nullptr;
        JP1_1GetJobKeyValues(handle, job, &id, &settings);
        take(job, id, settings);
        JP1_1Free(reinterpret_cast<void**>(&id));
        JP1_1Free(reinterpret_cast<void**>(&settings));
    }
}

void ReadLockedKeysAndWatermarks(void* handle)
{
    SDMKeyValueList* locked = nullptr;
    JP1_1GetJobLockedKeys(handle, &locked);
    JP1_1Free(reinterpret_cast<void**>(&locked));
    SDMKeyValueList* watermarks = nullptr;
    JP1_1GetWatermarks(handle, &watermarks);
    JP1_1Free(reinterpret_cast<void**>(&watermarks));
}

// What deckrun reads back of its jobs to print them: every job's id and settings, the first
// job's locked keys and watermarks.
void ReadJobsBack(void* handle)
{
    ReadEachJob(handle, [handle](int32_t job, const wchar_t*, const SDMKeyValueList*) {
        if (job == 0)
            ReadLockedKeysAndWatermarks(handle);
    });
}

// Every job handed in, then the locked keys and watermarks (none here).
void HandIn(void* handle, const HostJobs& hostJobs)
{
    const SDMKeyValueList none{nullptr, 0};
    for (const auto& job : hostJobs)
        JP1_1SetJobKeyValues(handle, job->List());
    JP1_1SetJobLockedKeys(handle, &none);
    JP1_1SetWatermarks(handle, &none);
}

// As deckrun takes back what a UI session saved into the jobs: every job's saved settings laid
// over the host's job of its id, then the locked keys and watermarks read.
void TakeSavedJobs(void* handle, HostJobs& hostJobs)
{
    ReadEachJob(handle, [&hostJobs](int32_t, const wchar_t* id, const SDMKeyValueList* settings) {
        const std::wstring_view savedId = id != nullptr ? id : L"";
        const auto same = std::find_if(hostJobs.begin(), hostJobs.end(),
                                       [savedId](const auto& job) { return job->Id() == savedId; });
        if (same != hostJobs.end())
            (*same)->LaySettingsOver(settings);
    });
    ReadLockedKeysAndWatermarks(handle);
}

// deckrun's road on its samples (hosts/deckrun/HostRoad.cpp), through the exported functions
// without a window: a server session; the jobs handed in and read back; one constraint question
// per job; a UI session begun and deleted, the jobs read back; a pair set through the constraint
// check with the window (which saves the jobs), the jobs read back; the saved settings taken
// back and laid over the host's jobs, which are handed in again whole and read back; the main
// job's window over them, and the end of the session. Compare with BM_OpenUI of the same size:
// one session of the main job.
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
    HostJobs hostJobs = MakeHostJobs(jobs, controls);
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
        HandIn(handle, hostJobs);
        ReadJobsBack(handle);
        int32_t count = 0;
        JP1_1GetJobCount(handle, &count);
        for (int32_t job = 0; job < count; ++job)
            benchmark::DoNotOptimize(
                IsKeyValueConstrained(handle, nullptr, 1, &asked, job, /*showWindow=*/false));
        int32_t uiSession = -1;
        if (JP1_1BeginUISession(handle, &info, 1, &uiSession) == 0) {
            JP1_1GetJobCount(handle, &count);
            JP1_1DeleteUISession(uiSession);
        }
        ReadJobsBack(handle);
        if (IsKeyValueConstrained(handle, nullptr, 1, &set, 0, /*showWindow=*/true) == 0)
            state.SkipWithError("the pair was not taken");
        ReadJobsBack(handle);
        TakeSavedJobs(handle, hostJobs);
        HandIn(handle, hostJobs);
        ReadJobsBack(handle);
        JPRETURN_CODE returnCode = -1;
        JP1_1OpenUI(handle, &info, 1, nullptr, &returnCode);
        JP1_1EndUISession(handle);
        JP1_1EndSession(handle);
        JP1_1DllEnd();
        state.PauseTiming();
        hostJobs = MakeHostJobs(jobs, controls); // the next round starts from the host's own
        state.ResumeTiming();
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
