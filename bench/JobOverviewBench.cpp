// The job overview's settings view filled with 500 jobs x 30 options: one full update (every
// column's texts and widths; again, and the first one of a new view) and one paint of a 700 x 400
// panel into a memory DC, at the top and scrolled to the middle. Beside them a wxGrid with the same
// texts: filling its cells, and rendering the same visible band. Needs a display: run it under
// xvfb-run.
#include "JPUIJobViewPanel2.h"

#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPJobPageInfo.h"
#include "JPJobViewPanel.h"
#include "JPUIContainer.h"
#include "UIResourceManager.h"

#include <benchmark/benchmark.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int JobCount = 500;
constexpr int OptionCount = 30;
const wxSize Client(700, 400);

// The text of option `column` for `job`: a handful of option names per column, as a print
// shop's jobs repeat them, and in every fifth column a note of its own per job.
wxString CellText(int job, int column)
{
    if (column % 5 == 4)
        return wxString::Format("Note %d: deliver to room %d", job, 100 + job % 37);
    static const char* const names[] = {
        "Letter", "A4", "Tabloid", "Plain", "Gloss", "Two-Sided Long Edge", "", "Tray 2"};
    return names[(job * 3 + column) % 8];
}

// The settings view over fixed keys and texts instead of a window's panels.
class BenchSettingsView : public JPUIJobViewPanel2
{
public:
    using JPUIJobViewPanel2::JPUIJobViewPanel2;

    void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys) override
    {
        for (int i = 0; i < OptionCount; ++i)
            keys.push_back(L"*Option" + std::to_wstring(i));
    }
    void GetJobsUISetting(int count, const CStdStr<wchar_t>& key,
                          std::vector<wxString>& texts) override
    {
        const int column = std::stoi(key.substr(7));
        for (int job = 0; job < count; ++job)
            texts.push_back(CellText(job, column));
    }
};

struct Overview
{
    Overview()
    {
        frame->SetClientSize(Client + wxSize(0, 22));
        view = new BenchSettingsView(session.Id(), frame, Client, &info);
        frame->Show();
        view->SetUIContainer(new JPUIContainer(session.Id(), frame)); // the first full update
    }
    ~Overview() { frame->Destroy(); }

    FolderInEnvironment preferences{"XDG_CONFIG_HOME"};
    ModuleUISession session{{UIFixture("job-overview.ppd")}, 1, L"KRD", JobCount};
    JPJobPageInfo info{session.Id()};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    BenchSettingsView* view = nullptr;
};

void BM_SettingsViewFullUpdate(benchmark::State& state)
{
    Overview overview;
    for (auto _ : state) {
        overview.view->UpdateSettings();
        benchmark::DoNotOptimize(overview.view->GetColumnWidths().data());
    }
    state.counters["cells"] = JobCount * OptionCount;
}
BENCHMARK(BM_SettingsViewFullUpdate)->Unit(benchmark::kMillisecond);

// The same with every text new to the view: its first full update.
void BM_SettingsViewFirstFullUpdate(benchmark::State& state)
{
    Overview overview;
    for (auto _ : state) {
        state.PauseTiming();
        auto* view =
            new BenchSettingsView(overview.session.Id(), overview.frame, Client, &overview.info);
        state.ResumeTiming();
        view->SetUIContainer(new JPUIContainer(overview.session.Id(), overview.frame));
        state.PauseTiming();
        view->Destroy();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsViewFirstFullUpdate)->Unit(benchmark::kMillisecond);

// Arg: 0 paints the top left of the table, 1 the middle of it.
void BM_SettingsViewPaint(benchmark::State& state)
{
    Overview overview;
    wxBitmap bitmap(Client.GetWidth(), Client.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    {
        overview.view->DrawPanel(dc); // records the extent, so the panel can scroll
        overview.view->DrawPanel(dc);
    }
    if (state.range(0) == 1)
        overview.view->GetPanel()->Scroll(overview.view->GetMaxExtent().GetWidth() / 20,
                                          JobCount * overview.view->GetRowHeight() / 20);
    const wxPoint start = overview.view->GetPanel()->GetViewStart();
    dc.SetDeviceOrigin(-start.x * 10, -start.y * 10);
    for (auto _ : state) {
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        overview.view->DrawPanel(dc);
    }
}
BENCHMARK(BM_SettingsViewPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Grid
{
    Grid()
    {
        frame->SetClientSize(Client);
        grid = new wxGrid(frame, wxID_ANY, wxPoint(0, 0), Client);
        grid->CreateGrid(JobCount, OptionCount);
        grid->SetDefaultCellFont(UIResourceManager::GetUIFont());
        frame->Show();
    }
    ~Grid() { frame->Destroy(); }

    void Fill()
    {
        grid->BeginBatch();
        for (int job = 0; job < JobCount; ++job) {
            for (int column = 0; column < OptionCount; ++column)
                grid->SetCellValue(job, column, CellText(job, column));
        }
        grid->AutoSizeColumns(/*setAsMin=*/false);
        grid->EndBatch();
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "grid");
    wxGrid* grid = nullptr;
};

// The reference: the same texts set into a wxGrid, its columns fitted to them.
void BM_GridFullUpdate(benchmark::State& state)
{
    Grid grid;
    for (auto _ : state)
        grid.Fill();
}
BENCHMARK(BM_GridFullUpdate)->Unit(benchmark::kMillisecond);

// Arg: 0 renders the grid's cells at its top left, 1 those in the middle.
void BM_GridPaint(benchmark::State& state)
{
    Grid grid;
    grid.Fill();
    wxBitmap bitmap(Client.GetWidth(), Client.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    const int firstRow = state.range(0) == 0 ? 0 : JobCount / 2;
    const int firstColumn = state.range(0) == 0 ? 0 : OptionCount / 2;
    const int rows = Client.GetHeight() / grid.grid->GetDefaultRowSize();
    int width = 0;
    int lastColumn = firstColumn;
    while (lastColumn < OptionCount - 1 && width < Client.GetWidth())
        width += grid.grid->GetColSize(lastColumn++);
    for (auto _ : state) {
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        grid.grid->Render(dc, wxPoint(0, 0), Client, wxGridCellCoords(firstRow, firstColumn),
                          wxGridCellCoords(firstRow + rows, lastColumn), wxGRID_DRAW_DEFAULT);
    }
}
BENCHMARK(BM_GridPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
