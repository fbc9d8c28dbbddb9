// A rebuild of a basic panel of 40 options (the Customize Basic dialog's OK), beside destroying
// and creating 40 bare wxChoice controls of three items in a wxScrolled<wxPanel> with a sizer.
// Needs a display: run it under xvfb-run.
#include "JobWindowServer.h"

#include "JPBasicPanel.h"
#include "JPGroupContainer.h"
#include "JPUIConfig.h"

#include <benchmark/benchmark.h>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <string>
#include <vector>

namespace {

constexpr int GroupCount = 4;
constexpr int OptionsPerGroup = 10;
constexpr int JobCount = 3;

JPBasicPanel* FindBasicPanel(JPFrame& frame)
{
    for (JPGroupPanelBase* panel : frame.GetGroupContainer()->GetGroupPanels()) {
        if (auto* basic = dynamic_cast<JPBasicPanel*>(panel))
            return basic;
    }
    return nullptr;
}

void BM_RebuildBasicPanel(benchmark::State& state)
{
    JobWindowServer server(WritePickListDevice("basic-panel-bench", GroupCount, OptionsPerGroup),
                           JobCount);
    ShownJobWindow window(server);
    JPUIConfig& config = *GetJPUIConfig(window.Id());
    config.m_vecBasicKeys.clear();
    for (int g = 0; g < GroupCount; ++g) {
        for (int o = 0; o < OptionsPerGroup; ++o) {
            config.m_vecBasicKeys.emplace_back(L"*Opt" + std::to_wstring(g) + L"x" +
                                               std::to_wstring(o));
        }
    }
    JPBasicPanel* panel = FindBasicPanel(window.Frame());
    if (panel == nullptr) {
        state.SkipWithError("no basic panel");
        return;
    }
    for (auto _ : state) {
        panel->CreateControlUI(window.Id());
        benchmark::DoNotOptimize(panel->GetControlContainer());
    }
    state.SetItemsProcessed(state.iterations() * GroupCount * OptionsPerGroup);
}
BENCHMARK(BM_RebuildBasicPanel)->Unit(benchmark::kMillisecond);

// The reference: the same number of controls destroyed and made anew, laid out in one column.
void BM_RecreateBareChoices(benchmark::State& state)
{
    wxFrame frame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 600));
    frame.Show();
    auto* panel = new wxScrolled<wxPanel>(&frame);
    panel->SetScrollRate(10, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(column);
    const wxString choices[] = {"A", "B", "C"};
    for (auto _ : state) {
        panel->DestroyChildren();
        column->Clear(/*delete_windows=*/false);
        for (int i = 0; i < GroupCount * OptionsPerGroup; ++i)
            column->Add(new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices),
                        0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
        panel->FitInside();
        panel->Layout();
        benchmark::DoNotOptimize(panel->GetChildren().GetCount());
    }
    state.SetItemsProcessed(state.iterations() * GroupCount * OptionsPerGroup);
}
BENCHMARK(BM_RecreateBareChoices)->Unit(benchmark::kMillisecond);

} // namespace
