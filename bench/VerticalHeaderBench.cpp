// Painting the vertical header control as the Customize Basic dialog shows it, 40 groups of 15
// rows, every row selected, scrolled down by one row before each paint: beside the toolkit's
// tree control holding the same rows, all expanded and selected, in the same window. One
// iteration is one scroll and the whole paint it is followed by. Two baselines: the control's
// rows drawn into a memory device context (the paint without the window system), and an empty
// scrolled window scrolled the same way (GTK paints a scrolled window at its frame clock, so
// this bounds any window of that kind). Needs a display: run it under xvfb-run.
#include "CNVerticalHeaderCtrl.h"
#include "JPModuleStart.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <chrono>

namespace {

constexpr int GroupCount = 40;
constexpr int RowsPerGroup = 15;
constexpr int Scrolls = 100;
const wxSize WindowSize(300, 500);

bool ToolkitRuns()
{
    static const bool runs = [] {
        InitDLL(nullptr);
        return wxTheApp != nullptr;
    }();
    return runs;
}

wxString GroupName(int group)
{
    return wxString::Format("Feature group %d", group);
}

wxString RowName(int group, int row)
{
    return wxString::Format("Option %d.%d with a longer display name", group, row);
}

// Lets the toolkit run until `done` holds (two seconds at most).
template <typename Done> void RunUntil(Done done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < limit)
        wxTheApp->Yield(/*onlyIfNeeded=*/true);
}

CNVerticalHeaderCtrl* MakeHeaderCtrl(wxWindow* parent)
{
    constexpr int style = CNVerticalHeaderCtrl::StyleBorder |
                          CNVerticalHeaderCtrl::StyleSelectable |
                          CNVerticalHeaderCtrl::StyleHScroll | CNVerticalHeaderCtrl::StyleVScroll;
    auto* control = new CNVerticalHeaderCtrl(parent, wxID_ANY, wxPoint(0, 0), WindowSize, style);
    wxFont bold = control->GetFont();
    bold.MakeBold();
    control->m_headerFont = bold;
    control->m_subHeaderColour = *wxBLACK;
    for (int g = 0; g < GroupCount; ++g) {
        const int group = control->AddHeader(KeyValue(L"", GroupName(g).ToStdWstring()), true);
        for (int r = 0; r < RowsPerGroup; ++r)
            control->AddSubHeader(group, wxString::Format("*Key%d_%d", g, r), RowName(g, r),
                                  /*itemFlag=*/true);
    }
    control->UpdateScrollBars(control->m_style);
    return control;
}

wxTreeCtrl* MakeTree(wxWindow* parent)
{
    auto* tree = new wxTreeCtrl(parent, wxID_ANY, wxPoint(0, 0), WindowSize,
                                wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_MULTIPLE);
    const wxTreeItemId root = tree->AddRoot("root");
    for (int g = 0; g < GroupCount; ++g) {
        const wxTreeItemId group = tree->AppendItem(root, GroupName(g));
        for (int r = 0; r < RowsPerGroup; ++r)
            tree->SelectItem(tree->AppendItem(group, RowName(g, r)));
        tree->Expand(group);
    }
    return tree;
}

wxScrolledWindow* MakeEmptyScrolledWindow(wxWindow* parent)
{
    auto* window = new wxScrolledWindow(parent, wxID_ANY, wxPoint(0, 0), WindowSize);
    const int rowHeight = window->GetCharHeight();
    window->SetScrollRate(0, rowHeight);
    window->SetVirtualSize(WindowSize.GetWidth(), rowHeight * GroupCount * (RowsPerGroup + 1));
    return window;
}

void ScrollDown(wxScrolledWindow* window, int row)
{
    window->Scroll(0, row);
}

void ScrollDown(CNVerticalHeaderCtrl* control, int row)
{
    control->Scroll(0, row);
}

void ScrollDown(wxTreeCtrl* tree, int)
{
    tree->ScrollLines(1);
}

// A shown frame holding the window `make` builds; null (the benchmark skipped) without a
// display.
template <typename Make>
auto ShowInFrame(benchmark::State& state, Make make) -> decltype(make(nullptr))
{
    if (!ToolkitRuns()) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return nullptr;
    }
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "Rows", wxPoint(0, 0), WindowSize + wxSize(20, 20));
    auto* window = make(frame);
    frame->Show();
    return window;
}

void CloseFrameOf(wxWindow* window)
{
    window->GetParent()->Destroy();
    RunUntil([] { return wxTopLevelWindows.empty(); });
}

template <typename Make> void ScrollAndPaint(benchmark::State& state, Make make)
{
    auto* window = ShowInFrame(state, make);
    if (window == nullptr)
        return;
    int paints = 0;
    window->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    RunUntil([&] { return paints > 0; });

    int row = 0;
    for (auto _ : state) {
        const int before = paints;
        ScrollDown(window, ++row);
        window->Refresh();
        RunUntil([&] { return paints > before; });
    }
    state.counters["paints_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CloseFrameOf(window);
}

// The rows alone: the same paint into a memory device context, without the window system.
void BM_VerticalHeaderRowsOnly(benchmark::State& state)
{
    CNVerticalHeaderCtrl* control = ShowInFrame(state, MakeHeaderCtrl);
    if (control == nullptr)
        return;
    RunUntil([&] { return control->IsShownOnScreen(); });
    wxBitmap bitmap(control->GetClientSize());
    int row = 0;
    for (auto _ : state) {
        control->Scroll(0, ++row);
        wxMemoryDC dc(bitmap);
        control->DoPrepareDC(dc);
        control->DrawHeaders(dc);
    }
    CloseFrameOf(control);
}

void BM_VerticalHeaderCtrl(benchmark::State& state)
{
    ScrollAndPaint(state, MakeHeaderCtrl);
}

void BM_EmptyScrolledWindow(benchmark::State& state)
{
    ScrollAndPaint(state, MakeEmptyScrolledWindow);
}

void BM_TreeCtrl(benchmark::State& state)
{
    ScrollAndPaint(state, MakeTree);
}

BENCHMARK(BM_VerticalHeaderCtrl)->Unit(benchmark::kMillisecond)->Iterations(Scrolls)->UseRealTime();
BENCHMARK(BM_VerticalHeaderRowsOnly)->Unit(benchmark::kMillisecond)->Iterations(Scrolls);
BENCHMARK(BM_EmptyScrolledWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Scrolls)
    ->UseRealTime();
BENCHMARK(BM_TreeCtrl)->Unit(benchmark::kMillisecond)->Iterations(Scrolls)->UseRealTime();

} // namespace
