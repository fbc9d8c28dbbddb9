// The booklet wizard's type page on the booklet pages' device (every type and binding): building
// it, nine captioned picture buttons, cold (the first build of the process, which also renders
// the eighteen type pictures) and warm, beside nine plain wxBitmapButtons with the same pictures.
// Needs a display: run it under xvfb-run. The cold measure must run first, once.
#include "OptionContainers.h"

#include "BmTypeGroupControl.h"
#include "BmUIAdvanced.h"
#include "JPCtrlData.h"
#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

constexpr int Cells = 9;
constexpr int FirstTypePicture = 4;

// A shown frame over a session of the booklet pages' device, with the advanced page whose type
// control the type pages use.
class TypePageHost
{
public:
    TypePageHost() : m_session({UIFixture("booklet-pages.ppd")})
    {
        const long session = m_session.Id();
        m_session.Session().GetUIManager().CreateUIs(session, nullptr, nullptr, wxLANGUAGE_ENGLISH);
        QnControlInfo& model = *m_session.Session().GetControlInfo();
        model.SetControlSetting(L"*QnBookCoverInType", L"PrePrinted");
        model.SetControlSetting(L"*QnRIPBooklet", L"TwoUp");
        m_frame = new wxFrame(nullptr, wxID_ANY, "type page", wxPoint(0, 0), wxSize(500, 500));
        m_advanced = new BmUIAdvanced(session, m_frame, /*defer=*/false);
        m_advanced->Hide();
        m_frame->Show();
    }
    ~TypePageHost()
    {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    TypePageHost(const TypePageHost&) = delete;
    TypePageHost& operator=(const TypePageHost&) = delete;

    // The page as the wizard builds it; the caller destroys it.
    BmTypeGroupControl* BuildPage()
    {
        auto* page = new BmTypeGroupControl(m_session.Id(), m_frame, L"Select a type.");
        page->SetTypeControl(m_advanced->GetTypeControl());
        page->CreateUIs(m_session.Id());
        page->GetSizer()->Fit(page);
        return page;
    }
    wxFrame& Frame() { return *m_frame; }

private:
    JPUIConfigFactory m_states;
    ContainerWindowFactory m_windows;
    ModuleUISession m_session;
    wxFrame* m_frame = nullptr;
    BmUIAdvanced* m_advanced = nullptr;
};

void BuildAndDestroy(TypePageHost& host)
{
    BmTypeGroupControl* page = host.BuildPage();
    benchmark::DoNotOptimize(page->GetButtons().data());
    page->Destroy();
}

void BM_TypePageCold(benchmark::State& state)
{
    TypePageHost host;
    for (auto _ : state)
        BuildAndDestroy(host);
    state.counters["buttons"] = Cells;
}
BENCHMARK(BM_TypePageCold)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_TypePageWarm(benchmark::State& state)
{
    TypePageHost host;
    BuildAndDestroy(host);
    for (auto _ : state)
        BuildAndDestroy(host);
    state.counters["buttons"] = Cells;
}
BENCHMARK(BM_TypePageWarm)->Unit(benchmark::kMicrosecond);

// The reference: a panel with nine plain bitmap buttons of the same pictures in the same grid.
void BM_NinePlainBitmapButtons(benchmark::State& state)
{
    TypePageHost host;
    std::vector<wxBitmap> pictures;
    for (int cell = 0; cell < Cells; ++cell)
        pictures.push_back(GetGlobalData()->GetBookletBitmap(FirstTypePicture + 2 * cell));
    for (auto _ : state) {
        auto* panel = new wxPanel(&host.Frame());
        auto* grid = new wxGridSizer(3, 4, 4);
        for (const wxBitmap& picture : pictures)
            grid->Add(new wxBitmapButton(panel, wxID_ANY, picture));
        panel->SetSizerAndFit(grid);
        benchmark::DoNotOptimize(panel);
        panel->Destroy();
    }
    state.counters["buttons"] = Cells;
}
BENCHMARK(BM_NinePlainBitmapButtons)->Unit(benchmark::kMicrosecond);

} // namespace
