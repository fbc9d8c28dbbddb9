// Page previews of a job of 300 letter pages scanned at 300 dpi (2550 x 3300 JPEG files made
// with ImageMagick): the loader's time to the first screenful and to every thumbnail, and one
// page's decode and scale by the toolkit at full and at reduced scale, beside libjpeg-turbo
// decoding the same file at 1/8 with the same final scaling.
#include "BitmapView.h"
#include "PageControl.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <jpeglib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int PageCount = 300;
constexpr int Screenful = 6;        // thumbnails the tab preview dialog shows at once
const wxSize Thumbnail(201, 260);   // a letter page 260 pixels high

// The toolkit without a display, and the pages on disk; made once.
class PreviewFiles
{
public:
    PreviewFiles()
    {
        wxApp::SetInitializerFunction(nullptr);
        wxInitialize();
        wxInitAllImageHandlers();
        char pattern[] = "/tmp/preview-bench-XXXXXX";
        m_folder = mkdtemp(pattern);
        // Four different pages of text lines, then copies: decoding does not depend on the name.
        for (int page = 0; page < 4; ++page) {
            const std::string command =
                "convert -size 2550x3300 xc:white -fill 'rgb(30,30,60)' -draw '" + Lines(page) +
                "' -quality 85 " + Source(page) + " 2>/dev/null";
            if (std::system(command.c_str()) != 0)
                return;
        }
        for (int page = 0; page < PageCount; ++page)
            std::filesystem::copy_file(Source(page % 4), Path(page));
        m_ready = true;
    }
    ~PreviewFiles()
    {
        std::filesystem::remove_all(m_folder);
        wxUninitialize();
    }

    bool IsReady() const { return m_ready; }
    std::string Path(int page) const { return m_folder + "/" + std::to_string(page) + ".jpg"; }

private:
    std::string Source(int page) const { return m_folder + "/source" + std::to_string(page) + ".jpg"; }
    // Rows of words: short filled rectangles, 45 pixels apart, in a page's own pattern.
    static std::string Lines(int page)
    {
        std::string draw;
        for (int y = 300; y < 3000; y += 45)
            for (int x = 250; x < 2300; x += 140 + ((x / 7 + y / 3 + page * 13) % 90))
                draw += "rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(x + 90 + (x + y + page) % 40) + "," +
                        std::to_string(y + 24) + " ";
        return draw;
    }

    std::string m_folder;
    bool m_ready = false;
};

const PreviewFiles& Files()
{
    static PreviewFiles files;
    return files;
}

// The dialog's finishing of a thumbnail: scaled to the thumbnail, with a one-pixel black frame.
wxImage Finished(const wxImage& image)
{
    wxImage thumbnail = image.Scale(Thumbnail.x, Thumbnail.y, wxIMAGE_QUALITY_HIGH);
    const wxRect edges[] = {{0, 0, Thumbnail.x, 1},
                            {0, Thumbnail.y - 1, Thumbnail.x, 1},
                            {0, 0, 1, Thumbnail.y},
                            {Thumbnail.x - 1, 0, 1, Thumbnail.y}};
    for (const wxRect& edge : edges)
        thumbnail.SetRGB(edge, 0, 0, 0);
    return thumbnail;
}

class BenchView : public BitmapView
{
public:
    explicit BenchView(bool reduced) : m_reduced(reduced) {}

    wxImage FinishImage(int, const wxImage& image, const SizeInfo&) const override
    {
        return Finished(image);
    }
    wxSize GetThumbnailSize(int) const override { return m_reduced ? Thumbnail : wxDefaultSize; }
    wxRect BitmapCallback(int, const wxBitmap&, const SizeInfo&) override
    {
        ++delivered;
        return wxRect();
    }
    void RefreshBitmapRect(const wxRect&) override {}

    int delivered = 0;

private:
    bool m_reduced;
};

std::unique_ptr<PageControl> PreviewOfAllPages()
{
    auto pages = std::make_unique<PageControl>(-1, L"bench");
    for (int page = 0; page < PageCount; ++page) {
        const std::string path = Files().Path(page);
        pages->InsertPage(std::wstring(path.begin(), path.end()), -1, PAGE_TYPE_PAGE,
                          SizeInfo(61200, 79200));
    }
    return pages;
}

// Time from the view's request to the first screenful and to all thumbnails, the GUI thread
// running the deliveries; argument 1: decode at a reduced scale.
void BM_PreviewLoad(benchmark::State& state)
{
    if (!Files().IsReady()) {
        state.SkipWithError("ImageMagick's convert made no pages");
        return;
    }
    const bool reduced = state.range(0) != 0;
    double firstScreenful = 0;
    for (auto _ : state) {
        auto pages = PreviewOfAllPages();
        pages->InitBitmapSource();
        BenchView view(reduced);
        wxArrayInt shown, buffered;
        for (int page = 0; page < PageCount; ++page)
            (page < Screenful ? shown : buffered).push_back(page);
        const auto start = std::chrono::steady_clock::now();
        pages->PauseRequest();
        pages->RequestBitmaps(&view, shown, buffered, true);
        pages->ResumeRequest();
        while (view.delivered < PageCount) {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            if (view.delivered >= Screenful && firstScreenful == 0)
                firstScreenful =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        pages->ExitThreads();
    }
    state.counters["first_screenful_ms"] = firstScreenful * 1000 / state.iterations();
    state.SetItemsProcessed(state.iterations() * PageCount);
}
BENCHMARK(BM_PreviewLoad)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's decode of the file at 1/8 of its size, then the same finishing.
wxImage TurboEighth(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return wxImage();
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_stdio_src(&decoder, file);
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    decoder.scale_num = 1;
    decoder.scale_denom = 8;
    jpeg_start_decompress(&decoder);
    wxImage image(static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height),
                  /*clear=*/false);
    unsigned char* row = image.GetData();
    const size_t stride = decoder.output_width * 3;
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW rows[] = {row + decoder.output_scanline * stride};
        jpeg_read_scanlines(&decoder, rows, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    return image;
}

// One page decoded and finished: 0 the toolkit at full scale, 1 the page list at a reduced scale
// not below the thumbnail, 2 libjpeg-turbo at 1/8.
void BM_DecodeAndScale(benchmark::State& state)
{
    if (!Files().IsReady()) {
        state.SkipWithError("ImageMagick's convert made no pages");
        return;
    }
    auto pages = PreviewOfAllPages();
    const auto decode = [&pages](int variant, int page) {
        SizeInfo size;
        switch (variant) {
        case 0:
            return Finished(wxImage(Files().Path(page), wxBITMAP_TYPE_JPEG));
        case 1:
            return Finished(pages->GetBitmap(page, size, Thumbnail));
        default:
            return Finished(TurboEighth(Files().Path(page)));
        }
    };
    const int variant = static_cast<int>(state.range(0));
    int page = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode(variant, page).GetData());
        page = (page + 1) % PageCount;
    }
    // How far this variant's thumbnail lies from the full-scale one (mean and largest channel
    // difference over the four different pages).
    double sum = 0;
    int largest = 0;
    for (int source = 0; source < 4; ++source) {
        const wxImage reference = decode(0, source);
        const wxImage thumbnail = decode(variant, source);
        if (thumbnail.GetSize() != reference.GetSize()) {
            state.SkipWithError("thumbnail sizes differ");
            return;
        }
        const size_t bytes = static_cast<size_t>(Thumbnail.x) * Thumbnail.y * 3;
        for (size_t i = 0; i < bytes; ++i) {
            const int difference = std::abs(reference.GetData()[i] - thumbnail.GetData()[i]);
            sum += difference;
            largest = std::max(largest, difference);
        }
    }
    state.counters["mean_diff"] = sum / (4.0 * Thumbnail.x * Thumbnail.y * 3);
    state.counters["max_diff"] = largest;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndScale)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
