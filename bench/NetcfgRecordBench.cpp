// The largest record of cquarn's network configuration, CONCORD_NETCFG_TCPIP_CFG (about 2,700
// items: port tables of 100 entries, 100 nullable strings, a 2x2 array of records), encoded and
// decoded by our runtime against libtirpc's XDR of the same structure, with the allocations
// each decode makes.
#include "AllocationCounter.h"
#include "NetcfgXdr.h"
#include "RecordSlots.h"
#include "cquarn.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every field distinct, every third MAC-filter string null; the texts live in `texts`.
std::unique_ptr<CONCORD_NETCFG_TCPIP_CFG> MakeSettings(std::vector<std::string>& texts)
{
    // make_unique zeroes the record, so whatever FillRecord leaves alone is zero or null.
    auto settings = std::make_unique<CONCORD_NETCFG_TCPIP_CFG>();
    FillRecord(settings.get(),
               RecordSlots(g_CONCORD_NETCFG_TCPIP_CFG_fmt, g_CONCORD_NETCFG_TCPIP_CFG_offsets), 1,
               texts);
    return settings;
}

// Frees the strings a decode allocated, with the release function that matches its allocator. It
// is called for null entries too, so it must accept null. Clearing the pointers matters because
// the same record is decoded into again, and XDR takes a non-null string pointer as existing
// storage to write to.
void ReleaseMacStrings(CONCORD_NETCFG_TCPIP_CFG& settings, void (*release)(void*))
{
    for (char*& text : settings.macFilter.addresses) {
        release(text);
        text = nullptr;
    }
}

void BM_ConcordTcpipSettings(benchmark::State& state)
{
    // Declared before the settings so that it outlives the record pointing into it.
    std::vector<std::string> texts;
    const auto settings = MakeSettings(texts);
    // Reused by all iterations; it starts zeroed, so the first decode finds null string pointers.
    auto read = std::make_unique<CONCORD_NETCFG_TCPIP_CFG>();
    int64_t bytes = 0;
    int64_t decodeAllocations = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        const int32_t length =
            trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%0*{", settings.get(),
                                     g_CONCORD_NETCFG_TCPIP_CFG_fmt,
                                     g_CONCORD_NETCFG_TCPIP_CFG_offsets);
        // Read after the encode, so the encode's own allocations stay out of the count although
        // its time is measured.
        const int64_t before = AllocationCount();
        trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%0{", read.get(),
                                g_CONCORD_NETCFG_TCPIP_CFG_fmt, g_CONCORD_NETCFG_TCPIP_CFG_offsets);
        decodeAllocations += AllocationCount() - before;
        benchmark::DoNotOptimize(read->macFilter.addresses[1]);
        ReleaseMacStrings(*read, concord_core_free);
        // Each encode hands back a new buffer, which has to be released before the next iteration
        // resets the pointer.
        concord_core_free(buffer);
        bytes += length;
    }
    state.counters["allocsPerDecode"] =
        static_cast<double>(decodeAllocations) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(bytes);
}
// The same fixed count as the XDR benchmark, so both average over equal work.
BENCHMARK(BM_ConcordTcpipSettings)->Iterations(10000);

void BM_XdrTcpipSettings(benchmark::State& state)
{
    std::vector<std::string> texts;
    const auto settings = MakeSettings(texts);
    auto read = std::make_unique<CONCORD_NETCFG_TCPIP_CFG>();
    // One buffer of 262,144 bytes serves each encode, so this side allocates no output buffer per
    // iteration.
    std::vector<char> buffer(256 * 1024);
    int64_t bytes = 0;
    int64_t decodeAllocations = 0;
    for (auto _ : state) {
        XDR xdr;
        xdrmem_create(&xdr, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
        XdrTcpipSettings(&xdr, settings.get());
        // The position after encoding is the encoded length. It must be read before the stream is
        // destroyed, and it then bounds the decode.
        const u_int size = xdr_getpos(&xdr);
        xdr_destroy(&xdr);
        const int64_t before = AllocationCount();
        xdrmem_create(&xdr, buffer.data(), size, XDR_DECODE);
        XdrTcpipSettings(&xdr, read.get());
        xdr_destroy(&xdr);
        decodeAllocations += AllocationCount() - before;
        benchmark::DoNotOptimize(read->macFilter.addresses[1]);
        // XDR allocates decoded strings with malloc, hence free here.
        ReleaseMacStrings(*read, free);
        bytes += size;
    }
    state.counters["allocsPerDecode"] =
        static_cast<double>(decodeAllocations) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_XdrTcpipSettings)->Iterations(10000);

} // namespace
