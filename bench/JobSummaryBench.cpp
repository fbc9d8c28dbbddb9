// The job-summary engine on a server of 5,000 jobs of 20 attributes, 1,000 of them ripping:
// 50,000 job events through a subscription to the delivered summary that follows the last one,
// beside the same events delivered by c10 to a callback that only counts them; one summary
// built from the job list, beside a copy of every job's attributes; one thumbnail taken in for
// the job at the list's end, beside a hash lookup and a copy of the image; and the resident
// memory of the engine's list with a 20 KB thumbnail held per ripping job.
#include "C10Connection.h"
#include "ScopedEnvironment.h"
#include "SpecialSubscription.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

using namespace special;

constexpr int32_t JobCount = 5000;
constexpr int32_t RippingJobs = 1000;
constexpr int32_t EventCount = 50000;
constexpr std::size_t ThumbnailBytes = 20000;

std::string JobId(int32_t index)
{
    char id[16];
    std::snprintf(id, sizeof id, "%05d", index);
    return id;
}

std::vector<printsim::Attribute> JobAttributes(int32_t index)
{
    const bool ripping = index < RippingJobs;
    return {{"ID", JobId(index), {}},
            {"status", "active", {}},
            {"username", "operator", {}},
            {"is spooling?", index % 7 == 0 ? "yes" : "no", {}},
            {"is ripping?", ripping ? "yes" : "no", {}},
            {"is printing?", index % 11 == 0 ? "yes" : "no", {}},
            {"title", "Job " + JobId(index), {}},
            {"utf8title", "Job " + JobId(index), {}},
            {"pdl error", "", {}},
            {"device index", "0", {}},
            {"device pretty name", "Front printer", {}},
            {"size", "1048576", {}},
            {"num pages", "24", {}},
            {"collated page order", "yes", {}},
            {"copies printed", "0", {}},
            {"current page copies printed", "0", {}},
            {"most recent thumbnail", "1", {}},
            {"num copies", "1", {}},
            {"rip 0", "", {{"rip index", "0", {}}, {"rip name", "RIP A", {}}, {"bytes ripped", "0", {}}}},
            {"job note", "", {}}};
}

printsim::Scenario BigServer()
{
    printsim::Scenario scenario;
    scenario.AddUser("guest", "");
    for (int32_t i = 0; i < JobCount; ++i)
        scenario.AddJob(JobId(i), JobAttributes(i));
    return scenario;
}

// The stream of events: each names a job and changes a number the job stores.
printsim::JobEvent EventNumber(int32_t n)
{
    const int32_t job = n % JobCount;
    if (job < RippingJobs)
        return {3, JobId(job), 0, {{"rip 0", "", {{"bytes ripped", std::to_string(n), {}}}}}};
    return {3, JobId(job), 0, {{"num pages", std::to_string(n % 500), {}}}};
}

const printsim::JobEvent FinalEvent{1, "zzzzz", 0, {{"is spooling?", "yes", {}}}};

class SummaryWaiter
{
public:
    static int32_t Take(ConcordJobSummaryEvent* summary, void* self)
    {
        auto* waiter = static_cast<SummaryWaiter*>(self);
        const bool final = summary->spoolingCount > 0 &&
                           std::strcmp(summary->spooling[0].jobId, FinalEvent.jobId.c_str()) == 0;
        std::lock_guard<std::mutex> lock(waiter->m_mutex);
        ++waiter->m_count;
        waiter->m_final = waiter->m_final || final;
        waiter->m_changed.notify_all();
        return 0;
    }
    void WaitForFinal()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_final; });
    }
    void WaitForFirst()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count > 0; });
    }
    int32_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int32_t m_count = 0;
    bool m_final = false;
};

void BM_EventsThroughTheEngine(benchmark::State& state)
{
    std::vector<printsim::JobEvent> events;
    for (int32_t n = 0; n < EventCount; ++n)
        events.push_back(EventNumber(n));
    for (auto _ : state) {
        state.PauseTiming();
        printsim::PrintSim sim(BigServer());
        ScopedEnvironment port("CONCORD_PORT", std::to_string(sim.Port()));
        C10Connection connection(sim.Port());
        ConcordSessionHandle* session = connection.JobManager();
        SummaryWaiter waiter;
        ConcordNBTicket ticket{0, nullptr};
        SPECIAL_getEventsEx2(session, SummaryWaiter::Take, &waiter, &ticket);
        waiter.WaitForFirst();
        sim.Server().WaitForInterest(ConcordJobEventCode, 1);
        state.ResumeTiming();
        for (const printsim::JobEvent& event : events)
            sim.SendJobEvent(event);
        sim.SendJobEvent(FinalEvent);
        waiter.WaitForFinal();
        state.PauseTiming();
        state.counters["summaries"] = waiter.Count();
        NB_cancel(&ticket);
        NB_block(&ticket);
        NB_destroy(&ticket);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (EventCount + 1));
}
BENCHMARK(BM_EventsThroughTheEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Counted
{
    std::atomic<int32_t> events{0};
    static void Take(ConcordJobEvent*, void* self) { ++static_cast<Counted*>(self)->events; }
};

void BM_EventsToACountingCallback(benchmark::State& state)
{
    std::vector<printsim::JobEvent> events;
    for (int32_t n = 0; n < EventCount; ++n)
        events.push_back(EventNumber(n));
    for (auto _ : state) {
        state.PauseTiming();
        printsim::PrintSim sim(BigServer());
        C10Connection connection(sim.Port());
        ConcordSessionHandle* session = connection.JobManager();
        Counted counted;
        ConcordNBTicket ticket{0, nullptr};
        JOBM_getFilteredEvents(session, 0, 1, nullptr, Counted::Take, &counted, &ticket);
        sim.Server().WaitForInterest(ConcordJobEventCode, 1);
        state.ResumeTiming();
        for (const printsim::JobEvent& event : events)
            sim.SendJobEvent(event);
        sim.SendJobEvent(FinalEvent);
        while (counted.events.load() < EventCount + 1)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.PauseTiming();
        NB_cancel(&ticket);
        NB_block(&ticket);
        NB_destroy(&ticket);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (EventCount + 1));
}
BENCHMARK(BM_EventsToACountingCallback)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A job list as the initial read leaves it, without a server: thumbnails from the channel.
class LocalEngine
{
public:
    LocalEngine()
    {
        m_server.self = &m_server;
        m_preview.server = &m_server;
        s.previewSession = &m_preview;
        s.jobListLock = osa_mutex_create(1);
        s.queueLock = osa_mutex_create(1);
        s.wakeSignal = osa_mutex_create(1);
        s.usePreviewFiles = 0;
        s.jobmMajor = 3;
        s.jobmMinor = 20;
        const std::string image(ThumbnailBytes, 'x');
        for (int32_t i = JobCount - 1; i >= 0; --i) {
            ConcordJobEvent event{};
            const std::string id = JobId(i);
            event.type = 3;
            event.jobId = const_cast<char*>(id.c_str());
            printsim::Attribute list{"", std::nullopt, JobAttributes(i)};
            ConcordAttributes* attributes = ToList(list.subAttributes);
            event.attributes = attributes;
            special_process_job_event(&event, &s);
            freeConcordAttributes(attributes);
            if (i < RippingJobs)
                Thumbnail(id, image);
        }
        special_release_queue(&s);
    }
    ~LocalEngine()
    {
        special_release_queue(&s);
        while (s.jobs != nullptr) {
            SpecialJobInfo* job = s.jobs;
            s.jobs = job->next;
            SPECIAL_free_job_info(job);
        }
        for (void* mutex : {s.jobListLock, s.queueLock, s.wakeSignal})
            osa_mutex_destroy(mutex);
    }

    void Thumbnail(const std::string& id, const std::string& image)
    {
        std::string payload = image;
        payload.push_back('\0');
        payload += id;
        const ConcordEvent event{ConcordThumbnailEventCode, 2, payload.data(),
                                 static_cast<int32_t>(payload.size())};
        special_collect_thumbnail_event(&event, &s);
    }

    static ConcordAttributes* ToList(const std::vector<printsim::Attribute>& attributes)
    {
        ConcordAttributes* list = nullptr;
        ConcordAttributes empty{};
        duplicateConcordAttributes(&list, &empty);
        for (const printsim::Attribute& a : attributes) {
            ConcordAttributes* sub = a.subAttributes.empty() ? nullptr : ToList(a.subAttributes);
            SPECIAL_update_attribute(list, a.name.c_str(), a.value ? a.value->c_str() : nullptr,
                                     sub);
            freeConcordAttributes(sub);
        }
        return list;
    }

    SpecialSubscription s;

private:
    ConcordServerHandle m_server{};
    ConcordSessionHandle m_preview{};
};

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void BM_SummaryBuild(benchmark::State& state)
{
    const long before = ResidentKilobytes();
    LocalEngine engine;
    state.counters["engineRssKiB"] = static_cast<double>(ResidentKilobytes() - before);
    for (auto _ : state) {
        ConcordJobSummaryEvent* summary = create_job_summary_event(&engine.s);
        benchmark::DoNotOptimize(summary);
        free_job_summary_event(summary);
    }
}
BENCHMARK(BM_SummaryBuild)->Unit(benchmark::kMillisecond);

void BM_CopyEveryJobsAttributes(benchmark::State& state)
{
    LocalEngine engine;
    for (auto _ : state) {
        for (SpecialJobInfo* job = engine.s.jobs; job != nullptr; job = job->next) {
            ConcordAttributes* copy = nullptr;
            duplicateConcordAttributes(&copy, job->attributes);
            benchmark::DoNotOptimize(copy);
            freeConcordAttributes(copy);
        }
    }
}
BENCHMARK(BM_CopyEveryJobsAttributes)->Unit(benchmark::kMillisecond);

// Each thumbnail names the job least recently moved forward: the one at the list's end.
void BM_ThumbnailIntake(benchmark::State& state)
{
    LocalEngine engine;
    const std::string image(ThumbnailBytes, 'y');
    int64_t taken = 0;
    for (auto _ : state) {
        SpecialJobInfo* last = engine.s.jobs;
        while (last->next != nullptr)
            last = last->next;
        state.PauseTiming();
        const std::string id = last->jobId;
        state.ResumeTiming();
        engine.Thumbnail(id, image);
        if (++taken % 1024 == 0) {
            state.PauseTiming();
            special_release_queue(&engine.s);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThumbnailIntake)->Unit(benchmark::kMicrosecond);

void BM_HashLookupAndImageCopy(benchmark::State& state)
{
    std::unordered_map<std::string, std::vector<char>> jobs;
    for (int32_t i = 0; i < JobCount; ++i)
        jobs[JobId(i)];
    const std::string image(ThumbnailBytes, 'y');
    int32_t next = 0;
    for (auto _ : state) {
        std::vector<char>& held = jobs.find(JobId(next))->second;
        held.assign(image.begin(), image.end());
        benchmark::DoNotOptimize(held.data());
        next = (next + 1) % JobCount;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HashLookupAndImageCopy)->Unit(benchmark::kMicrosecond);

} // namespace
