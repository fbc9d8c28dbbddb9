// The settings summary list with 20 job columns and 400 option rows in 7 groups (the largest of
// 100 rows), beside a plain report-mode wxListCtrl filled with the same 8000 cells: building it,
// setting every cell again (a refresh), opening and closing the largest group, and one option's
// permission changed in every column with the arrows redrawn. Needs a display: run it under
// xvfb-run.
#include "CNVerticalHeaderCtrl.h"
#include "JPSummaryUI.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

namespace {

// Fills a JPSummaryUI and a wxListCtrl from the same generated texts and times the work of the
// widgets. Groups supplies the texts, MakeSummary builds a complete summary from them, and
// SetCells writes the cells both for the build and for the refresh. The build benchmarks make a
// new widget in each iteration, while the others keep working on one summary. Each benchmark opens
// its own frame and ends with CloseFrame, so none leaves windows to the next.
constexpr int Columns = 20;
// The item counts in the benchmarks repeat the sum 400 as a literal, so a change here has to be
// made there too.
const std::vector<int> GroupRows = {100, 50, 50, 50, 50, 50, 50}; // 400 rows
// Index into GroupRows of the entry with 100 rows; it must follow if the entries are reordered.
constexpr int LargestGroup = 0;
const wxSize WindowSize(900, 600);

struct Group
{
    KeyValue header;
    std::vector<KeyValue> rows;
    // Indexed by column, then row: texts[3][7] is "Value 3.7", the same in every group.
    std::vector<std::vector<CStdStr<wchar_t>>> texts; // per column
};

const std::vector<Group>& Groups()
{
    // Generated on the first call only; later calls return the same vector.
    static const std::vector<Group> groups = [] {
        std::vector<Group> made;
        for (std::size_t g = 0; g < GroupRows.size(); ++g) {
            Group group;
            group.header =
                KeyValue(L"FPGroup" + std::to_wstring(g), L"Group " + std::to_wstring(g));
            // The key holds group and row, so "*Key3_7", which the permission benchmark uses, is
            // row 7 of group 3. That group must keep at least 8 rows.
            for (int r = 0; r < GroupRows[g]; ++r)
                group.rows.emplace_back(L"*Key" + std::to_wstring(g) + L"_" + std::to_wstring(r),
                                        L"Option " + std::to_wstring(r));
            for (int c = 0; c < Columns; ++c) {
                std::vector<CStdStr<wchar_t>> texts;
                for (int r = 0; r < GroupRows[g]; ++r)
                    texts.push_back(L"Value " + std::to_wstring(c) + L"." + std::to_wstring(r));
                group.texts.push_back(texts);
            }
            made.push_back(group);
        }
        return made;
    }();
    return groups;
}

wxFrame* MakeFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Summary", wxPoint(0, 0), WindowSize);
    frame->Show();
    return frame;
}

void CloseFrame(wxFrame* frame)
{
    frame->Destroy();
    // Destroy only queues a top-level window for deletion, so events are processed until none is
    // left. Any other top-level window still open would keep this loop running.
    while (!wxTopLevelWindows.empty())
        wxTheApp->Yield(/*onlyIfNeeded=*/true);
}

void SetCells(JPSummaryUI& summary, bool add)
{
    const std::vector<Group>& groups = Groups();
    for (int c = 0; c < Columns; ++c) {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::vector<CStdStr<wchar_t>>& texts =
                groups[g].texts[static_cast<std::size_t>(c)];
            const std::vector<bool> flags(texts.size(), false);
            const int group = static_cast<int>(g);
            if (add)
                summary.AddGroupSettings(group, c, texts, flags);
            else
                summary.SetGroupSettings(group, c, texts, flags);
            // Sent in both modes, so a refresh also pays for setting the edit permission of every
            // row.
            summary.SetGroupAllowEdit(group, c, std::vector<bool>(texts.size(), true));
        }
    }
}

// Groups and their rows come first, then the column headers, then the cells, which refer to both
// by index. InitUIs runs last, when contents and widths are set.
JPSummaryUI* MakeSummary(wxWindow* parent)
{
    auto* summary = new JPSummaryUI(-1, parent, /*showColumnHeader=*/true, -1);
    for (const Group& group : Groups())
        summary->AddGroup(group.header, group.rows, std::vector<bool>(group.rows.size(), false),
                          std::vector<int>(group.rows.size(), 1), /*open=*/true);
    summary->SetGroupWidth(0);
    for (int c = 0; c < Columns; ++c)
        summary->AddSettingHeader(L"Job " + std::to_wstring(c));
    SetCells(*summary, /*add=*/true);
    summary->SetColumnWidth(WindowSize.GetWidth());
    summary->InitUIs();
    return summary;
}

void ToggleGroup(JPSummaryUI& summary, int group)
{
    summary.GetHeaderCtrl()->ToggleHeader(group);
    // Stands in for a mouse click: the event carries the group as its id and the header control as
    // its source, and goes straight to OnButton without the event queue.
    wxCommandEvent click(wxEVT_BUTTON, group);
    click.SetEventObject(summary.GetHeaderCtrl());
    summary.OnButton(click);
}

void BM_SummaryBuild(benchmark::State& state)
{
    wxFrame* frame = MakeFrame();
    for (auto _ : state) {
        JPSummaryUI* summary = MakeSummary(frame);
        benchmark::DoNotOptimize(summary);
        state.PauseTiming();
        // A child window is deleted at once, so summaries do not pile up in the frame; the paused
        // timer leaves this out of the result.
        summary->Destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Columns * 400);
    CloseFrame(frame);
}

void BM_PlainListFill(benchmark::State& state)
{
    wxFrame* frame = MakeFrame();
    const std::vector<Group>& groups = Groups();
    for (auto _ : state) {
        auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, WindowSize, wxLC_REPORT);
        for (int c = 0; c < Columns; ++c)
            list->InsertColumn(c, wxString::Format("Job %d", c));
        // Counts on across the groups, 0 to 399, while r starts again at 0 in each.
        long row = 0;
        for (const Group& group : groups) {
            for (std::size_t r = 0; r < group.rows.size(); ++r, ++row) {
                // In report mode inserting the row also sets its first column, so the loop below
                // starts at column 1.
                list->InsertItem(row, wxString(group.texts[0][r]));
                for (int c = 1; c < Columns; ++c)
                    list->SetItem(row, c, wxString(group.texts[static_cast<std::size_t>(c)][r]));
            }
        }
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        list->Destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Columns * 400);
    CloseFrame(frame);
}

void BM_SummaryRefreshEveryCell(benchmark::State& state)
{
    wxFrame* frame = MakeFrame();
    JPSummaryUI* summary = MakeSummary(frame);
    for (auto _ : state)
        SetCells(*summary, /*add=*/false);
    state.SetItemsProcessed(state.iterations() * Columns * 400);
    CloseFrame(frame);
}

void BM_SummaryOpenAndCloseLargestGroup(benchmark::State& state)
{
    wxFrame* frame = MakeFrame();
    JPSummaryUI* summary = MakeSummary(frame);
    for (auto _ : state) {
        // Groups are built open, so the first call closes the group and the second opens it again.
        // Each iteration thus starts from the same state.
        ToggleGroup(*summary, LargestGroup);
        ToggleGroup(*summary, LargestGroup);
    }
    CloseFrame(frame);
}

void BM_SummaryPermissionOfOneOption(benchmark::State& state)
{
    wxFrame* frame = MakeFrame();
    JPSummaryUI* summary = MakeSummary(frame);
    bool allowed = false;
    for (auto _ : state) {
        for (int c = 0; c < Columns; ++c)
            summary->UpdateControlAllowed(L"*Key3_7", c, allowed);
        // Redraws once after all 20 columns are changed, not once per column.
        summary->DrawItemArrows();
        // Flipping the value makes each iteration a real change: the cells start out editable, so
        // the first round forbids and the next allows.
        allowed = !allowed;
    }
    CloseFrame(frame);
}

BENCHMARK(BM_SummaryBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainListFill)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SummaryRefreshEveryCell)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SummaryOpenAndCloseLargestGroup)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SummaryPermissionOfOneOption)->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace
