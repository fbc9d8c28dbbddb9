// GetJobs over 10,000 jobs of 50 attributes each, sorted by "time", by "status" and by a text
// column, with five requested columns. The reference is std::stable_sort over the same sort keys
// extracted beforehand: the least a sort of these jobs can cost.
#include "jobs/CDataJobs.h"
#include "jobs/CDataViewInfo.h"
#include "data/CDictionary.h"
#include "gateway/SingletonHolderMod.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwctype>
#include <random>
#include <string>
#include <tuple>

namespace {

using namespace quarn_ap_internal_framework;

constexpr int JobCount = 10000;
constexpr int AttributesPerJob = 50;

// StatusCode finds a text's position here and reads the code at the same position in its own
// table, so an entry added, removed or moved here needs the same change there.
const char* const Statuses[] = {"spooling", "waiting to rip", "waiting to print", "printing",
                                "done printing", "held"};

// Both benchmarks start from these values: MakeRecord turns them into attribute texts for the
// store, while the reference builds its sort keys from them directly.
struct JobValues
{
    std::string status;
    int64_t time = 0;
    std::string queueIndex;
    std::string name;
};

// The fixed seed makes each call return the same jobs. Store and BM_StableSortOfExtractedKeys call
// this separately and rely on that to sort the same data.
std::vector<JobValues> MakeValues()
{
    std::mt19937 random(66);
    std::vector<JobValues> jobs(JobCount);
    for (JobValues& job : jobs) {
        job.status = Statuses[random() % std::size(Statuses)];
        // Times run from 1700000000 to 1700099999. With 10,000 draws from 100,000 values some jobs
        // share a time, so ties do occur.
        job.time = 1700000000 + random() % 100000;
        job.queueIndex = std::to_string(random() % 500);
        job.name = "Job " + std::string(1, static_cast<char>('A' + random() % 26)) +
                   std::to_string(random() % 100000) + ".pdf";
    }
    return jobs;
}

const std::string* Pool(const std::string& text)
{
    const std::string* pooled = nullptr;
    SingletonHolderMod<CDictionary>::GetInstance()->AddWord(text, pooled);
    return pooled;
}

// Builds one job of AttributesPerJob attributes, six of them known keys and the other 44 fillers.
CJobInfo MakeRecord(const JobValues& values, int id)
{
    CJobInfo job;
    const std::pair<std::string, std::string> known[] = {
        {"id", std::to_string(id)},      {"status", values.status},
        {"time", std::to_string(values.time)}, {"queue index", values.queueIndex},
        {"name", values.name},           {"size", std::to_string(id * 1024)},
    };
    // The known keys are spread over the list, as a server's attributes are.
    for (int i = 0, next = 0; i < AttributesPerJob; ++i) {
        // Matches at 4, 13, 22, 31, 40 and 49, one place for each known key. "size" lands on the
        // very last attribute, so a list shorter than 50 would lose it.
        if (i % 9 == 4 && next < static_cast<int>(std::size(known))) {
            job.AddAttribute(CJobAttribute(nullptr, Pool(known[next].first),
                                           Pool(known[next].second)));
            ++next;
            continue;
        }
        // Fillers have the same names in each job and only 97 different values: job 100 gives
        // attribute 0 the text "value 3".
        job.AddAttribute(CJobAttribute(nullptr, Pool("attribute " + std::to_string(i)),
                                       Pool("value " + std::to_string((id + i) % 97))));
    }
    return job;
}

CDataJobs& Store()
{
    // Built on the first call and kept for later ones, so the sort columns share one store. It is
    // never deleted, so its destructor does not run at exit.
    static CDataJobs* store = [] {
        auto* jobs = new CDataJobs;
        const std::vector<JobValues> values = MakeValues();
        for (int i = 0; i < JobCount; ++i)
            jobs->AddJob(L"server", std::to_wstring(i), MakeRecord(values[i], i));
        return jobs;
    }();
    return *store;
}

// The benchmark argument indexes this list, and the reference's switch uses the same numbers: 0
// time, 1 status, 2 name.
const wchar_t* const SortColumns[] = {L"time", L"status", L"name"};

void BM_GetJobs(benchmark::State& state)
{
    // Fetched before the loop, so building the store is not part of the measured time.
    CDataJobs& store = Store();
    const CDataViewInfo view{SortColumns[state.range(0)], L"ViewTypeAllJobs", true};
    const std::vector<CStdStr<wchar_t>> columns{L"name", L"status", L"time", L"size", L"id"};
    CDataJobs::Rows rows;
    for (auto _ : state) {
        store.GetJobs(L"server", columns, rows, &view);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(std::string(view.m_strSortColumn.begin(), view.m_strSortColumn.end()));
    state.SetItemsProcessed(state.iterations() * JobCount);
}
BENCHMARK(BM_GetJobs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Widens byte by byte, which suits the ASCII names made here; lowering makes the order ignore
// case, as "Job A12.pdf" becomes "job a12.pdf".
std::wstring Lowered(const std::string& text)
{
    std::wstring lowered(text.begin(), text.end());
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return lowered;
}

// The status codes of Statuses, in its order.
int StatusCode(const std::string& status)
{
    // Parallel to Statuses: "printing" is at index 3 and gives 64, while "held" gives 0 and so
    // sorts first. The text must be one of Statuses, since the position found is used as an index
    // unchecked.
    constexpr int Codes[] = {1, 4, 32, 64, 256, 0};
    const auto found = std::find(std::begin(Statuses), std::end(Statuses), status);
    return Codes[found - std::begin(Statuses)];
}

// The same orders over keys read before the clock starts: only the sort is timed, on a copy.
template <typename Key> void SortExtracted(benchmark::State& state, const std::vector<Key>& keys)
{
    for (auto _ : state) {
        // A fresh copy each time, because sorting in place would hand the next iteration input
        // already in order. The copy is made inside the measured loop.
        std::vector<Key> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * JobCount);
}

void BM_StableSortOfExtractedKeys(benchmark::State& state)
{
    const std::vector<JobValues> values = MakeValues();
    switch (state.range(0)) {
    case 0: {
        // Earliest time first; the job's index settles equal times.
        std::vector<std::pair<int64_t, int>> keys;
        for (int i = 0; i < JobCount; ++i)
            keys.emplace_back(values[i].time, i);
        SortExtracted(state, keys);
        state.SetLabel("time");
        break;
    }
    case 1: {
        // Status code first, then the queue index compared as text, so "10" comes before "9". The
        // negated time puts the newest job first, and the index makes each key unique.
        std::vector<std::tuple<int, std::string, int64_t, int>> keys;
        for (int i = 0; i < JobCount; ++i)
            keys.emplace_back(StatusCode(values[i].status), values[i].queueIndex,
                              -values[i].time, i);
        SortExtracted(state, keys);
        state.SetLabel("status");
        break;
    }
    default: {
        std::vector<std::tuple<std::wstring, int64_t, int>> keys;
        for (int i = 0; i < JobCount; ++i)
            keys.emplace_back(Lowered(values[i].name), -values[i].time, i);
        SortExtracted(state, keys);
        state.SetLabel("name");
        break;
    }
    }
}
BENCHMARK(BM_StableSortOfExtractedKeys)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
