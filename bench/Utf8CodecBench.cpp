// The module's UTF-8 codec (StrFmt) against glibc's iconv between UTF-8 and WCHAR_T (UTF-32) on
// the same mixed-script text. iconv writes into a buffer made outside the timed loop; the module's
// functions build their result string inside it, as callers use them.
#include "StrFmt.h"

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Settings texts as a print server's users write them, in several scripts.
const char* const Sentences[] = {
    "The quick brown fox jumps over the lazy dog; the job waits in the print queue. ",
    "Größenänderung der Seiten: überprüfen Sie die Papierzufuhr und den Hefter. ",
    "Impression recto verso : sélectionnez le bac d'alimentation et l'agrafage. ",
    "Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο. ",
    "Съешь же ещё этих мягких французских булок да выпей чаю. ",
    "印刷ジョブはキューで待機しています。用紙トレイを確認してください。",
    "打印作业正在队列中等待，请检查纸盒和装订器。",
    "인쇄 작업이 대기열에서 기다리고 있습니다. ",
    "مهمة الطباعة في انتظار الطابور. ",
    "🖨️ 📄 ✅ 🚀 ",
};

// Whole sentences in turn, padded with blanks to exactly `sizeBytes`.
std::string MakeMixedText(std::size_t sizeBytes)
{
    std::string text;
    text.reserve(sizeBytes);
    for (std::size_t i = 0;; ++i) {
        const std::string sentence = Sentences[i % std::size(Sentences)];
        if (text.size() + sentence.size() > sizeBytes)
            break;
        text += sentence;
    }
    text.resize(sizeBytes, ' ');
    return text;
}

class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_converter(iconv_open(to, from))
    {
        if (m_converter == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv_open failed");
    }
    ~Iconv() { iconv_close(m_converter); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of `input` into `output`; returns the bytes written.
    std::size_t Convert(const void* input, std::size_t inputBytes, void* output,
                        std::size_t outputBytes)
    {
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        char* in = static_cast<char*>(const_cast<void*>(input));
        char* out = static_cast<char*>(output);
        std::size_t outLeft = outputBytes;
        if (iconv(m_converter, &in, &inputBytes, &out, &outLeft) == static_cast<std::size_t>(-1))
            throw std::runtime_error("iconv failed");
        return outputBytes - outLeft;
    }

private:
    iconv_t m_converter;
};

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

} // namespace

// Bytes of UTF-8 text: one that stays in cache, and 10 MB.
BENCHMARK(BM_DecodeModule)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIconv)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeModule)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeIconv)->Arg(64 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
