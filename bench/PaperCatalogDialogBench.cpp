// The paper catalog dialog on a catalog of 2000 entries x 10 columns: opening it (table built,
// filled and sorted; with stored widths, and fitting every column on first use), showing a
// hidden column after a sort, and the window's catalog sorting (the hidden sorting dialog, the
// order handed to the model). Beside them std::stable_sort of the sort column's strings by the
// same comparison, and a plain report list of the same texts: filled, and sorted with
// wxListCtrl::SortItems. Needs a display: run it under xvfb-run.
#include "ModuleUISession.h"

#include "JPDlgPaperCatalog.h"
#include "JPPCListCtrl.h"
#include "JPPaperCatalog.h"
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int EntryCount = 2000;
constexpr int ColumnCount = 10;

// Column `column` of entry `entry`: names, trays and weights repeating as in a print shop's
// catalog, and in every third column a text of its own per entry.
std::wstring CellText(int entry, int column)
{
    if (column % 3 == 0)
        return L"Media " + std::to_wstring((entry * 7919) % EntryCount) + L" col " +
               std::to_wstring(column);
    static const wchar_t* const texts[] = {L"Plain", L"Gloss", L"Heavy", L"80",  L"120",
                                           L"1",     L"3",     L"",      L"A4",  L"Letter"};
    return texts[(entry * 3 + column) % 10];
}

std::wstring CatalogData()
{
    std::wstring data = L"<PaperCatalog Checksum=\"1\">";
    for (int column = 0; column < ColumnCount; ++column)
        data += L"<PCColumn value=\"C" + std::to_wstring(column) + L"\" displayvalue=\"Column " +
                std::to_wstring(column) + L"\"/>";
    for (int entry = 0; entry < EntryCount; ++entry) {
        const std::wstring id = std::to_wstring(entry);
        data += L"<PCMedia mid=\"pc-" + id + L"\" name=\"Entry " + id + L"\">" +
                L"<PCPPDKeyValue key=\"PageSize\" value=\"" +
                (entry % 2 == 0 ? L"Letter" : L"A4") + L"\"/>";
        for (int column = 0; column < ColumnCount; ++column)
            data += L"<ColumnValue key=\"C" + std::to_wstring(column) + L"\" value=\"" +
                    CellText(entry, column) + L"\"/>";
        data += L"</PCMedia>";
    }
    return data + L"</PaperCatalog>\n";
}

// A session on the job dialogs' device with the catalog in its server data, UI state, and a
// shown frame as the dialogs' parent.
struct Catalog
{
    Catalog()
    {
        session.Session().GetUIManager().CreateUIs(session.Id(), nullptr, nullptr,
                                                    wxLANGUAGE_ENGLISH);
        GetUIPaperCatalogInfo(session.Id(), &catalog);
        frame->Show();
    }
    ~Catalog() { frame->Destroy(); }

    // Every column shown at width 100 but `hidden`, sorted by column 0 ascending.
    void StoreColumns(int hidden)
    {
        JPUIConfig& config = *GetJPUIConfig(session.Id());
        config.m_vecPCHeaders.clear();
        for (int column = 0; column < ColumnCount; ++column)
            config.AddPCHeaderInfo(L"C" + std::to_wstring(column), 100, column != hidden,
                                   column == 0);
        config.m_nPCSortOrder = 0;
    }

    JPUIConfigFactory states;
    ModuleUISession session{{UIFixture("job-dialogs.ppd")}, 1, L"KRD", 1, false, {}, {},
                            CatalogData()};
    JPPaperCatalog catalog;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
};

void ClickHeading(JPPCListCtrl& list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list.GetId());
    event.SetEventObject(&list);
    event.m_col = column;
    list.GetEventHandler()->ProcessEvent(event);
}

void BM_DialogOpen(benchmark::State& state)
{
    Catalog catalog;
    catalog.StoreColumns(-1);
    for (auto _ : state) {
        JPDlgPaperCatalog dialog(catalog.session.Id(), catalog.frame, &catalog.catalog, L"pc-0");
        benchmark::DoNotOptimize(dialog.m_list->GetItemCount());
    }
    state.counters["cells"] = EntryCount * ColumnCount;
}
BENCHMARK(BM_DialogOpen)->Unit(benchmark::kMillisecond);

// The first opening: nothing stored, so every column is fitted to its heading and texts.
void BM_DialogOpenFittingColumns(benchmark::State& state)
{
    Catalog catalog;
    JPUIConfig& config = *GetJPUIConfig(catalog.session.Id());
    for (auto _ : state) {
        config.m_vecPCHeaders.clear();
        JPDlgPaperCatalog dialog(catalog.session.Id(), catalog.frame, &catalog.catalog, L"pc-0");
        benchmark::DoNotOptimize(dialog.m_list->GetColumnWidth(0));
    }
    state.counters["cells"] = EntryCount * ColumnCount;
}
BENCHMARK(BM_DialogOpenFittingColumns)->Unit(benchmark::kMillisecond);

// Sorted by column 2, then column 5 (hidden) shown at 1: every column right of it refilled.
void BM_DialogShowHiddenColumnAfterSort(benchmark::State& state)
{
    Catalog catalog;
    catalog.StoreColumns(5);
    std::unique_ptr<JPDlgPaperCatalog> dialog;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.reset();
        dialog = std::make_unique<JPDlgPaperCatalog>(catalog.session.Id(), catalog.frame,
                                                     &catalog.catalog, L"pc-0");
        JPPCListCtrl& list = *dialog->m_list;
        ClickHeading(list, 2);
        list.m_menuColumn = 1;
        wxCommandEvent event(wxEVT_MENU, JPPCListCtrl::MenuShowFirst);
        event.SetEventObject(&list);
        state.ResumeTiming();
        list.GetEventHandler()->ProcessEvent(event);
        benchmark::DoNotOptimize(list.GetColumnCount());
    }
}
BENCHMARK(BM_DialogShowHiddenColumnAfterSort)->Unit(benchmark::kMillisecond);

// The catalog sorting of the window's SortPaperCatalogItems, without refilling its combo boxes.
void BM_SortPaperCatalogItems(benchmark::State& state)
{
    Catalog catalog;
    catalog.StoreColumns(-1);
    for (auto _ : state)
        SortPaperCatalogOptions(catalog.session.Id(), catalog.frame);
}
BENCHMARK(BM_SortPaperCatalogItems)->Unit(benchmark::kMillisecond);

// The reference: the sort column's strings ordered by the table's comparison.
void BM_StableSortStrings(benchmark::State& state)
{
    std::vector<wxString> strings;
    for (int entry = 0; entry < EntryCount; ++entry)
        strings.emplace_back(CellText(entry, 0));
    std::vector<int> order(EntryCount);
    for (auto _ : state) {
        for (int i = 0; i < EntryCount; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return strings[a].Cmp(strings[b]) < 0; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_StableSortStrings)->Unit(benchmark::kMillisecond);

struct PlainList
{
    PlainList()
    {
        list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(700, 400), wxLC_REPORT);
        for (int column = 0; column < ColumnCount; ++column)
            list->AppendColumn(wxString::Format("Column %d", column), wxLIST_FORMAT_LEFT, 100);
        for (int entry = 0; entry < EntryCount; ++entry) {
            const long row = list->InsertItem(entry, CellText(entry, 0));
            for (int column = 1; column < ColumnCount; ++column)
                list->SetItem(row, column, CellText(entry, column));
            list->SetItemData(row, entry);
            strings.emplace_back(CellText(entry, 0));
        }
        frame->Show();
    }
    ~PlainList() { frame->Destroy(); }

    static int wxCALLBACK Compare(wxIntPtr a, wxIntPtr b, wxIntPtr self)
    {
        const std::vector<wxString>& strings = reinterpret_cast<PlainList*>(self)->strings;
        return strings[a].Cmp(strings[b]) * direction;
    }

    static inline int direction = 1;
    std::vector<wxString> strings;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "list");
    wxListCtrl* list = nullptr;
};

// The reference for opening the dialog: a plain report list filled with the same texts.
void BM_PlainListFill(benchmark::State& state)
{
    for (auto _ : state) {
        PlainList plain;
        benchmark::DoNotOptimize(plain.list->GetItemCount());
    }
}
BENCHMARK(BM_PlainListFill)->Unit(benchmark::kMillisecond);

// The reference: a plain report list of the same texts sorted by its first column, alternately
// ascending and descending so that every run reorders the rows.
void BM_PlainListSortItems(benchmark::State& state)
{
    PlainList plain;
    for (auto _ : state) {
        PlainList::direction = -PlainList::direction;
        plain.list->SortItems(&PlainList::Compare, reinterpret_cast<wxIntPtr>(&plain));
    }
}
BENCHMARK(BM_PlainListSortItems)->Unit(benchmark::kMillisecond);

} // namespace
