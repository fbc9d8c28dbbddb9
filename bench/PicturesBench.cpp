// The built-in pictures: JP1_1OpenUI up to the window's first idle on a device whose options all
// carry icons, with the SVG pictures against stand-ins shaped like the old placeholders (a framed
// square decoded from XPM text) in the same run; and every picture of the tables rendered cold.
// Placeholders are decoded anew for every opening, as they were; the pictures are measured as
// shipped (cached from the first opening on) and cold (the cache emptied before each opening). The
// common pictures stay with the control data once made, in every mode. Needs a display: run it
// under xvfb-run.
#include "JobWindowServer.h"

#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "QnIconInfo.h"
#include "QnOptionIconImages.h"
#include "propdeck.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Options whose every choice has an icon, with those choices.
const std::vector<std::pair<const char*, std::vector<const char*>>> IconOptions = {
    {"QnSort", {"False", "Sort", "Collate", "Group", "GroupSort", "CrossCollate", "CrossGroup"}},
    {"QnDuplex", {"False", "ShortEdge", "LongEdge", "TopTop", "TopBottom"}},
    {"QnFold", {"False", "Crease", "HalfFold", "GateFold", "TriFold", "HalfZFold", "Zfold"}},
    {"QnRIPBooklet", {"False", "TwoUp", "Perfect", "Speed", "Double", "NestSaddleL"}},
    {"QnHTScreen", {"Contone", "Newsprint", "AppDef", "Screen1", "Screen2", "Screen3"}},
    {"QnImageSmooth", {"False", "True", "Auto", "Min90", "Min150", "Min200", "Min300"}},
    {"QnPageDelivery", {"FanFold", "ReverseOrderFaceDown", "ReverseOrderFaceUp",
                        "SameOrderFaceDown", "SameOrderFaceUp"}},
    {"QnPostFlight", {"All", "ColorCodedJob", "False", "ReportConcise", "ReportVerbose"}},
    {"QnTrimmer", {"False", "True", "1Way", "3Way", "FinishingSize", "FinishingSize3Way"}},
    {"QnCompression", {"BestQuality", "Lossless", "Lossy", "NormalQuality"}},
    {"QnDestination", {"Fax", "FormStore", "InterruptPrint", "Mailbox", "Printer", "File"}},
    {"QnOrientation", {"OFF", "Landscape", "Portrait"}},
    {"QnBookFrCover", {"None", "Blank", "Side1", "Side2", "Both"}},
    {"QnBookBkCover", {"None", "Blank", "Side1", "Side2", "Both"}},
    {"QnBookletCreep", {"False", "Plain", "Thick"}},
    {"QnMediaInterlv", {"False", "Blank", "Printed"}},
    {"QnWireCombBind", {"None", "PunchOnly", "WireCombBind"}},
    {"QnOffset", {"No", "Yes"}},
};

// A description file of three groups sharing the icon options.
std::string WriteDevice()
{
    const std::string path = NewDevicePath("pictures-bench");
    std::ofstream out(path);
    WriteDeviceOpening(out, 3);
    for (std::size_t o = 0; o < IconOptions.size(); ++o) {
        const auto& [key, choices] = IconOptions[o];
        const std::size_t group = o % 3;
        out << "*%QuarnFlags *" << key << ": Command\n*%QuarnGroup *" << key << ": Group" << group
            << "/Group " << group << "\n*OpenUI *" << key << "/" << key << ": PickOne\n*Default"
            << key << ": " << choices.front() << "\n";
        for (const char* choice : choices)
            out << "*" << key << " " << choice << "/" << choice << ": \"\"\n";
        out << "*CloseUI: *" << key << "\n";
    }
    return path;
}

// The old placeholder: a framed square of the picture's size, decoded from XPM text.
wxBitmap RenderPlaceholder(const SvgPicture&, const wxSize& size)
{
    const int width = size.GetWidth(), height = size.GetHeight();
    const std::string header = std::to_string(width) + " " + std::to_string(height) + " 2 1";
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<std::size_t>(width), y == 0 || y == height - 1 ? '#' : '.');
        row.front() = row.back() = '#';
        rows.push_back(row);
    }
    std::vector<const char*> xpm = {header.c_str(), ". c None", "# c #404040"};
    for (const std::string& row : rows)
        xpm.push_back(row.c_str());
    return wxBitmap(wxImage(xpm.data()));
}

// Opens the window and ends its modal loop at the first idle; the time up to that idle.
double OpenToFirstIdle(void* handle)
{
    JPUIInfo info{};
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point idle;
    wxTheApp->CallAfter([&] {
        idle = std::chrono::steady_clock::now();
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* frame = dynamic_cast<JPFrame*>(window); frame != nullptr && frame->IsModal())
                frame->EndModal(wxID_CANCEL);
        }
    });
    JPRETURN_CODE code = -1;
    JP1_1OpenUI(handle, &info, 1, nullptr, &code);
    return std::chrono::duration<double>(idle - start).count();
}

enum Mode
{
    Placeholders, // decoded anew for every opening, as the XPM placeholders were
    Pictures,     // as shipped: rendered by the first opening, from the cache after it
    ColdPictures, // rendered anew for every opening
};

void BM_OpenUIToFirstIdle(benchmark::State& state)
{
    JobWindowServer server(WriteDevice(), 0);
    const auto mode = static_cast<Mode>(state.range(0));
    state.SetLabel(mode == Placeholders ? "placeholders"
                   : mode == Pictures   ? "pictures, cached"
                                        : "pictures, cold");
    const JPPictureCache::Renderer renderer =
        mode == Placeholders ? RenderPlaceholder : JPPictureCache::RenderSvg;
    ::Pictures().SetRenderer(renderer);
    OpenToFirstIdle(server.Handle()); // the common pictures, made once per process
    for (auto _ : state) {
        if (mode != Pictures)
            ::Pictures().Clear();
        state.SetIterationTime(OpenToFirstIdle(server.Handle()));
    }
    ::Pictures().SetRenderer(JPPictureCache::RenderSvg);
}
BENCHMARK(BM_OpenUIToFirstIdle)
    ->Arg(Placeholders)
    ->Arg(Pictures)
    ->Arg(ColdPictures)
    ->Arg(Placeholders)
    ->Arg(Pictures)
    ->Arg(ColdPictures)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Every option icon, cold; range(0): 1 for the SVG pictures, 0 for the placeholders.
void BM_RenderOptionIcons(benchmark::State& state)
{
    const bool svg = state.range(0) == 1;
    state.SetLabel(svg ? "pictures" : "placeholders");
    std::vector<const SvgPicture*> pictures;
    for (int32_t id : QnIconInfo::GetAllIconIds()) {
        if (const SvgPicture* picture = FindOptionIconImage(id))
            pictures.push_back(picture);
    }
    JPPictureCache cache;
    cache.SetRenderer(svg ? JPPictureCache::RenderSvg : RenderPlaceholder);
    for (auto _ : state) {
        cache.Clear();
        for (const SvgPicture* picture : pictures)
            benchmark::DoNotOptimize(cache.Bitmap(picture).GetWidth());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pictures.size()));
}
BENCHMARK(BM_RenderOptionIcons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same icons from the cache.
void BM_CachedOptionIcons(benchmark::State& state)
{
    std::vector<const SvgPicture*> pictures;
    for (int32_t id : QnIconInfo::GetAllIconIds()) {
        if (const SvgPicture* picture = FindOptionIconImage(id))
            pictures.push_back(picture);
    }
    JPPictureCache cache;
    for (const SvgPicture* picture : pictures)
        cache.Bitmap(picture);
    for (auto _ : state) {
        for (const SvgPicture* picture : pictures)
            benchmark::DoNotOptimize(cache.Bitmap(picture).GetWidth());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * pictures.size()));
}
BENCHMARK(BM_CachedOptionIcons)->Unit(benchmark::kMicrosecond);

} // namespace
