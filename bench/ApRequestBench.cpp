// A thousand requests through a three-step transaction on the application processor's request
// thread (100 ms cycles): how long each takes from AddRequest to its last step, and the threads
// of the process before, while and after. The reference is the same thousand three-step jobs
// drained by one std::thread from a std::deque under a condition variable, without cycles.
#include "ApBenchSupport.h"
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace quarn_ap_internal_framework;
using Clock = std::chrono::steady_clock;

constexpr int RequestCount = 1000;
constexpr int32_t StepCount = 3;

// When each request was added and finished, by its payload's device number.
struct Timeline
{
    // Both vectors get their full size up front, so threads can write separate slots by index with
    // no reallocation and no lock.
    std::vector<Clock::time_point> added = std::vector<Clock::time_point>(RequestCount);
    std::vector<Clock::time_point> finished = std::vector<Clock::time_point>(RequestCount);
    std::atomic<int> finishedCount{0};

    // Call it once all requests have finished: an open slot still holds the clock's epoch and
    // would give a negative latency.
    std::vector<Clock::duration> Latencies() const
    {
        std::vector<Clock::duration> latencies;
        for (int i = 0; i < RequestCount; ++i)
            latencies.push_back(finished[i] - added[i]);
        return latencies;
    }
};

// Each step's call completes at once; the last one records the end.
int32_t ThreeSteps(CUserRequest& request, Timeline& timeline)
{
    request.m_nStepCount = StepCount;
    // With m_nStep starting at 0, the first three calls raise it to 3 and the fourth lands here,
    // so a job takes four calls in all.
    if (request.m_nStep == StepCount) {
        request.m_nProgress = 100;
        // The cast is unchecked: each request must carry a CDataTransDevice with m_nDevice from 0
        // to 999, as both benchmarks give it.
        const auto* payload = static_cast<const CDataTransDevice*>(request.m_pTransData.get());
        timeline.finished[static_cast<std::size_t>(payload->m_nDevice)] = Clock::now();
        // Raised after the time is stored, so a thread that reads 1000 here also sees every finish
        // time.
        ++timeline.finishedCount;
        return kApOk;
    }
    request.m_nState = kRequestStateCallIssued;
    ++request.m_nStep;
    request.m_bStepDone = true;
    return kApOk;
}

void Report(benchmark::State& state, const Timeline& timeline, double before, double during,
            double after)
{
    // PercentileMs picks from the sorted samples by truncated index: 0.50 * 999 = 499.5 gives
    // sample 499 and 0.99 * 999 = 989.01 gives sample 989, counted from 0.
    state.counters["p50_ms"] = PercentileMs(timeline.Latencies(), 0.50);
    state.counters["p99_ms"] = PercentileMs(timeline.Latencies(), 0.99);
    state.counters["threadsBefore"] = before;
    state.counters["threadsDuring"] = during;
    state.counters["threadsAfter"] = after;
    state.SetItemsProcessed(RequestCount);
}

void BM_RequestsThroughTheProcessor(benchmark::State& state)
{
    Timeline timeline;
    double before = 0, during = 0, after = 0;
    for (auto _ : state) {
        before = TaskCount();
        {
            // Has a scope of its own, so it is destroyed before the threads are counted for
            // `after`.
            CApplicationProcessor processor;
            processor.Initialize(kCommProtocolConcord, nullptr);
            CComm_Concord* comm = CApplicationProcessorTestAccess::Comm(processor);
            const StepFunctor check = [comm](CUserRequest& r) {
                return comm->CheckActionProgress(r);
            };
            const StepFunctor progress = [comm](CUserRequest& r) {
                return comm->TransactionProgressCalculation(r);
            };
            CApplicationProcessorTestAccess::AddRequestName(
                processor, L"ThreeSteps",
                [&timeline](CUserRequest& r) { return ThreeSteps(r, timeline); }, &check,
                &progress);
            for (int i = 0; i < RequestCount; ++i) {
                auto request = std::make_shared<CUserRequest>();
                auto payload = std::make_unique<CDataTransDevice>();
                payload->m_nDevice = i;
                request->m_pTransData = std::move(payload);
                // Stamped before AddRequest, so the hand-over to the processor is part of the
                // latency.
                timeline.added[static_cast<std::size_t>(i)] = Clock::now();
                benchmark::DoNotOptimize(processor.AddRequest(L"ThreeSteps", request, L"server"));
            }
            during = TaskCount();
            // The processor must outlive the last step, or the remaining finish times would stay
            // unset. The 1 ms polling doesn't touch the latencies, since ThreeSteps takes the end
            // times itself.
            while (timeline.finishedCount < RequestCount)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        after = TaskCount();
    }
    Report(state, timeline, before, during, after);
}
// One iteration only: finishedCount is not reset, so a second pass would find 1000 already there
// and destroy the processor without waiting.
BENCHMARK(BM_RequestsThroughTheProcessor)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: one consumer runs every step of each job as soon as it can.
void BM_RequestsThroughADequeWorker(benchmark::State& state)
{
    Timeline timeline;
    double before = 0, during = 0, after = 0;
    for (auto _ : state) {
        before = TaskCount();
        std::mutex mutex;
        std::condition_variable queued;
        std::deque<std::shared_ptr<CUserRequest>> jobs;
        bool closed = false;
        std::thread worker([&] {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                queued.wait(lock, [&] { return closed || !jobs.empty(); });
                // An empty queue here means `closed` is set. Testing the queue rather than the
                // flag lets the worker drain jobs that were still waiting at closing time.
                if (jobs.empty())
                    return;
                std::shared_ptr<CUserRequest> job = std::move(jobs.front());
                jobs.pop_front();
                // The steps run unlocked so the producer can go on adding; wait needs the lock
                // held again, hence the lock() below.
                lock.unlock();
                while (job->m_nProgress < 100)
                    ThreeSteps(*job, timeline);
                lock.lock();
            }
        });
        for (int i = 0; i < RequestCount; ++i) {
            auto job = std::make_shared<CUserRequest>();
            auto payload = std::make_unique<CDataTransDevice>();
            payload->m_nDevice = i;
            job->m_pTransData = std::move(payload);
            timeline.added[static_cast<std::size_t>(i)] = Clock::now();
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
            queued.notify_one();
        }
        during = TaskCount();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex so the worker can't test the flag, miss the change and then
            // sleep through the notification.
            closed = true;
            queued.notify_one();
        }
        // Returns after the queue is drained, so all finish times are in place for Report.
        worker.join();
        after = TaskCount();
    }
    Report(state, timeline, before, during, after);
}
BENCHMARK(BM_RequestsThroughADequeWorker)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
