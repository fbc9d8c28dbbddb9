// The details panel's summary of 20 jobs over a device of 400 pick lists in 10 groups (8000
// cells): building the summary, refreshing every cell, the permission refresh of one job after
// an edit, and opening and closing the largest group, beside filling a plain report-mode
// wxListCtrl with as many cells. Needs a display: run it under xvfb-run.
#include "JobWindowServer.h"

#include "CNVerticalHeaderCtrl.h"
#include "JPDetailsControls.h"
#include "JPSummaryUI.h"

#include <benchmark/benchmark.h>

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <chrono>
#include <string>

namespace {

constexpr int GroupCount = 10;
constexpr int OptionsPerGroup = 40;
constexpr int JobCount = 20;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The window of the benchmark device with its details panel's summary.
struct DetailsWindow
{
    DetailsWindow()
        : server(WritePickListDevice("details-panel-bench", GroupCount, OptionsPerGroup), JobCount),
          window(server)
    {
        window.Frame().SetSize(900, 700);
        details = window.Frame().GetSummaryUI();
    }

    JobWindowServer server;
    ShownJobWindow window;
    JPDetailsControls* details = nullptr; // a child window of the window
};

int RowCount(JPSummaryUI& summary)
{
    int rows = 0;
    for (int group = 0; group < summary.GetGroupCount(); ++group)
        rows += summary.GetNumberSubHeaders(group);
    return rows;
}

int LargestGroup(JPSummaryUI& summary)
{
    int largest = 0;
    for (int group = 1; group < summary.GetGroupCount(); ++group) {
        if (summary.GetNumberSubHeaders(group) > summary.GetNumberSubHeaders(largest))
            largest = group;
    }
    return largest;
}

// A click on the group's arrow button, as the header control reports it.
void ToggleGroup(JPSummaryUI& summary, int group)
{
    summary.GetHeaderCtrl()->ToggleHeader(group);
    wxCommandEvent toggled(wxEVT_BUTTON, group);
    toggled.SetEventObject(summary.GetHeaderCtrl());
    summary.GetEventHandler()->ProcessEvent(toggled);
}

// Each run builds a new container of the details group into a fresh panel of the window.
void BM_CreateSummaryUI(benchmark::State& state)
{
    DetailsWindow shown;
    std::size_t cells = 0;
    for (auto _ : state) {
        auto* parent =
            new wxPanel(&shown.window.Frame(), wxID_ANY, wxDefaultPosition, wxSize(900, 600));
        const auto start = std::chrono::steady_clock::now();
        auto* details =
            new JPDetailsControls(shown.window.Id(), parent, KeyValue(L"FPSummary", L"Summary"));
        details->CreateSummaryUI();
        state.SetIterationTime(SecondsSince(start));
        JPSummaryUI& summary = *details->GetSummaryUI();
        cells = static_cast<std::size_t>(RowCount(summary) * summary.GetColumnCount());
        parent->Destroy();
        PumpEvents();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_CreateSummaryUI)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UpdateUISettings(benchmark::State& state)
{
    DetailsWindow shown;
    for (auto _ : state)
        shown.details->UpdateUISettings();
    JPSummaryUI& summary = *shown.details->GetSummaryUI();
    state.counters["cells"] = RowCount(summary) * summary.GetColumnCount();
}
BENCHMARK(BM_UpdateUISettings)->Unit(benchmark::kMillisecond);

// What an edit's end computes for the edited job: every row's permission, then the arrows.
void BM_PermissionRefreshOfOneJob(benchmark::State& state)
{
    DetailsWindow shown;
    for (auto _ : state)
        shown.details->UpdateAllowEdit(JobCount / 2);
    state.counters["rows"] = RowCount(*shown.details->GetSummaryUI());
}
BENCHMARK(BM_PermissionRefreshOfOneJob)->Unit(benchmark::kMillisecond);

void BM_CloseAndOpenTheLargestGroup(benchmark::State& state)
{
    DetailsWindow shown;
    JPSummaryUI& summary = *shown.details->GetSummaryUI();
    const int group = LargestGroup(summary);
    for (auto _ : state) {
        ToggleGroup(summary, group);
        ToggleGroup(summary, group);
    }
    state.counters["rows"] = summary.GetNumberSubHeaders(group);
}
BENCHMARK(BM_CloseAndOpenTheLargestGroup)->Unit(benchmark::kMillisecond);

// The same cells in a plain report list: a header row per group, one row per option.
void BM_PlainReportListOfTheSameCells(benchmark::State& state)
{
    DetailsWindow shown;
    for (auto _ : state) {
        auto* parent =
            new wxPanel(&shown.window.Frame(), wxID_ANY, wxDefaultPosition, wxSize(900, 600));
        const auto start = std::chrono::steady_clock::now();
        auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(900, 600),
                                    wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
        for (int job = 0; job < JobCount; ++job)
            list->InsertColumn(job, "Job " + std::to_string(job + 1));
        long row = 0;
        for (int group = 0; group < GroupCount; ++group) {
            list->InsertItem(row++, wxString());
            for (int option = 0; option < OptionsPerGroup; ++option, ++row) {
                list->InsertItem(row, "A");
                for (int job = 1; job < JobCount; ++job)
                    list->SetItem(row, job, "A");
            }
        }
        state.SetIterationTime(SecondsSince(start));
        parent->Destroy();
        PumpEvents();
    }
    state.counters["cells"] = JobCount * GroupCount * OptionsPerGroup;
}
BENCHMARK(BM_PlainReportListOfTheSameCells)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
