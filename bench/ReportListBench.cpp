// Scrolling a report list of 1000 rows and 20 columns a page at a time and painting it: the
// module's CNListCtrl (title fitting and its paint hook) beside the toolkit's plain list in
// report mode, same rows, same window. Reports paints per second. Needs a display: run it under
// xvfb-run.
#include "CNListCtrl.h"
#include "JPModuleStart.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <chrono>

namespace {

constexpr int RowCount = 1000;
constexpr int ColumnCount = 20;

bool ToolkitRuns()
{
    static const bool runs = [] {
        InitDLL(nullptr);
        return wxTheApp != nullptr;
    }();
    return runs;
}

// The toolkit's window that paints the rows of a generic list.
wxWindow* RowsWindow(wxListCtrl* list)
{
    for (wxWindow* child : list->GetChildren()) {
        if (static_cast<const void*>(child) == static_cast<const void*>(list->m_mainWin))
            return child;
    }
    return nullptr;
}

void Fill(wxListCtrl* list)
{
    for (int column = 0; column < ColumnCount; ++column)
        list->InsertColumn(column, wxString::Format("Column title %d", column), wxLIST_FORMAT_LEFT,
                           60);
    for (int row = 0; row < RowCount; ++row) {
        list->InsertItem(row, wxString::Format("Row %d", row));
        for (int column = 1; column < ColumnCount; ++column)
            list->SetItem(row, column, wxString::Format("%d.%d", row, column));
    }
}

// Lets the toolkit run until `done` holds (two seconds at most).
template <typename Done> void RunUntil(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < limit)
        wxTheApp->Yield(/*onlyIfNeeded=*/true);
}

template <typename List> void BM_ScrollAndPaint(benchmark::State& state)
{
    if (!ToolkitRuns()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Report list", wxPoint(0, 0), wxSize(900, 600));
    auto* list = new List(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    Fill(list);
    frame->Show();
    wxWindow* rows = RowsWindow(list);
    int paints = 0;
    rows->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    RunUntil([&] { return paints > 0; });

    const int page = std::max(1, list->GetCountPerPage());
    int top = 0;
    for (auto _ : state) {
        const int before = paints;
        top = (top + page) % (RowCount - page);
        list->Scroll(0, top);
        rows->Refresh();
        RunUntil([&] { return paints > before; });
    }
    // One scroll and the paint it causes per iteration, timed on the wall clock.
    state.counters["paints_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    frame->Destroy();
    RunUntil([] { return wxTopLevelWindows.empty(); });
}

void BM_CNListCtrl(benchmark::State& state)
{
    BM_ScrollAndPaint<CNListCtrl>(state);
}

void BM_PlainListCtrl(benchmark::State& state)
{
    BM_ScrollAndPaint<wxListCtrl>(state);
}

BENCHMARK(BM_CNListCtrl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlainListCtrl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
