// The manager interface's self-test records under our runtime and under libtirpc's XDR: a
// QuarnmStruct whose lists hold 100 entries, nested five deep, and an array of 10,000
// SizeStruct records, each encoded and decoded, with the allocations each decode makes.
#include "AllocationCounter.h"
#include "QuarnmXdr.h"
#include "cquarn.h"
#include "printsim/quarnm/SelfTestSamples.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using printsim::quarnm::QuarnmSample;
using printsim::quarnm::QuarnmShape;
using printsim::quarnm::SizeSample;

// Both xdr_array calls also take this as their upper limit, so a full array just fits.
constexpr int32_t SizeRecords = 10000;

QuarnmShape LargeShape()
{
    QuarnmShape shape;
    shape.listCount = 100;
    shape.depth = 5;
    return shape;
}

// A null array skips the loop whatever the count says, and free accepts null. The contents go
// first, since they are reached through the records in the block.
void ReleaseSizes(SizeStruct* records, int64_t count)
{
    for (int64_t i = 0; records != nullptr && i < count; ++i)
        printsim::quarnm::ReleaseContents(records[i]);
    std::free(records);
}

// Call it after the timed loop, when iterations() is the number of runs done. Both sums cover all
// runs: 5000 allocations over 10 runs give 500 per decode, while bytes goes in whole because the
// library divides it by the time itself.
void Report(benchmark::State& state, int64_t bytes, int64_t allocations)
{
    state.counters["allocsPerDecode"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(bytes);
}

// Encoding, decoding and both releases lie inside the timed loop; the allocation count covers the
// decode alone, as the counter is read right before and after it.
void BM_ConcordQuarnmStruct(benchmark::State& state)
{
    QuarnmSample sample(1, 1, LargeShape());
    int64_t bytes = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        const int32_t length = trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%0*{",
                                                        &sample.Record(), g_QuarnmStruct_fmt,
                                                        g_QuarnmStruct_offsets);
        QuarnmStruct* copy = nullptr;
        const int64_t before = AllocationCount();
        trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%08*{", &copy, g_QuarnmStruct_fmt,
                                g_QuarnmStruct_offsets);
        allocations += AllocationCount() - before;
        // The null test must come first, as the count is read through copy. SkipWithError only
        // marks the run as failed; the lines below it still run in this pass.
        if (copy == nullptr || copy->listCount != 100)
            state.SkipWithError("the record did not come back");
        printsim::quarnm::Release(copy);
        concord_core_free(buffer);
        bytes += length;
    }
    Report(state, bytes, allocations);
}
BENCHMARK(BM_ConcordQuarnmStruct)->Unit(benchmark::kMillisecond);

void BM_XdrQuarnmStruct(benchmark::State& state)
{
    QuarnmSample sample(1, 1, LargeShape());
    // Made once outside the loop, so its allocation is not timed. An xdrmem stream cannot grow its
    // memory: the encoded record has to fit these 4 MiB.
    std::vector<char> buffer(4u * 1024 * 1024);
    int64_t bytes = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        XDR xdr;
        xdrmem_create(&xdr, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
        XdrQuarnmStruct(&xdr, &sample.Record());
        // The position after encoding is the encoded length; it bounds the decode and is added to
        // the bytes handled.
        const u_int size = xdr_getpos(&xdr);
        xdr_destroy(&xdr);
        // The filters fill a record the caller supplies. It has to be zeroed, because XDR
        // allocates only where a pointer is null and otherwise writes through it. The block is
        // made before the counter is read, so the figure leaves it out.
        auto* copy = static_cast<QuarnmStruct*>(std::calloc(1, sizeof(QuarnmStruct)));
        const int64_t before = AllocationCount();
        xdrmem_create(&xdr, buffer.data(), size, XDR_DECODE);
        if (!XdrQuarnmStruct(&xdr, copy) || copy->listCount != 100)
            state.SkipWithError("the record did not come back");
        xdr_destroy(&xdr);
        allocations += AllocationCount() - before;
        printsim::quarnm::Release(copy);
        bytes += size;
    }
    Report(state, bytes, allocations);
}
BENCHMARK(BM_XdrQuarnmStruct)->Unit(benchmark::kMillisecond);

void BM_ConcordSizeStructArray(benchmark::State& state)
{
    SizeSample sample(1, SizeRecords);
    int64_t bytes = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        char* buffer = nullptr;
        const int32_t length =
            trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%0n@{", sample.Records(), 1,
                                     SizeRecords, g_SizeStruct_fmt, g_SizeStruct_offsets);
        SizeStruct* copy = nullptr;
        int32_t count = 0;
        const int64_t before = AllocationCount();
        trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%0n@8{", &copy, 1, &count,
                                g_SizeStruct_fmt, g_SizeStruct_offsets);
        allocations += AllocationCount() - before;
        if (count != SizeRecords)
            state.SkipWithError("the records did not come back");
        ReleaseSizes(copy, count);
        concord_core_free(buffer);
        bytes += length;
    }
    Report(state, bytes, allocations);
}
BENCHMARK(BM_ConcordSizeStructArray)->Unit(benchmark::kMillisecond);

void BM_XdrSizeStructArray(benchmark::State& state)
{
    SizeSample sample(1, SizeRecords);
    // Sixteen MiB for 10,000 records leaves about 1,677 bytes for each on average.
    std::vector<char> buffer(16u * 1024 * 1024);
    int64_t bytes = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        XDR xdr;
        xdrmem_create(&xdr, buffer.data(), static_cast<u_int>(buffer.size()), XDR_ENCODE);
        // xdr_array wants the address of a pointer and of a count, so both are held in locals.
        SizeStruct* records = sample.Records();
        u_int count = SizeRecords;
        xdr_array(&xdr, reinterpret_cast<char**>(&records), &count, SizeRecords,
                  sizeof(SizeStruct), reinterpret_cast<xdrproc_t>(XdrSizeStruct));
        const u_int size = xdr_getpos(&xdr);
        xdr_destroy(&xdr);
        SizeStruct* copy = nullptr;
        // With copy null, xdr_array allocates the array and zeroes it, so the pointers inside each
        // record start as null too; count is then set from the stream.
        count = 0;
        const int64_t before = AllocationCount();
        xdrmem_create(&xdr, buffer.data(), size, XDR_DECODE);
        if (!xdr_array(&xdr, reinterpret_cast<char**>(&copy), &count, SizeRecords,
                       sizeof(SizeStruct), reinterpret_cast<xdrproc_t>(XdrSizeStruct)) ||
            count != SizeRecords)
            state.SkipWithError("the records did not come back");
        xdr_destroy(&xdr);
        allocations += AllocationCount() - before;
        ReleaseSizes(copy, count);
        bytes += size;
    }
    Report(state, bytes, allocations);
}
BENCHMARK(BM_XdrSizeStructArray)->Unit(benchmark::kMillisecond);

} // namespace
