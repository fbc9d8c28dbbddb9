// A full rebuild of the mixed-media control's list (99 tab inserts, 50 page ranges and 20 blank
// inserts of tests/fixtures/ui/mixed-media-control.ppd, one column per property of every kind)
// through SetUISettings, beside filling the same list from the cell texts prepared before: the
// toolkit's share of the rebuild. Reports rebuilds per second. Needs a display: run it under
// xvfb-run.
#include "JPMMListCtrl.h"
#include "JPUIMixedMedia.h"
#include "JPUIMixedMediaListCtl.h"

#include "ModuleUISession.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

constexpr int TabCount = 99;
constexpr int RangeCount = 50;
constexpr int BlankCount = 20;

std::vector<KeyValue> Initial(QnMixedMediaInfo& feature, enumMMSettingType kind)
{
    std::vector<KeyValue> properties;
    if (kind == MMSettingTab)
        feature.GetSettings().GetTabPageSetting(properties);
    else
        feature.GetSettings().GetInitSettings(kind, properties);
    return properties;
}

// Ranges on pages 1000, 1002, ...; blank inserts before 2000, 2001, ...; tabs after 1 to 99.
void Define(QnControlInfo& model)
{
    QnMixedMediaInfo& feature = *model.GetMixedMediaInfo();
    for (int i = 0; i < RangeCount; ++i)
        (void)feature.AddPageSetting(MMSettingPageRange, Initial(feature, MMSettingPageRange),
                                     std::to_wstring(1000 + 2 * i), false);
    for (int i = 0; i < BlankCount; ++i)
        (void)feature.AddPageSetting(MMSettingBlankInsert, Initial(feature, MMSettingBlankInsert),
                                     std::to_wstring(2000 + i), true);
    for (int i = 1; i <= TabCount; ++i)
        (void)feature.AddPageSetting(MMSettingTab, Initial(feature, MMSettingTab),
                                     std::to_wstring(i), false);
}

struct Fixture
{
    Fixture()
        : session({UIFixture("mixed-media-control.ppd")}, 1, L"KRD", 1, false, {},
                  {{L"PRODUCTION1_TABS", std::nullopt}})
    {
        Define(*session.Session().GetControlInfo());
        frame = new wxFrame(nullptr, wxID_ANY, "mixed media", wxDefaultPosition, wxSize(800, 400));
        control = new JPUIMixedMedia(session.Id(), frame, L"Mixed Media", /*standalone=*/true);
        control->EnableUIs(true);
        control->SetUISettings();
        frame->Show();
    }
    ~Fixture() { delete frame; }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    JPMMListCtrl& List() const { return *control->GetList()->GetListCtrl(); }

    ModuleUISession session;
    wxFrame* frame = nullptr; // deleted here: no event loop runs to destroy it later
    JPUIMixedMedia* control = nullptr;
};

void BM_RebuildFromTheModel(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.control->SetUISettings();
    state.counters["rows"] = fixture.List().GetItemCount();
    state.counters["columns"] = fixture.List().GetColumnCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RebuildFromTheModel)->Unit(benchmark::kMillisecond);

void BM_FillFromPreparedCells(benchmark::State& state)
{
    Fixture fixture;
    JPMMListCtrl& list = fixture.List();
    std::vector<wxArrayString> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        wxArrayString cells;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            cells.Add(list.GetColumnItemText(row, column));
        rows.push_back(cells);
    }
    for (auto _ : state) {
        list.Freeze();
        list.DeleteAllItems();
        for (const wxArrayString& cells : rows)
            fixture.control->GetList()->InsertSetting(cells, -1);
        list.Thaw();
    }
    state.counters["rows"] = list.GetItemCount();
    state.counters["columns"] = list.GetColumnCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillFromPreparedCells)->Unit(benchmark::kMillisecond);

} // namespace
