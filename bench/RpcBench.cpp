// Our runtime against ONC RPC (libtirpc) on loopback: one blocking call round trip, and the
// marshalling of a 10,000-entry attribute list both ways.
#include "ConnectedHandle.h"
#include "OncRpcPeer.h"
#include "concordprobe_stubs.h"
#include "loopback/LoopbackServer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ConcordBlockingCall(benchmark::State& state)
{
    loopback::LoopbackServer server;
    server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
        int32_t value = 0;
        call.Read("%O%n", nullptr, nullptr, &value);
        const int32_t doubled = value * 2;
        call.Reply("%n%0n", 0, &doubled);
        return 0;
    });
    ConnectedHandle connection(server.Port());
    int32_t doubled = 0;
    for (auto _ : state) {
        PROBE_echoInt(&connection.handle, 21, &doubled, nullptr);
        benchmark::DoNotOptimize(doubled);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConcordBlockingCall)->UseRealTime();

void BM_OncRpcBlockingCall(benchmark::State& state)
{
    static OncRpcPeer peer;
    if (!peer.IsReady()) {
        state.SkipWithError("ONC RPC peer did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.Echo(21));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OncRpcBlockingCall)->UseRealTime();

// A list of `entries` attributes: short names and values, one flag byte each.
ConcordAttributes* MakeAttributes(int entries)
{
    auto* list = static_cast<ConcordAttributes*>(concord_calloc(1, sizeof(ConcordAttributes)));
    list->count = entries;
    list->names = static_cast<char**>(concord_calloc(entries, sizeof(char*)));
    list->values = static_cast<char**>(concord_calloc(entries, sizeof(char*)));
    list->flags = static_cast<uint8_t*>(concord_calloc(entries, 1));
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
        benchmark::DoNotOptimize(copy);
        freeConcordAttributes(copy);
        concord_free(buffer);
        bytes += length;
    }
    freeConcordAttributes(list);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ConcordMarshalAttributes)->Arg(10000);

void BM_XdrMarshalAttributes(benchmark::State& state)
{
    OncAttributes list;
    for (int i = 0; i < state.range(0); ++i) {
        list.names.push_back("attribute-" + std::to_string(i));
        list.values.push_back("value-" + std::to_string(i * 7));
        list.flags.push_back(static_cast<uint8_t>(i & 1));
    }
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
