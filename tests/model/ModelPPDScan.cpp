// Loads real PPD files into option models, in the job-management and in the driver scope, runs
// InitControls on them and reports what the reader found: the option model's robustness scan over
// Debian's PPD packages (scripts/ppd-scan.sh --model runs it over every file, CTest over the
// sample of tests/pde/ppd-sample.txt).
//
//   model_ppdscan [--time-limit-ms N] [--require N] [--verbose] (--list FILE | PPD...)
//
// A file that takes longer than the time limit (both models together) ends the scan at once with
// status 3. A non-empty file that does not load, a model whose constraints point at something it
// does not hold, or fewer files than --require give status 1.

#include "FileContents.h"
#include "QnControl.h"
#include "QnControlInfo.h"
#include "QnGroupControl.h"
#include "ScanOptions.h"
#include "Watchdog.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Totals
{
    int files = 0;
    int emptyFiles = 0;
    int withMakerControls = 0; // models with a control the file itself declared
    long long controls = 0;
    long long paperDimensions = 0;
    long long imageableAreas = 0;
    long long fonts = 0;
    int manufacturers = 0;
    int colorDevices = 0;
    std::map<std::string, int> languageEncodings;
    std::vector<std::string> failures;
    Clock::duration slowest{};
    std::string slowestFile;
};

std::string LanguageEncoding(const std::string& bytes)
{
    const std::string keyword = "*LanguageEncoding:";
    std::size_t at = bytes.find(keyword);
    if (at == std::string::npos)
        return "<none>";
    at = bytes.find_first_not_of(" \t", at + keyword.size());
    const std::size_t end = bytes.find_first_of(" \t\r\n", at);
    return at == std::string::npos ? "<none>" : bytes.substr(at, end - at);
}

// The model reads only files named as description files: others are scanned through a link.
class Links
{
public:
    Links()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "model-ppdscan-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
    }
    ~Links()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string PathToLoad(const std::string& path)
    {
        if (QnControlInfo::GetFileType(std::wstring(path.begin(), path.end())) == 1 ||
            m_folder.empty())
            return path;
        const std::filesystem::path link = m_folder / "scanned.ppd";
        std::error_code ignored;
        std::filesystem::remove(link, ignored);
        std::filesystem::create_symlink(std::filesystem::absolute(path), link, ignored);
        return link.string();
    }

private:
    std::filesystem::path m_folder;
};

// The model makes the copies control and the custom size controls itself.
bool IsDeclaredByTheFile(const std::wstring& keyword)
{
    return keyword != L"*num copies" && keyword != L"*Qn_COPIES" &&
           keyword.rfind(L"*QnCustomPageSize", 0) != 0;
}

void Count(const QnControlInfo& model, Totals& totals)
{
    std::vector<QnControl*> controls;
    model.GetGroupControl().GetMapControls(controls);
    totals.controls += static_cast<long long>(controls.size());
    for (const QnControl* control : controls) {
        if (IsDeclaredByTheFile(control->GetKeyword())) {
            ++totals.withMakerControls;
            break;
        }
    }
    totals.paperDimensions += static_cast<long long>(model.GetPaperDimensions().size());
    totals.imageableAreas += static_cast<long long>(model.GetImageableAreas().size());
    totals.fonts += static_cast<long long>(model.GetFonts().size());
    totals.manufacturers += model.GetManufacturer() != L"Quarn" ? 1 : 0;
    totals.colorDevices += model.IsColorDevice() ? 1 : 0;
}

void Scan(const std::string& path, Links& links, Watchdog& watchdog, Totals& totals, bool verbose)
{
    const std::string bytes = FileContents(path);
    ++totals.files;
    ++totals.languageEncodings[LanguageEncoding(bytes)];
    if (bytes.empty())
        ++totals.emptyFiles;
    const std::string load = links.PathToLoad(path);
    const CStdStr<wchar_t> widePath(load.c_str());

    watchdog.Arm(path);
    const Clock::time_point start = Clock::now();
    for (CTRL_SCOPE scope : {ScopeJobManagement, ScopeDriver}) {
        QnControlInfo model(/*convertPPD=*/true, /*hasServer=*/true, scope, PdlPostScript,
                            LanguageDefault);
        if (model.LoadFile(widePath) != kModelResultOk) {
            if (!bytes.empty())
                totals.failures.push_back(path + ": does not load");
            break;
        }
        model.InitControls(scope);
        const std::string links = model.CheckConstraintLinks();
        if (!links.empty())
            totals.failures.push_back(path + ": " + links);
        if (scope == ScopeJobManagement)
            Count(model, totals);
    }
    const Clock::duration took = Clock::now() - start;
    watchdog.Disarm();
    if (took > totals.slowest) {
        totals.slowest = took;
        totals.slowestFile = path;
    }
    if (verbose)
        std::printf("%s: %lld us\n", path.c_str(),
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

void Report(const Totals& totals, Clock::duration elapsed)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    std::printf("files scanned: %d (empty: %d), each loaded in two scopes\n", totals.files,
                totals.emptyFiles);
    std::printf("*LanguageEncoding:");
    for (const auto& [encoding, count] : totals.languageEncodings)
        std::printf(" %s x%d;", encoding.c_str(), count);
    std::printf("\nmodels with controls the file declares: %d; controls in all: %lld\n",
                totals.withMakerControls, totals.controls);
    std::printf("paper dimensions: %lld, imageable areas: %lld, fonts: %lld, manufacturers read: "
                "%d, colour devices: %d\n",
                totals.paperDimensions, totals.imageableAreas, totals.fonts, totals.manufacturers,
                totals.colorDevices);
    std::printf("failures: %zu\n", totals.failures.size());
    for (std::size_t i = 0; i < totals.failures.size() && i < 20; ++i)
        std::printf("  %s\n", totals.failures[i].c_str());
    std::printf("time: %lld ms in all, slowest file %lld ms (%s)\n",
                static_cast<long long>(duration_cast<milliseconds>(elapsed).count()),
                static_cast<long long>(duration_cast<milliseconds>(totals.slowest).count()),
                totals.slowestFile.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    const ScanOptions options = ScanOptions::Parse(argc, argv);

    Totals totals;
    const Clock::time_point start = Clock::now();
    {
        Links links;
        Watchdog watchdog(options.timeLimit);
        for (const std::string& path : options.paths)
            Scan(path, links, watchdog, totals, options.verbose);
    }
    Report(totals, Clock::now() - start);
    if (totals.files < options.required) {
        std::printf("FAILED: %d files scanned, %d required\n", totals.files, options.required);
        return 1;
    }
    return totals.failures.empty() ? 0 : 1;
}
