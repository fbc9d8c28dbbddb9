// Loading description files into option models, side by side with libcups opening the same files
// (ppdOpenFile): a synthetic maker PPD of 300 controls, 2000 constraint lines and a relay table
// of 32 printers, and the real PPDs of the robustness sample (DECK_PPD_LIST names another list;
// `ctest -R ppd_sample_extract` extracts the default one).

#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // the PPD API is deprecated, not gone
#include <cups/ppd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int OptionControls = 240; // the preferred-printer list among them
constexpr int OptionsPerControl = 5;
constexpr int IntegerRanges = 30;
constexpr int DecimalRanges = 20;
constexpr int Notes = 10;
constexpr int ConstraintLines = 2000;
constexpr int Printers = 32;
constexpr int RelayControls = 100; // controls whose options the relay table lists

const char* const Groups[] = {"FPJobInfo", "FPMedia", "FPLayout", "FPFinishing"};

// The constraint lines and the relay table build their keywords here too, so they match those of
// the option blocks.
std::string OptionKeyword(int control)
{
    return "*QnOption" + std::to_string(control);
}

// Groups are dealt out in turn by index: with four groups, index 5 lands in FPMedia.
std::string Header(const std::string& keyword, int index, const char* flags = "Command")
{
    const char* group = Groups[index % std::size(Groups)];
    return "*%QuarnFlags " + keyword + ": " + flags + "\n*%QuarnGroup " + keyword + ": " + group +
           "/Group\n";
}

// The default is O0, so options must be at least 1. substr(1) drops the keyword's asterisk:
// "*QnOption7" gives "*DefaultQnOption7".
std::string OptionBlock(const std::string& keyword, int index, int options)
{
    std::string block = Header(keyword, index) + "*OpenUI " + keyword + "/Option " +
                        std::to_string(index) + ": PickOne\n*OrderDependency: 50 AnySetup " +
                        keyword + "\n*Default" + keyword.substr(1) + ": O0\n";
    for (int option = 0; option < options; ++option)
        block += keyword + " O" + std::to_string(option) + "/Option " + std::to_string(option) +
                 ": \"<</Option" + std::to_string(option) + " true>>setpagedevice\"\n";
    return block + "*CloseUI: " + keyword + "\n";
}

// Lists the keywords with their options first, then one line of 32-bit numbers for each printer.
std::string RelayTable()
{
    std::string table = "*%RelayTable: 32 printers\n*% # Keyword Index\n";
    // Starts at 1 because control 0 is written under another keyword, *QnVVPreference.
    for (int control = 1; control <= RelayControls; ++control) {
        table += "*% #" + OptionKeyword(control) + "\n";
        for (int option = 0; option < OptionsPerControl; ++option)
            table += "*% O" + std::to_string(option) + "/Option\n";
    }
    table += "*% # Table Data\n";
    // One bit per listed option, rounded up to whole numbers: 100 * 5 = 500 bits need (500 + 31) /
    // 32 = 16 numbers.
    const int numbers = (RelayControls * OptionsPerControl + 31) / 32;
    for (int printer = 0; printer < Printers; ++printer) {
        table += "*%";
        // Each number has a single bit cleared, which moves on with printer and number, so no two
        // printers have the same line. Printer 0 starts with bit 0 cleared, 4294967294; printer 31
        // clears bit 31 first and then bit 0.
        for (int number = 0; number < numbers; ++number)
            table += " " + std::to_string(0xFFFFFFFFu & ~(1u << ((printer + number) % 32)));
        table += "\n";
    }
    return table + "*% # End\n";
}

std::string SyntheticMakerPPD()
{
    std::string text = "*PPD-Adobe: \"4.3\"\n*LanguageEncoding: ISOLatin1\n"
                       "*Manufacturer: \"Calder\"\n*ColorDevice: True\n";
    for (const char* group : Groups)
        text += std::string("*%QuarnGroupName ") + group + "/" + group + ": True\n";
    // Takes the place of control 0 and has 33 options, O0 to O32; the loop below adds controls 1
    // to 239, which makes 240.
    text += OptionBlock("*QnVVPreference", 0, Printers + 1);
    for (int control = 1; control < OptionControls; ++control)
        text += OptionBlock(OptionKeyword(control), control, OptionsPerControl);
    for (int range = 0; range < IntegerRanges; ++range)
        text += Header("*QnRange" + std::to_string(range), range) + "*%QuarnRange *QnRange" +
                std::to_string(range) + "/Range: (1;999;1;1) \"\"\n";
    for (int range = 0; range < DecimalRanges; ++range)
        text += Header("*QnFloat" + std::to_string(range), range) + "*%QuarnFloatRange *QnFloat" +
                std::to_string(range) + "/Float: (0.5;10;0.5;1;1) \"\"\n";
    for (int note = 0; note < Notes; ++note)
        text += Header("*QnNote" + std::to_string(note), note) + "*%QuarnJobNote *QnNote" +
                std::to_string(note) + "/Note: 64\n*%Default*QnNote" + std::to_string(note) +
                ": \"text\"\n";
    // The fixed seed makes every run of a build draw the same constraints, so that times from
    // different runs can be compared.
    std::mt19937 random(7);
    for (int line = 0; line < ConstraintLines; ++line) {
        // The remainder by 239 plus 1 gives 1 to 239, so control 0, which has no such keyword, is
        // never named.
        const int first = 1 + static_cast<int>(random() % (OptionControls - 1));
        const int second = 1 + static_cast<int>(random() % (OptionControls - 1));
        text += "*UIConstraints: " + OptionKeyword(first) + " O" +
                std::to_string(random() % OptionsPerControl) + " " + OptionKeyword(second) + " O" +
                std::to_string(random() % OptionsPerControl) + "\n";
    }
    return text + RelayTable();
}

// The byte total is the sum over the paths, from which both loaders work out their throughput.
struct Files
{
    std::vector<std::string> paths;
    long long bytes = 0;
};

// Gives 0 when stat fails, so RealSample drops a path that cannot be read just like an empty file.
long long FileSize(const std::string& path)
{
    // The word struct is needed, since the function stat hides the type of the same name.
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

// The static is set up on the first call only, so both benchmarks open the same file, written once
// per process.
const Files& Synthetic()
{
    static const Files files = [] {
        const std::string path = "/tmp/reader-bench-synthetic.ppd";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before FileSize measures it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << SyntheticMakerPPD();
        return Files{{path}, FileSize(path)};
    }();
    return files;
}

// The sample's non-empty files named as PPDs (the model reads no other name).
const Files& RealSample()
{
    static const Files files = [] {
        const char* list = std::getenv("DECK_PPD_LIST");
        // A list that cannot be opened yields no lines, hence no paths, and the loaders then
        // report the error.
        std::ifstream paths(list != nullptr ? list : DECK_PPD_SAMPLE_LIST);
        Files sample;
        for (std::string path; std::getline(paths, path);) {
            const long long size = FileSize(path);
            // The length test keeps size() - 4 from wrapping round and asks for at least one
            // character before the ending. The comparison heeds case, so "A.PPD" is left out.
            if (size > 0 && path.size() > 4 && path.compare(path.size() - 4, 4, ".ppd") == 0) {
                sample.paths.push_back(path);
                sample.bytes += size;
            }
        }
        return sample;
    }();
    return files;
}

void LoadModels(benchmark::State& state, const Files& files)
{
    // Called ahead of the loop, SkipWithError keeps the loop from running at all, so no return is
    // needed.
    if (files.paths.empty())
        state.SkipWithError("no PPD files: run ctest -R ppd_sample_extract or set DECK_PPD_LIST");
    // The paths are converted here so that the timed loop does not include it.
    std::vector<CStdStr<wchar_t>> paths;
    for (const std::string& path : files.paths)
        paths.emplace_back(path.c_str());
    for (auto _ : state) {
        for (const CStdStr<wchar_t>& path : paths) {
            // A new model for each file: its construction and destruction are part of the time, as
            // opening and closing are on the libcups side.
            QnControlInfo model(true, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
            benchmark::DoNotOptimize(model.LoadFile(path));
        }
    }
    // One iteration goes through the whole list, so the bytes are the list's total times the
    // iterations. A file that fails to load still counts with its full size.
    state.SetBytesProcessed(state.iterations() * files.bytes);
    state.counters["files"] = static_cast<double>(files.paths.size());
}

void OpenWithCups(benchmark::State& state, const Files& files)
{
    if (files.paths.empty())
        state.SkipWithError("no PPD files: run ctest -R ppd_sample_extract or set DECK_PPD_LIST");
    for (auto _ : state) {
        for (const std::string& path : files.paths) {
            ppd_file_t* ppd = ppdOpenFile(path.c_str());
            benchmark::DoNotOptimize(ppd);
            // ppdOpenFile returns null for a file it cannot read as a PPD; there is nothing to
            // close then, and the loop goes on with the next one.
            if (ppd != nullptr)
                ppdClose(ppd);
        }
    }
    state.SetBytesProcessed(state.iterations() * files.bytes);
    state.counters["files"] = static_cast<double>(files.paths.size());
}

// The argument is evaluated before LoadModels enters its loop, so generating and writing the file
// is not timed.
void BM_ModelLoadsSyntheticMakerPPD(benchmark::State& state)
{
    LoadModels(state, Synthetic());
}
void BM_CupsOpensSyntheticMakerPPD(benchmark::State& state)
{
    OpenWithCups(state, Synthetic());
}
// Likewise, the list is read and its files measured before the timing starts, and the libcups run
// reuses the result.
void BM_ModelLoadsRealPPDs(benchmark::State& state)
{
    LoadModels(state, RealSample());
}
void BM_CupsOpensRealPPDs(benchmark::State& state)
{
    OpenWithCups(state, RealSample());
}

BENCHMARK(BM_ModelLoadsSyntheticMakerPPD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CupsOpensSyntheticMakerPPD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelLoadsRealPPDs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CupsOpensRealPPDs)->Unit(benchmark::kMillisecond);

} // namespace

#pragma GCC diagnostic pop
