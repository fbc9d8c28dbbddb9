// The mixed-media strip of a job with 300 entries (page ranges of three paper sizes, duplex
// modes and media types, a blank insert every tenth entry): laying the strip out, and one paint
// of a 700-pixel client at the start and in the middle of the strip. Beside them, drawing one
// finished 700 x 130 picture of the strip: what a paint from a cached picture would cost. Needs
// a display: run it under xvfb-run.
#include "JPJobMediaView.h"

#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPJobPageInfo.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "UIResourceManager.h"

#include <benchmark/benchmark.h>

#include <wx/dcmemory.h>

#include <string>
#include <vector>

namespace {

constexpr int EntryCount = 300;
const wxSize Client(700, 130);

// EntryCount entries on the job's pages 1, 3, 5, ...
void AddEntries(QnControlInfo& model)
{
    QnMixedMediaInfo& feature = *model.GetMixedMediaInfo();
    const wchar_t* const sizes[] = {L"A4", L"Letter", L"A3"};
    const wchar_t* const duplex[] = {L"False", L"True", L"TopBottom"};
    const wchar_t* const media[] = {L"Plain", L"Gloss", L"Color", L"Transparency"};
    for (int i = 0; i < EntryCount; ++i) {
        const std::wstring page = std::to_wstring(2 * i + 1);
        if (i % 10 == 9) {
            (void)feature.AddPageSetting(MMSettingBlankInsert, {{L"*QnMediaType", L"Color"}},
                                         page, /*before=*/true);
            continue;
        }
        const std::vector<KeyValue> properties = {{L"*PageSize", sizes[i % 3]},
                                                  {L"*QnDuplex", duplex[i / 3 % 3]},
                                                  {L"*QnMediaType", media[i % 4]}};
        (void)feature.AddPageSetting(MMSettingPageRange, properties, page, false);
    }
    feature.GetSettings().SortSettingsByPageOrder();
}

struct Strip
{
    Strip()
    {
        AddEntries(*session.Session().GetControlInfo());
        session.Session().GetControlInfo()->SetControlCurrentSetting(L"*QnStapler", L"2Left");
        (void)info.UpdateMediaViewSettings();
        view.SetMixedMediaViewSize();
    }

    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    ModuleUISession session{{UIFixture("job-pages.ppd")}, 1, L"KRD", 1};
    JPJobPageInfo info{session.Id()};
    JPJobMediaView view{session.Id(), &info};
};

void BM_SetMixedMediaViewSize(benchmark::State& state)
{
    Strip strip;
    for (auto _ : state) {
        strip.view.SetMixedMediaViewSize();
        benchmark::DoNotOptimize(strip.view.GetStripSize());
    }
    state.counters["entries"] = strip.view.GetLayout().GetEntryCount();
}
BENCHMARK(BM_SetMixedMediaViewSize)->Unit(benchmark::kMillisecond);

// Arg: 0 paints the start of the strip, 1 its middle.
void BM_PaintStrip(benchmark::State& state)
{
    Strip strip;
    const int scrollX = state.range(0) == 0 ? 0 : strip.view.GetStripSize().GetWidth() / 2;
    wxBitmap bitmap(Client.GetWidth(), Client.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(UIResourceManager::GetUIFont());
    dc.SetDeviceOrigin(-scrollX, 0);
    for (auto _ : state) {
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        benchmark::DoNotOptimize(strip.view.DrawMixedMediaView(dc, Client, scrollX, false));
    }
}
BENCHMARK(BM_PaintStrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reference: one finished picture of the client area drawn into it.
void BM_DrawFinishedPicture(benchmark::State& state)
{
    Strip strip;
    wxBitmap picture(Client.GetWidth(), Client.GetHeight(), 24);
    {
        wxMemoryDC painter(picture);
        painter.SetFont(UIResourceManager::GetUIFont());
        strip.view.DrawMixedMediaView(painter, Client, 0, false);
    }
    wxBitmap bitmap(Client.GetWidth(), Client.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.DrawBitmap(picture, 0, 0);
        benchmark::DoNotOptimize(dc.GetPixel(1, 1, nullptr));
    }
}
BENCHMARK(BM_DrawFinishedPicture)->Unit(benchmark::kMillisecond);

} // namespace
