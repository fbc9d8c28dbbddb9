// The PPD engine's parser against libcups' ppdOpenFile on the same real PPD files: the PPD
// sample the tests extract (tests/pde/ppd-sample.txt; DECK_PPD_LIST names another list of
// files). Each file gets a *%QuarnFlags line before each *OpenUI block, so that the engine makes
// a control of every option as libcups does (libcups passes over those comment lines). The
// files are prepared outside the timed loop; one iteration opens every file once with the
// parse options of the print dialog. Throughput counts the files' bytes. The synthetic PPDs
// of growing option count show how parsing grows with the number of controls.
#include "MakerFlags.h"

#include "QuarnPPD.h"
#include "TempFolder.h"
#include "TextConverter.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Corpus
{
    TempFolder folder;
    std::vector<std::filesystem::path> files;
    int64_t bytes = 0;
};

void Prepare(Corpus& corpus)
{
    const char* configured = std::getenv("DECK_PPD_LIST");
    std::ifstream list(configured != nullptr ? configured : DECK_PPD_SAMPLE_LIST);
    for (std::string path; std::getline(list, path);) {
        std::ifstream file(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        if (text.empty())
            continue;
        const std::string flagged = WithMakerFlags(text);
        corpus.files.push_back(
            corpus.folder.Write(std::to_string(corpus.files.size()) + ".ppd", flagged));
        corpus.bytes += static_cast<int64_t>(flagged.size());
    }
}

const Corpus& SampleCorpus()
{
    static Corpus corpus;
    static const bool prepared = (Prepare(corpus), true);
    (void)prepared;
    return corpus;
}

void BM_QuarnPPD(benchmark::State& state)
{
    const Corpus& corpus = SampleCorpus();
    for (auto _ : state) {
        for (const std::filesystem::path& file : corpus.files) {
            auto* ppd = new QuarnPPD(file, kParseOrphans | kParseHidden, nullptr);
            benchmark::DoNotOptimize(ppd->GetControls());
            ppd->Release();
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
    state.counters["files"] = static_cast<double>(corpus.files.size());
}
BENCHMARK(BM_QuarnPPD)->Unit(benchmark::kMillisecond);

void BM_LibcupsPpdOpenFile(benchmark::State& state)
{
    const Corpus& corpus = SampleCorpus();
    for (auto _ : state) {
        for (const std::filesystem::path& file : corpus.files) {
            ppd_file_t* ppd = ppdOpenFile(file.c_str());
            benchmark::DoNotOptimize(ppd);
            ppdClose(ppd);
        }
    }
    state.SetBytesProcessed(state.iterations() * corpus.bytes);
    state.counters["files"] = static_cast<double>(corpus.files.size());
}
BENCHMARK(BM_LibcupsPpdOpenFile)->Unit(benchmark::kMillisecond);

// A PPD of `options` pick-one options of three choices each, flagged for the maker's parser.
std::string SyntheticPPD(int64_t options)
{
    std::string text = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                       "*PCFileName: \"SYNTH.PPD\"\n*Manufacturer: \"Synthetic\"\n"
                       "*Product: \"(Synthetic)\"\n*ModelName: \"Synthetic\"\n"
                       "*NickName: \"Synthetic\"\n*PSVersion: \"(3010) 0\"\n";
    for (int64_t option = 0; option < options; ++option) {
        const std::string keyword = "Option" + std::to_string(option);
        text += "*OpenUI *" + keyword + "/Option " + std::to_string(option) + ": PickOne\n";
        text += "*Default" + keyword + ": A\n";
        for (const char* choice : {"A", "B", "C"})
            text += "*" + keyword + " " + choice + "/Choice " + choice + ": \"\"\n";
        text += "*CloseUI: *" + keyword + "\n";
    }
    return WithMakerFlags(text);
}

void ParseSynthetic(benchmark::State& state, const std::function<void(const char*)>& parse)
{
    TempFolder folder;
    const std::string text = SyntheticPPD(state.range(0));
    const std::filesystem::path file = folder.Write("synthetic.ppd", text);
    for (auto _ : state)
        parse(file.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_QuarnPPDOptions(benchmark::State& state)
{
    ParseSynthetic(state, [](const char* file) {
        auto* ppd = new QuarnPPD(file, kParseOrphans | kParseHidden, nullptr);
        benchmark::DoNotOptimize(ppd->GetControls());
        ppd->Release();
    });
}
BENCHMARK(BM_QuarnPPDOptions)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LibcupsPpdOpenFileOptions(benchmark::State& state)
{
    ParseSynthetic(state, [](const char* file) {
        ppd_file_t* ppd = ppdOpenFile(file);
        benchmark::DoNotOptimize(ppd);
        ppdClose(ppd);
    });
}
BENCHMARK(BM_LibcupsPpdOpenFileOptions)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// What a model pays for its text converter: one ISOLatin1-to-system converter made and freed.
void BM_TextConverterPerModel(benchmark::State& state)
{
    for (auto _ : state) {
        TextConverter converter(TextEncodings::IsoLatin1, TextEncodings::System);
        benchmark::DoNotOptimize(converter.ValidConverter());
    }
}
BENCHMARK(BM_TextConverterPerModel);

} // namespace
