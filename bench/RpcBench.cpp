// Our runtime against ONC RPC (libtirpc) on loopback: one blocking call round trip (median and
// 99th percentile of the single calls as counters; each side alone, and both in turns in one
// run, on any processor or all on one), eight threads calling on one connection, and the
// marshalling of a 10,000-entry attribute list both ways. The stub layers' share of a call: a
// blocking BALANCE_getGroupList through its four layers against a bare trpc_call of the same
// request and reply.
#include "ConnectedHandle.h"
#include "OncRpcPeer.h"
#include "OneProcessor.h"
#include "cbalance.h"
#include "concordprobe_stubs.h"
#include "loopback/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Where the threads of both sides of a comparison run. On a virtual machine a wake-up on an idle
// processor takes 40 to 100 µs against about 1 µs on the waker's own, and which one a server's
// thread is woken on is the scheduler's choice. With any processor, a call right after the other
// side's can find the other server's thread still runnable on the caller's processor (the caller
// took over on waking) and its own server is then woken on an idle one, so each side's 99th
// percentile carries part of the other's. With one processor every thread of both sides shares
// the caller's, and the caller yields after each call, untimed, so that the server thread it took
// over from goes to sleep before the next call: the figures compare the two calls alone.
enum class Placement { AnyProcessor, OneProcessor };

// Puts the calling thread, the threads it starts and the ONC RPC server's thread on one
// processor for a OneProcessor comparison, and gives the server its former processors back.
class PlacedComparison
{
public:
    PlacedComparison(Placement placement, OncRpcPeer& peer) : m_peer(peer)
    {
        if (placement != Placement::OneProcessor)
            return;
        m_pin.emplace();
        peer.PlaceServer(m_pin->Processor());
    }
    ~PlacedComparison()
    {
        if (m_pin)
            m_peer.PlaceServer(m_pin->Before());
    }
    PlacedComparison(const PlacedComparison&) = delete;
    PlacedComparison& operator=(const PlacedComparison&) = delete;

private:
    OncRpcPeer& m_peer;
    std::optional<OneProcessor> m_pin;
};

// The time of each call, reported as the median and the 99th percentile in microseconds.
class CallTimes
{
public:
    template <typename Call>
    void Time(Call call)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        m_samples.push_back(std::chrono::steady_clock::now() - start);
    }

    void Report(benchmark::State& state, const std::string& prefix = "")
    {
        if (m_samples.empty())
            return;
        state.counters[prefix + "p50_us"] = Percentile(0.50);
        state.counters[prefix + "p99_us"] = Percentile(0.99);
    }

    // Microseconds.
    double Percentile(double share)
    {
        if (m_samples.empty())
            return 0;
        if (!m_sorted)
            std::sort(m_samples.begin(), m_samples.end());
        m_sorted = true;
        const auto at = static_cast<std::size_t>(share * static_cast<double>(m_samples.size() - 1));
        return std::chrono::duration<double, std::micro>(m_samples[at]).count();
    }

private:

    std::vector<std::chrono::steady_clock::duration> m_samples;
    bool m_sorted = false;
};

// Our call and the reference's in turns, one of each an iteration and the order swapped every
// time, so that both meet the same moments of the machine: a parallel build's phases move
// separate runs apart further than the two calls differ. Counters: our median and 99th
// percentile, the reference's ("onc_"), and ours over the reference's.
template <typename Ours, typename Reference>
void TimeInTurns(benchmark::State& state, Placement placement, Ours ours, Reference reference)
{
    CallTimes ourTimes;
    CallTimes referenceTimes;
    const auto timeCall = [placement](CallTimes& times, auto& call) {
        times.Time(call);
        if (placement == Placement::OneProcessor)
            sched_yield();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            timeCall(ourTimes, ours);
            timeCall(referenceTimes, reference);
        } else {
            timeCall(referenceTimes, reference);
            timeCall(ourTimes, ours);
        }
        oursFirst = !oursFirst;
    }
    ourTimes.Report(state);
    referenceTimes.Report(state, "onc_");
    for (const double share : {0.50, 0.99}) {
        const double theirs = referenceTimes.Percentile(share);
        state.counters[share == 0.50 ? "p50_ratio" : "p99_ratio"] =
            theirs > 0 ? ourTimes.Percentile(share) / theirs : 0;
    }
}

void ServeEcho(loopback::LoopbackServer& server)
{
    server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
        int32_t value = 0;
        call.Read("%O%n", nullptr, nullptr, &value);
        const int32_t doubled = value * 2;
        call.Reply("%n%0n", 0, &doubled);
        return 0;
    });
}

void BM_ConcordBlockingCall(benchmark::State& state)
{
    loopback::LoopbackServer server;
    ServeEcho(server);
    ConnectedHandle connection(server.Port());
    int32_t doubled = 0;
    CallTimes times;
    for (auto _ : state) {
        times.Time([&] { PROBE_echoInt(&connection.handle, 21, &doubled, nullptr); });
        benchmark::DoNotOptimize(doubled);
    }
    times.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConcordBlockingCall)->UseRealTime();

// One ONC RPC peer for every benchmark: libtirpc keeps one server registry per process, which
// two svc_run threads would share unguarded.
OncRpcPeer& SharedOncRpcPeer()
{
    static OncRpcPeer peer;
    return peer;
}

// The shared peer, or null once the benchmark is marked as skipped.
OncRpcPeer* ReadyOncRpcPeer(benchmark::State& state)
{
    OncRpcPeer& peer = SharedOncRpcPeer();
    if (peer.IsReady())
        return &peer;
    state.SkipWithError("ONC RPC peer did not start");
    return nullptr;
}

void BM_OncRpcBlockingCall(benchmark::State& state)
{
    OncRpcPeer* peer = ReadyOncRpcPeer(state);
    if (peer == nullptr)
        return;
    CallTimes times;
    for (auto _ : state)
        times.Time([&] { benchmark::DoNotOptimize(peer->Echo(21)); });
    times.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OncRpcBlockingCall)->UseRealTime();

void BM_BlockingCallBesideOncRpc(benchmark::State& state, Placement placement)
{
    OncRpcPeer* peer = ReadyOncRpcPeer(state);
    if (peer == nullptr)
        return;
    const PlacedComparison placed(placement, *peer);
    loopback::LoopbackServer server;
    ServeEcho(server);
    ConnectedHandle connection(server.Port());
    int32_t doubled = 0;
    TimeInTurns(
        state, placement,
        [&] {
            PROBE_echoInt(&connection.handle, 21, &doubled, nullptr);
            benchmark::DoNotOptimize(doubled);
        },
        [&] { benchmark::DoNotOptimize(peer->Echo(21)); });
}
BENCHMARK_CAPTURE(BM_BlockingCallBesideOncRpc, any_processor, Placement::AnyProcessor)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BlockingCallBesideOncRpc, one_processor, Placement::OneProcessor)
    ->UseRealTime();

// Threads calling at once on one connection: the calls per second of them all.
struct SharedEcho
{
    SharedEcho() { ServeEcho(server); }
    loopback::LoopbackServer server;
    std::unique_ptr<ConnectedHandle> connection = nullptr;
};
std::unique_ptr<SharedEcho> g_sharedEcho;

void BM_ConcordBlockingCallers(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        g_sharedEcho = std::make_unique<SharedEcho>();
        g_sharedEcho->connection = std::make_unique<ConnectedHandle>(g_sharedEcho->server.Port());
    }
    int32_t doubled = 0;
    for (auto _ : state) {
        PROBE_echoInt(&g_sharedEcho->connection->handle, 21, &doubled, nullptr);
        benchmark::DoNotOptimize(doubled);
    }
    if (state.thread_index() == 0)
        g_sharedEcho.reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConcordBlockingCallers)->UseRealTime()->Threads(8);

// The server's answer to BALANCE_getGroupList: eight groups.
void ServeGroupList(loopback::LoopbackServer& server)
{
    server.Handle("BALANCE_getGroupList", [](loopback::ServerCall& call) {
        static const char* const names[] = {"north", "south", "east", "west",
                                            "front", "back", "plant", "office"};
        static const int32_t values[] = {1, 2, 3, 4, 5, 6, 7, 8};
        const int32_t count = 8;
        call.Reply("%n%0n%0n@n%0n@0*s", 0, &count, values, 1, count, names, 1, count);
        return 0;
    });
}

long ThreadCount()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

void BM_BalanceGroupListThroughTheStubs(benchmark::State& state)
{
    loopback::LoopbackServer server;
    ServeGroupList(server);
    ConnectedHandle connection(server.Port());
    const long threadsBefore = ThreadCount();
    for (auto _ : state) {
        char** names = nullptr;
        int32_t* values = nullptr;
        int32_t count = 0;
        BALANCE_getGroupList(&connection.handle, 1, &names, &values, &count, nullptr);
        benchmark::DoNotOptimize(names);
        for (int32_t i = 0; i < count; ++i)
            concord_core_free(names[i]);
        concord_core_free(names);
        concord_core_free(values);
    }
    state.counters["threadsBefore"] = static_cast<double>(threadsBefore);
    state.counters["threadsAfter"] = static_cast<double>(ThreadCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BalanceGroupListThroughTheStubs)->UseRealTime()->Iterations(100000);

void BM_BalanceGroupListBareCall(benchmark::State& state)
{
    loopback::LoopbackServer server;
    ServeGroupList(server);
    ConnectedHandle connection(server.Port());
    const ConcordServerHandle& handle = connection.handle;
    char* request = nullptr;
    const int32_t length = trpc_client_trpc_sprintf(handle.protocolLevel, 0, nullptr, &request,
                                                    "%O%O%O%n", nullptr, nullptr, nullptr, 1);
    for (auto _ : state) {
        char* reply = nullptr;
        trpc_call(handle.transport, "BALANCE_getGroupList", request, length, 0, &reply,
                  handle.protocolLevel, 1, 0, 0, 0, 0, "match", nullptr, concord_core_pass_phrase());
        benchmark::DoNotOptimize(reply);
        concord_core_free(reply);
    }
    concord_core_free(request);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BalanceGroupListBareCall)->UseRealTime();

// A list of `entries` attributes: short names and values, one flag byte each.
ConcordAttributes* MakeAttributes(int entries)
{
    auto* list = static_cast<ConcordAttributes*>(concord_calloc(1, sizeof(ConcordAttributes)));
    list->count = entries;
    list->names = static_cast<char**>(concord_calloc(entries, sizeof(char*)));
    list->values = static_cast<char**>(concord_calloc(entries, sizeof(char*)));
    list->flags = static_cast<uint8_t*>(concord_calloc(entries, 1));
    list->subAttributes =
        static_cast<ConcordAttributes**>(concord_calloc(entries, sizeof(ConcordAttributes*)));
    for (int i = 0; i < entries; ++i) {
        list->names[i] = concord_core_strdup(("attribute-" + std::to_string(i)).c_str());
        list->values[i] = concord_core_strdup(("value-" + std::to_string(i * 7)).c_str());
        list->flags[i] = static_cast<uint8_t>(i & 1);
    }
    return list;
}

void BM_ConcordMarshalAttributes(benchmark::State& state)
{
    ConcordAttributes* list = MakeAttributes(static_cast<int>(state.range(0)));
    int64_t bytes = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        const int32_t length = trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%n%0*{", 0, list,
                                                        g_ConcordAttributes_fmt,
                                                        g_ConcordAttributes_offsets);
        int32_t result = 0;
        ConcordAttributes* copy = nullptr;
        trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%n%08*{", &result, &copy,
                                g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        if (copy == nullptr || copy->count != list->count)
            state.SkipWithError("the list did not come back");
        freeConcordAttributes(copy);
        concord_free(buffer);
        bytes += length;
    }
    freeConcordAttributes(list);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ConcordMarshalAttributes)->Arg(10000)->Arg(80000);

// One call that sends a list of `entries` attributes and gets it back, marshalling included.
void ServeAttributeEcho(loopback::LoopbackServer& server)
{
    server.Handle("PROBE_echoAttributes", [](loopback::ServerCall& call) {
        ConcordAttributes* list = nullptr;
        call.Read("%08*{", &list, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        call.Reply("%0*{", list, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
}

// The list there and back with a bare trpc_call, marshalling included; false when it did not
// come back whole.
bool EchoAttributes(const ConcordServerHandle& handle, const ConcordAttributes* list)
{
    char* request = nullptr;
    const int32_t length =
        trpc_client_trpc_sprintf(handle.protocolLevel, 0, nullptr, &request, "%0*{", list,
                                 g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
    char* reply = nullptr;
    trpc_call(handle.transport, "PROBE_echoAttributes", request, length, 0, &reply,
              handle.protocolLevel, 1, 0, 0, 0, 0, "match", nullptr, concord_core_pass_phrase());
    ConcordAttributes* echoed = nullptr;
    trpc_client_trpc_sscanf(handle.protocolLevel, 0, nullptr, reply, "%08*{", &echoed,
                            g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
    const bool whole = echoed != nullptr && echoed->count == list->count;
    freeConcordAttributes(echoed);
    concord_core_free(reply);
    concord_core_free(request);
    return whole;
}

OncAttributes MakeOncAttributes(int entries)
{
    OncAttributes list;
    for (int i = 0; i < entries; ++i) {
        list.names.push_back("attribute-" + std::to_string(i));
        list.values.push_back("value-" + std::to_string(i * 7));
        list.flags.push_back(static_cast<uint8_t>(i & 1));
    }
    return list;
}

void BM_ConcordLargeCall(benchmark::State& state)
{
    loopback::LoopbackServer server;
    ServeAttributeEcho(server);
    ConnectedHandle connection(server.Port());
    ConcordAttributes* list = MakeAttributes(static_cast<int>(state.range(0)));
    CallTimes times;
    for (auto _ : state) {
        times.Time([&] {
            if (!EchoAttributes(connection.handle, list))
                state.SkipWithError("the list did not come back");
        });
    }
    times.Report(state);
    freeConcordAttributes(list);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConcordLargeCall)->UseRealTime()->Arg(1)->Arg(1000)->Arg(20000)->Arg(80000);

void BM_OncRpcLargeCall(benchmark::State& state)
{
    OncRpcPeer* peer = ReadyOncRpcPeer(state);
    if (peer == nullptr)
        return;
    const OncAttributes list = MakeOncAttributes(static_cast<int>(state.range(0)));
    CallTimes times;
    for (auto _ : state) {
        times.Time([&] {
            OncAttributes echoed;
            if (!peer->EchoAttributes(list, echoed) || echoed.names.size() != list.names.size())
                state.SkipWithError("the list did not come back");
        });
    }
    times.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OncRpcLargeCall)->UseRealTime()->Arg(1)->Arg(1000)->Arg(20000)->Arg(80000);

void BM_LargeCallBesideOncRpc(benchmark::State& state, Placement placement)
{
    OncRpcPeer* peer = ReadyOncRpcPeer(state);
    if (peer == nullptr)
        return;
    const PlacedComparison placed(placement, *peer);
    loopback::LoopbackServer server;
    ServeAttributeEcho(server);
    ConnectedHandle connection(server.Port());
    ConcordAttributes* list = MakeAttributes(static_cast<int>(state.range(0)));
    const OncAttributes oncList = MakeOncAttributes(static_cast<int>(state.range(0)));
    TimeInTurns(
        state, placement,
        [&] {
            if (!EchoAttributes(connection.handle, list))
                state.SkipWithError("the list did not come back");
        },
        [&] {
            OncAttributes echoed;
            if (!peer->EchoAttributes(oncList, echoed) || echoed.names.size() != oncList.names.size())
                state.SkipWithError("the list did not come back");
        });
    freeConcordAttributes(list);
}
BENCHMARK_CAPTURE(BM_LargeCallBesideOncRpc, any_processor, Placement::AnyProcessor)
    ->UseRealTime()
    ->Arg(1);
BENCHMARK_CAPTURE(BM_LargeCallBesideOncRpc, one_processor, Placement::OneProcessor)
    ->UseRealTime()
    ->Arg(1);

void BM_XdrMarshalAttributes(benchmark::State& state)
{
    const OncAttributes list = MakeOncAttributes(static_cast<int>(state.range(0)));
    std::vector<char> buffer(8u * 1024 * 1024);
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::size_t size = EncodeOncAttributes(list, buffer);
        OncAttributes copy;
        DecodeOncAttributes(buffer, size, copy);
        benchmark::DoNotOptimize(copy);
        bytes += static_cast<int64_t>(size);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_XdrMarshalAttributes)->Arg(10000);

} // namespace
