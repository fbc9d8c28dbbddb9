// A burst of 5,000 distinct update events offered to the application processor within one
// cycle of its update thread, which publishes each on a delivery thread of its own: the cost of
// one AddUpdateEvent, the most threads and the resident memory the process reached, and the
// threads left 10 s later, and how long the last delivery came after the first event. The reference is the same burst pushed onto a std::deque and drained
// by one consumer thread that calls the subscriber.
#include "ApBenchSupport.h"
#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace quarn_ap_internal_framework;
using Clock = std::chrono::steady_clock;

constexpr int EventCount = 5000;
constexpr auto SettleTime = std::chrono::seconds(10);

std::vector<CEvent> MakeBurst()
{
    std::vector<CEvent> events(EventCount);
    for (int i = 0; i < EventCount; ++i) {
        events[i].SetType(kSubscriptionJobs);
        events[i].SetSourceID(L"server");
        events[i].SetSubjectID(std::to_wstring(i));
        events[i].SetSpecificEventType(129);
        events[i].UpdateKeyValue(0, L"printed", L"status");
    }
    return events;
}

// Samples the thread count every millisecond until stopped.
class ThreadPeak
{
public:
    ThreadPeak()
        : m_sampler([this] {
              while (!m_stop) {
                  m_peak = std::max(m_peak.load(), TaskCount());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {}
    double Stop()
    {
        m_stop = true;
        m_sampler.join();
        return m_peak - 1;  // without the sampler itself
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_sampler;
};

// A subscriber that counts its events and notes when the last of the burst arrived.
class Receiver
{
public:
    SubscriberCallback Callback()
    {
        return [this](CEvent& event) {
            benchmark::DoNotOptimize(event.GetSubjectID());
            if (++m_delivered == EventCount)
                m_last = Clock::now();
        };
    }
    int Delivered() const { return m_delivered; }
    double LastAfterMs(Clock::time_point first) const
    {
        return std::chrono::duration<double, std::milli>(m_last.load() - first).count();
    }

private:
    std::atomic<int> m_delivered{0};
    std::atomic<Clock::time_point> m_last{};
};

// What both ways of delivering a burst share: the events, the subscriber and the figures.
struct BurstRun
{
    const std::vector<CEvent> burst = MakeBurst();
    std::vector<Clock::duration> enqueue;
    Receiver receiver;
    const SubscriberCallback callback = receiver.Callback();
    double peakThreads = 0;
    double threadsLeft = 0;
    Clock::time_point first;

    // Hands every event of the burst to `add`, timing each hand-over.
    template <typename Add>
    void Send(Add add)
    {
        first = Clock::now();
        for (const CEvent& event : burst) {
            const auto start = Clock::now();
            add(event);
            enqueue.push_back(Clock::now() - start);
        }
    }

    // Gives the deliveries time to end, then notes the threads.
    void Settle(ThreadPeak& peak)
    {
        std::this_thread::sleep_for(SettleTime);
        peakThreads = peak.Stop();
        threadsLeft = TaskCount();
    }

    void Report(benchmark::State& state)
    {
        state.counters["enqueue_p50_us"] = PercentileMs(enqueue, 0.50) * 1000.0;
        state.counters["enqueue_p99_us"] = PercentileMs(enqueue, 0.99) * 1000.0;
        state.counters["peakThreads"] = peakThreads;
        state.counters["peakRssMiB"] = PeakRssMiB();
        state.counters["threadsLeft"] = threadsLeft;
        state.counters["delivered"] = receiver.Delivered();
        state.counters["lastDelivery_ms"] = receiver.LastAfterMs(first);
        state.SetItemsProcessed(EventCount);
    }
};

void BM_BurstThroughTheUpdateThread(benchmark::State& state)
{
    BurstRun run;
    for (auto _ : state) {
        stAppSettings settings;
        settings.m_nFlags = kAppFlagUpdateEvents;
        CApplicationProcessor processor;
        processor.Initialize(kCommProtocolConcord, &settings);
        const int32_t id = processor.Subscribe(kSubscriptionJobs, &run.callback);
        ThreadPeak peak;
        run.Send([&](const CEvent& event) {
            benchmark::DoNotOptimize(processor.AddUpdateEvent(event));
        });
        run.Settle(peak);
        processor.UnSubscribe(id);
    }
    run.Report(state);
}
BENCHMARK(BM_BurstThroughTheUpdateThread)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BurstThroughADequeConsumer(benchmark::State& state)
{
    BurstRun run;
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable queued;
        std::deque<CEvent> events;
        bool closed = false;
        ThreadPeak peak;
        std::thread consumer([&] {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                queued.wait(lock, [&] { return closed || !events.empty(); });
                if (events.empty())
                    return;
                CEvent event = std::move(events.front());
                events.pop_front();
                lock.unlock();
                run.callback(event);
                lock.lock();
            }
        });
        run.Send([&](const CEvent& event) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                events.push_back(event);
            }
            queued.notify_one();
        });
        run.Settle(peak);
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        queued.notify_one();
        consumer.join();
    }
    run.Report(state);
}
BENCHMARK(BM_BurstThroughADequeConsumer)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
