// The PPD engine's parser against libcups' ppdOpenFile on the same real PPD files: the PPD
// sample the tests extract (tests/pde/ppd-sample.txt; DECK_PPD_LIST names another list of
// files). Each file gets a *%QuarnFlags line before each *OpenUI block, so that the engine makes
// a control of every option as libcups does (libcups passes over those comment lines). The
// files are prepared outside the timed loop; one iteration opens every file once with the
// parse options of the print dialog. Throughput counts the files' bytes.
#include "MakerFlags.h"

#include "QuarnPPD.h"
#include "TempFolder.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <cstdlib>
#include <fstream>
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

} // namespace
