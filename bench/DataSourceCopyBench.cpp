// One copy of a data-source record through CDataMgr::GetDataSourceInfo: 10 devices of 500 fonts
// each and a job summary of 20 ripping jobs with a 100 KiB thumbnail each. The references: a
// memcpy of the same bytes into a buffer made beforehand (the least any copy of them costs), and
// a copy of the same data as plain standard containers (20 byte vectors, 5,000 strings), which
// allocates and touches fresh memory as the record's copy does.
#include "AllocationCounter.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"

#include <benchmark/benchmark.h>

#include <cquarn.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;

constexpr int DeviceCount = 10;
constexpr int FontsPerDevice = 500;
constexpr int RippingJobs = 20;
constexpr int ThumbnailBytes = 100 * 1024;

// A record of the benchmark's size in a data manager of its own; its byte count in `bytes`.
void FillManager(CDataMgr& manager, std::size_t& bytes)
{
    manager.AddDataSrc(L"srv");
    CDataTransConnect payload;
    bytes = 0;
    for (int d = 0; d < DeviceCount; ++d) {
        stDevInfo device;
        device.m_sName = "Engine-" + std::to_string(d);
        for (int f = 0; f < FontsPerDevice; ++f) {
            stFontInfo font;
            font.m_sName = "Font family number " + std::to_string(f) + " Regular";
            font.m_sText2 = "Type 1";
            font.m_sText3 = "ROM";
            bytes += sizeof font + font.m_sName.size();
            device.m_vFonts.push_back(font);
        }
        payload.m_vDevices.push_back(device);
    }
    manager.UpdateDataSource(L"srv", &payload);

    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> functor;
    manager.CreateDataForJobSummaryEvents(L"srv", functor);
    std::vector<uint8_t> thumbnail(ThumbnailBytes, 0x5A);
    std::vector<ConcordJobRipping> ripping(RippingJobs);
    for (ConcordJobRipping& job : ripping) {
        job.jobId = const_cast<char*>("job");
        job.thumbnail = thumbnail.data();
        job.thumbnailLength = ThumbnailBytes;
        bytes += ThumbnailBytes;
    }
    ConcordJobSummaryEvent event{};
    event.ripping = ripping.data();
    event.rippingCount = RippingJobs;
    (*functor)(&event);
}

void BM_GetDataSourceInfo(benchmark::State& state)
{
    CDataMgr manager;
    std::size_t bytes = 0;
    FillManager(manager, bytes);
    int64_t allocations = 0;
    for (auto _ : state) {
        CDataSourceUserInfo copy;
        const int64_t before = AllocationCount();
        manager.GetDataSourceInfo(L"srv", copy);
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(copy.m_vDevices.data());
    }
    state.counters["allocations/copy"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_GetDataSourceInfo)->Unit(benchmark::kMillisecond);

void BM_MemcpyOfTheSameBytes(benchmark::State& state)
{
    CDataMgr manager;
    std::size_t bytes = 0;
    FillManager(manager, bytes);
    const std::vector<char> source(bytes, 'x');
    std::vector<char> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_CopyOfTheSameDataInPlainContainers(benchmark::State& state)
{
    const std::vector<std::vector<uint8_t>> thumbnails(RippingJobs,
                                                       std::vector<uint8_t>(ThumbnailBytes, 0x5A));
    std::vector<std::string> names;
    for (int d = 0; d < DeviceCount; ++d) {
        for (int f = 0; f < FontsPerDevice; ++f)
            names.push_back("Font family number " + std::to_string(f) + " Regular");
    }
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        std::vector<std::vector<uint8_t>> thumbnailCopy = thumbnails;
        std::vector<std::string> nameCopy = names;
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(thumbnailCopy.data());
        benchmark::DoNotOptimize(nameCopy.data());
    }
    state.counters["allocations/copy"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CopyOfTheSameDataInPlainContainers)->Unit(benchmark::kMillisecond);

} // namespace
