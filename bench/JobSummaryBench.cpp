// The job-summary engine on a server of 5,000 jobs of 20 attributes, 1,000 of them ripping:
// 50,000 job events through a subscription, in chunks of 1,000 each followed by a marker whose
// summary is waited for, beside the same events delivered by c10 to a callback that only counts
// them; one summary
// built from the job list, beside a copy of every job's attributes; one thumbnail taken in for
// the job at the list's end, beside a hash lookup and a copy of the image; and the memory the
// engine's list holds with a 20 KB thumbnail per ripping job.
#include "C10Connection.h"
#include "ScopedEnvironment.h"
#include "OfflineSummaryEngine.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <malloc.h>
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
// Events go out in chunks, each ended by a marker and waited for: a burst far beyond what the
// client has taken would overflow the runtime's event queue, which ends the connection.
constexpr int32_t ChunkEvents = 1000;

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

// A new job whose identifier sorts above all others: the summary after it puts it forward.
printsim::JobEvent Marker(int32_t chunk)
{
    char id[16];
    std::snprintf(id, sizeof id, "zz%04d", chunk);
    return {1, id, 0, {{"is spooling?", "yes", {}}}};
}

class SummaryWaiter
{
public:
    static int32_t Take(ConcordJobSummaryEvent* summary, void* self)
    {
        auto* waiter = static_cast<SummaryWaiter*>(self);
        std::lock_guard<std::mutex> lock(waiter->m_mutex);
        ++waiter->m_count;
        if (summary->spoolingCount > 0)
            waiter->m_forward = summary->spooling[0].jobId;
        waiter->m_changed.notify_all();
        return 0;
    }
    void WaitForForward(const std::string& jobId)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_forward == jobId; });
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
    std::string m_forward;
};

// Sends the events in chunks, each followed by its marker; waitFor(chunk, marker) returns once
// the receiver has taken the chunk.
template <typename Wait>
void SendInChunks(printsim::PrintSim& sim, const std::vector<printsim::JobEvent>& events, Wait waitFor)
{
    for (int32_t chunk = 0; chunk * ChunkEvents < EventCount; ++chunk) {
        for (int32_t n = chunk * ChunkEvents; n < (chunk + 1) * ChunkEvents; ++n)
            sim.SendJobEvent(events[n]);
        const printsim::JobEvent marker = Marker(chunk);
        sim.SendJobEvent(marker);
        waitFor(chunk, marker);
    }
}

void EndStream(ConcordNBTicket& ticket)
{
    NB_cancel(&ticket);
    NB_block(&ticket);
    NB_destroy(&ticket);
}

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
        SendInChunks(sim, events, [&](int32_t, const printsim::JobEvent& marker) {
            waiter.WaitForForward(marker.jobId);
        });
        state.PauseTiming();
        state.counters["summaries"] = waiter.Count();
        EndStream(ticket);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * EventCount);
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
        SendInChunks(sim, events, [&](int32_t chunk, const printsim::JobEvent&) {
            while (counted.events.load() < (chunk + 1) * (ChunkEvents + 1))
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
        state.PauseTiming();
        EndStream(ticket);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(BM_EventsToACountingCallback)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A job list as the initial read leaves it, each ripping job holding a thumbnail.
class LocalEngine : public OfflineSummaryEngine
{
public:
    LocalEngine()
    {
        const std::string image(ThumbnailBytes, 'x');
        for (int32_t i = JobCount - 1; i >= 0; --i) {
            ConcordJobEvent event{};
            const std::string id = JobId(i);
            event.type = 3;
            event.jobId = const_cast<char*>(id.c_str());
            ConcordAttributes* attributes = ToList(JobAttributes(i));
            event.attributes = attributes;
            Apply(event);
            freeConcordAttributes(attributes);
            if (i < RippingJobs)
                Thumbnail(id, image);
        }
        special_release_queue(&s);
    }

    void Thumbnail(const std::string& id, const std::string& image)
    {
        std::string payload = image;
        payload.push_back('\0');
        payload += id;
        OfflineSummaryEngine::Thumbnail(2, payload.data(), static_cast<int32_t>(payload.size()));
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

};

// Bytes the allocator hands out now, so the figure is the engine's own however the heap was used.
double AllocatedKiB()
{
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

void BM_SummaryBuild(benchmark::State& state)
{
    const double before = AllocatedKiB();
    LocalEngine engine;
    state.counters["engineKiB"] = AllocatedKiB() - before;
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

// Each thumbnail names the job least recently moved forward: the one at the list's end (the
// list starts in identifier order, and each intake moves its job to the front).
void BM_ThumbnailIntake(benchmark::State& state)
{
    LocalEngine engine;
    const std::string image(ThumbnailBytes, 'y');
    std::vector<std::string> ids;
    for (int32_t i = 0; i < JobCount; ++i)
        ids.push_back(JobId(i));
    int32_t next = JobCount - 1;
    int64_t taken = 0;
    for (auto _ : state) {
        engine.Thumbnail(ids[next], image);
        next = next == 0 ? JobCount - 1 : next - 1;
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
