// The module's UTF-8 codec (StrFmt) against glibc's iconv between UTF-8 and WCHAR_T (UTF-32) on
// the same mixed-script text. iconv writes into a buffer made outside the timed loop; the module's
// functions build their result string inside it, as callers use them. BM_EncodeIconvNewString
// converts into a string made for each call, the way a function returning its result must.
#include "StrFmt.h"
#include "TextBenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DecodeModule(benchmark::State& state)
{
    const std::string bytes = MakeMixedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(StrFmt::string2String(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeIconv(benchmark::State& state)
{
    const std::string bytes = MakeMixedText(static_cast<std::size_t>(state.range(0)));
    std::wstring text(bytes.size(), L'\0');
    Iconv decoder("WCHAR_T", "UTF-8");
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Convert(bytes.data(), bytes.size(), text.data(),
                                                 text.size() * sizeof(wchar_t)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_EncodeModule(benchmark::State& state)
{
    const std::string bytes = MakeMixedText(static_cast<std::size_t>(state.range(0)));
    const std::wstring text = StrFmt::string2String(bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(StrFmt::String2string(text, /*keepByteOrderMark=*/false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_EncodeIconv(benchmark::State& state)
{
    const std::string bytes = MakeMixedText(static_cast<std::size_t>(state.range(0)));
    const std::wstring text = StrFmt::string2String(bytes);
    std::string encoded(bytes.size(), '\0');
    Iconv encoder("UTF-8", "WCHAR_T");
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder.Convert(text.data(), text.size() * sizeof(wchar_t),
                                                 encoded.data(), encoded.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_EncodeIconvNewString(benchmark::State& state)
{
    const std::string bytes = MakeMixedText(static_cast<std::size_t>(state.range(0)));
    const std::wstring text = StrFmt::string2String(bytes);
    Iconv encoder("UTF-8", "WCHAR_T");
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.ConvertToNewString(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

// Bytes of UTF-8 text: one that stays in cache, and 10 MB.
BENCHMARK(BM_DecodeModule)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIconv)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeModule)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIconv)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIconvNewString)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
