// Rebuilding a paper catalog as a UI session does when it takes newer server data: the catalog's
// headers and rows are stored, the options of "*QnPCMID" rebuilt and the constraints added.

#include "QnControlInfo.h"
#include "QnOptionControl.h"
#include "QnPaperCatalogInfo.h"
#include "QnValueControl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ControlCount = 300;
constexpr int MediaTypeCount = 20;
constexpr int PaperCount = 12;

std::wstring Numbered(const wchar_t* stem, int number)
{
    return stem + std::to_wstring(number);
}

void AddOptionControl(QnControlInfo& model, const std::wstring& keyword,
                      const std::vector<std::wstring>& keys)
{
    model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
    std::vector<KeyValue> options;
    for (const std::wstring& key : keys)
        options.emplace_back(key, key);
    model.CreateControlOptions(keyword, options, false);
}

void AddSizeRange(QnControlInfo& model, const wchar_t* keyword, int32_t maximum)
{
    auto* range = static_cast<QnValueControl*>(model.CreateControl(
        L"FPMedia", UITypeIntegerRange, L"", KeyValue(keyword, keyword), false));
    range->SetMinimum(7200);
    range->SetMaximum(maximum);
}

// A device of 300 controls: media type, paper size and colour, the catalog control, the custom
// size controls, and plain five-option controls, every tenth of which forbids one media type
// and one paper size in a description-file line.
std::unique_ptr<QnControlInfo> MakeModel()
{
    auto model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                 LanguageDefault);
    model->CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    std::vector<std::wstring> types;
    for (int i = 0; i < MediaTypeCount; ++i)
        types.push_back(Numbered(L"Type", i));
    AddOptionControl(*model, L"*MediaType", types);
    std::vector<std::wstring> papers{L"CustomPageSize0"};
    for (int i = 1; i < PaperCount; ++i)
        papers.push_back(Numbered(L"Paper", i));
    AddOptionControl(*model, L"*PageSize", papers);
    AddOptionControl(*model, L"*MediaColor", {L"White", L"Blue", L"Pink"});
    AddOptionControl(*model, L"*QnPCMID", {L"-1"});
    AddSizeRange(*model, L"*QnCustomPageSizeWidth", 61250);
    AddSizeRange(*model, L"*QnCustomPageSizeHeight", 129600);
    model->InitCustomPageSizeInfo();
    for (int i = 0; i < PaperCount; ++i)
        model->AddPaperDimension(KeyValue(Numbered(L"Paper", i), L"595 842"));

    std::vector<CStdStr<wchar_t>> mediaControls;
    model->GetSettingControls(mediaControls);
    std::vector<KeyValue> lines;
    for (int c = static_cast<int>(mediaControls.size()); c < ControlCount; ++c) {
        const std::wstring keyword = Numbered(L"*Feature", c);
        AddOptionControl(*model, keyword, {L"None", L"A", L"B", L"C", L"D"});
        if (c % 10 == 0) {
            lines.emplace_back(keyword, L"A");
            lines.emplace_back(L"*MediaType", Numbered(L"Type", c % MediaTypeCount));
            lines.emplace_back(keyword, L"B");
            lines.emplace_back(L"*PageSize", Numbered(L"Paper", 1 + c % (PaperCount - 1)));
        }
    }
    model->HandleConstraints(lines);
    return model;
}

// Entries of every media type and paper; every fifth has a custom size, fed long edge first,
// and one in fifty is too long for the printer.
std::vector<PaperCatalogRow> MakeRows(int count)
{
    std::vector<PaperCatalogRow> rows;
    for (int i = 0; i < count; ++i) {
        PaperCatalogRow row;
        row.id = KeyValue(Numbered(L"M", i), Numbered(L"Media ", i));
        row.columns = {{L"DescriptiveName", Numbered(L"Media ", i)},
                       {L"Weight", L"90"},
                       {L"FeedDirection", i % 2 == 0 ? L"Long Edge Feed" : L"Short Edge Feed"}};
        const bool custom = i % 5 == 0;
        row.ppdValues = {{L"*MediaType", Numbered(L"Type", i % MediaTypeCount)},
                         {L"*PageSize", custom ? std::wstring(L"CustomPageSize0")
                                               : Numbered(L"Paper", 1 + i % (PaperCount - 1))},
                         {L"*MediaColor", i % 3 == 0 ? L"Blue" : L"White"}};
        if (custom)
            row.columns.emplace_back(L"Dimension", i % 50 == 0 ? L"612.00 2000.00" : L"595 842");
        row.inTray = i % 4 == 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_RebuildPaperCatalog(benchmark::State& state)
{
    const std::unique_ptr<QnControlInfo> model = MakeModel();
    const std::vector<KeyValue> headers{
        {L"DescriptiveName", L"Name"}, {L"Dimension", L"Size"}, {L"Weight", L"Weight"}};
    const std::vector<PaperCatalogRow> rows = MakeRows(static_cast<int>(state.range(0)));
    QnPaperCatalogInfo catalog(model.get());
    for (auto _ : state) {
        catalog.SetHeaders(headers);
        catalog.SetData(rows);
        catalog.SetOptions();
        benchmark::DoNotOptimize(catalog.SetConstraints());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["controls"] = ControlCount;
}
BENCHMARK(BM_RebuildPaperCatalog)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

} // namespace
