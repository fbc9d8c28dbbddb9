// The application processor's text toward the server (ConvertString, ConvertKeyValues) against
// glibc's iconv from WCHAR_T to UTF-8 and to the locale's encoding, on the same mixed-script
// text under a UTF-8 locale. iconv writes into a buffer made outside the timed loop; the
// application processor builds its result strings inside it, as callers use them. The
// "NewString" references convert with iconv into a string made for each call, the way a
// function returning its result must; "KeyValuesNewStrings" converts each key and each value
// into strings of their own, the work ConvertKeyValues does for each pair.
#include "AllocationCounter.h"
#include "gateway/CApplicationProcessor.h"
#include "StrFmt.h"
#include "TextBenchSupport.h"

#include <benchmark/benchmark.h>

#include <langinfo.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using quarn_ap_internal_framework::CApplicationProcessor;

constexpr std::size_t PairChars = 256;  // key and value of one settings pair together

CStdStr<wchar_t> MakeWideText(benchmark::State& state)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return StrFmt::string2String(MakeMixedText(static_cast<std::size_t>(state.range(0))));
}

std::vector<KeyValue> MakePairs(const CStdStr<wchar_t>& text)
{
    std::vector<KeyValue> pairs;
    for (std::size_t at = 0; at < text.size(); at += PairChars)
        pairs.emplace_back(text.substr(at, PairChars / 4), text.substr(at + PairChars / 4,
                                                                       PairChars * 3 / 4));
    return pairs;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void SetAllocationsPerPair(benchmark::State& state, int64_t allocations, std::size_t pairs)
{
    state.counters["allocations/pair"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * pairs);
}

// `prefix` "EFBBBF" sends the text down the UTF-8 path, an empty one to the local encoding.
void BM_ConvertString(benchmark::State& state, const wchar_t* prefix)
{
    const CStdStr<wchar_t> text = prefix + MakeWideText(state);
    const CApplicationProcessor processor;
    for (auto _ : state) {
        std::string result;
        processor.ConvertString(L"server", L"UTF8", text, result);
        benchmark::DoNotOptimize(result);
    }
    SetBytes(state);
}

void BM_ConvertKeyValues(benchmark::State& state)
{
    const std::vector<KeyValue> pairs = MakePairs(MakeWideText(state));
    const CApplicationProcessor processor;
    const int64_t before = AllocationCount();
    for (auto _ : state) {
        std::vector<std::string> keys;
        std::vector<std::string> values;
        processor.ConvertKeyValues(L"server", L"UTF8", pairs, keys, values);
        benchmark::DoNotOptimize(values);
    }
    SetBytes(state);
    SetAllocationsPerPair(state, AllocationCount() - before, pairs.size());
}

void IconvFromWide(benchmark::State& state, const char* to)
{
    const std::wstring text = MakeWideText(state);
    std::string encoded(static_cast<std::size_t>(state.range(0)), '\0');
    Iconv encoder(to, "WCHAR_T");
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder.Convert(text.data(), text.size() * sizeof(wchar_t),
                                                 encoded.data(), encoded.size()));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void IconvFromWideIntoNewString(benchmark::State& state, const char* to)
{
    const std::wstring text = MakeWideText(state);
    Iconv encoder(to, "WCHAR_T");
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.ConvertToNewString(text));
    SetBytes(state);
}

void BM_IconvKeyValuesNewStrings(benchmark::State& state)
{
    const std::vector<KeyValue> pairs = MakePairs(MakeWideText(state));
    Iconv encoder(nl_langinfo(CODESET), "WCHAR_T");
    const int64_t before = AllocationCount();
    for (auto _ : state) {
        std::vector<std::string> keys;
        std::vector<std::string> values;
        keys.reserve(pairs.size());
        values.reserve(pairs.size());
        for (const KeyValue& pair : pairs) {
            keys.push_back(encoder.ConvertToNewString(pair.key));
            values.push_back(encoder.ConvertToNewString(pair.value));
        }
        benchmark::DoNotOptimize(values);
    }
    SetBytes(state);
    SetAllocationsPerPair(state, AllocationCount() - before, pairs.size());
}

void BM_IconvToUtf8(benchmark::State& state)
{
    IconvFromWide(state, "UTF-8");
}

void BM_IconvToLocale(benchmark::State& state)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    IconvFromWide(state, nl_langinfo(CODESET));
}

void BM_IconvToUtf8NewString(benchmark::State& state)
{
    IconvFromWideIntoNewString(state, "UTF-8");
}

void BM_IconvToLocaleNewString(benchmark::State& state)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    IconvFromWideIntoNewString(state, nl_langinfo(CODESET));
}

} // namespace

// Bytes of the text's UTF-8 form: 10 MB.
BENCHMARK_CAPTURE(BM_ConvertString, Local, L"")->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertString, Marked, L"EFBBBF")
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertKeyValues)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvKeyValuesNewStrings)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvToUtf8)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvToLocale)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvToUtf8NewString)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IconvToLocaleNewString)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
