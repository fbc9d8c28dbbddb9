// The tab dialog's tab-text table beside a plain scrolled panel of the same row widgets: inserting
// 98 rows at once, and scroll steps over 99 rows (each step painted). The table keeps a pool of
// row panels; the plain panel holds one set of widgets per row. Needs a display: run it under
// xvfb-run.
#include "JPTabTextContainer.h"
#include "JPUITabText.h"
#include "TabTextGeometry.h"
#include "UITabText.h"

#include "CNTextCtrl.h"
#include "ModuleUISession.h"
#include "UIBase.h"

#include <benchmark/benchmark.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <vector>

namespace {

constexpr int InsertedRows = 98;
constexpr int ScrolledRows = 99;
constexpr int ScrollSteps = 100;

struct Session
{
    Session() : session({UIFixture("mixed-media-control.ppd")}, 1, L"KRD", 1) {}
    ModuleUISession session;
};

Session& Shared()
{
    static Session shared;
    return shared;
}

wxArrayString Titles()
{
    wxArrayString titles;
    titles.Add("Page");
    titles.Add("Tab Text");
    titles.Add("Text Attributes");
    return titles;
}

// A frame with the table, as the tab dialog shows it.
struct TableFrame
{
    TableFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tabs", wxDefaultPosition, wxSize(640, 480));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        frame->SetSizer(sizer);
        container = new JPTabTextContainer(Shared().session.Id(), frame, Titles());
        sizer->Add(container, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
    }
    ~TableFrame() { delete frame; }
    TableFrame(const TableFrame&) = delete;
    TableFrame& operator=(const TableFrame&) = delete;

    JPUITabText& Table() const { return *container->GetTable(); }
    // As the dialog inserts: hidden while the rows are added, then sized and scrolled.
    void Insert(int rows) const
    {
        JPUITabText& table = Table();
        const int first = table.GetCount();
        table.Hide();
        for (int k = 0; k < rows; ++k)
            table.CreateTabText(first + k, first + k + 1, L"", {}, true, true);
        table.Show();
        table.InitSize();
        table.SetUIStart(first);
    }

    wxFrame* frame = nullptr; // deleted here: no event loop runs to destroy it later
    JPTabTextContainer* container = nullptr;
};

// The same widgets per row in a scrolled panel, without a pool.
struct PlainFrame
{
    PlainFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "plain", wxDefaultPosition, wxSize(640, 480));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        frame->SetSizer(sizer);
        rows = new wxScrolled<wxPanel>(frame, wxID_ANY);
        rows->SetScrollRate(0, TabTextGeometry::ScrollUnit);
        rows->SetSizer(new wxBoxSizer(wxVERTICAL));
        sizer->Add(rows, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
    }
    ~PlainFrame() { delete frame; }
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

    void Insert(int count) const
    {
        rows->Hide();
        const int lineHeight = UIBase::GetUICharHeight(rows);
        for (int k = 0; k < count; ++k) {
            auto* row = new wxPanel(rows, wxID_ANY);
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            auto* page = new wxBoxSizer(wxVERTICAL);
            auto* field = new CNTextCtrl(row, wxID_ANY, wxDefaultPosition, wxSize(60, -1), 0);
            field->ChangeValue(wxString::Format("%d", k + 1));
            page->Add(field);
            page->Add(new wxCheckBox(row, wxID_ANY, "Before"));
            line->Add(page, 0, wxRIGHT, 6);
            line->Add(new CNTextCtrl(row, wxID_ANY, wxDefaultPosition,
                                     wxSize(136, 4 * lineHeight), wxTE_MULTILINE));
            line->AddSpacer(TabTextGeometry::TabStripWidth + 200);
            row->SetSizer(line);
            row->SetMinSize(wxSize(-1, TabTextGeometry::RowHeight(lineHeight)));
            rows->GetSizer()->Add(row);
        }
        rows->Show();
        rows->FitInside();
        frame->Layout();
    }

    wxFrame* frame = nullptr;
    wxScrolled<wxPanel>* rows = nullptr;
};

void BM_TableInsertRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<TableFrame>();
        state.ResumeTiming();
        table->Insert(InsertedRows);
        table->frame->Update();
        state.PauseTiming();
        state.counters["panels"] = static_cast<double>(table->Table().GetPanels().size());
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableInsertRows)->Unit(benchmark::kMillisecond);

void BM_PlainInsertRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plain = std::make_unique<PlainFrame>();
        state.ResumeTiming();
        plain->Insert(InsertedRows);
        plain->frame->Update();
        state.PauseTiming();
        plain.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainInsertRows)->Unit(benchmark::kMillisecond);

// One iteration is one step; the steps walk down the rows and back.
int StepPixels(int step, int total)
{
    const int walk = step % (2 * ScrollSteps);
    const int position = walk < ScrollSteps ? walk : 2 * ScrollSteps - walk;
    return position * total / ScrollSteps;
}

void BM_TableScrollStep(benchmark::State& state)
{
    TableFrame table;
    table.Insert(ScrolledRows);
    JPUITabText& rows = table.Table();
    const int total = rows.GetCount() * rows.GetTabTextUIHeight() - rows.GetUIHeight();
    int step = 0;
    for (auto _ : state) {
        rows.PositionUIs(StepPixels(step++, total));
        table.frame->Update();
    }
    state.counters["panels"] = static_cast<double>(rows.GetPanels().size());
}
BENCHMARK(BM_TableScrollStep)->Unit(benchmark::kMicrosecond);

void BM_PlainScrollStep(benchmark::State& state)
{
    PlainFrame plain;
    plain.Insert(ScrolledRows);
    const int total = plain.rows->GetVirtualSize().y - plain.rows->GetClientSize().y;
    int step = 0;
    for (auto _ : state) {
        plain.rows->Scroll(0, StepPixels(step++, total) / TabTextGeometry::ScrollUnit);
        plain.frame->Update();
    }
}
BENCHMARK(BM_PlainScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace
