// Which option changes a page view must redraw for: NeedsUpdateOnKey for 300 keys, most of
// them listed by no mixed-media page, on a job of tests/fixtures/ui/job-pages.ppd with many
// page-range definitions. A key that no page lists walks every page.

#include "JPJobPageInfo.h"

#include "FolderInEnvironment.h"
#include "ModuleUISession.h"

#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int KeyCount = 300;

// Page ranges on odd pages, each with settings of its own (no document defaults).
void AddPageRanges(QnControlInfo& model, int definitions)
{
    QnMixedMediaInfo& feature = *model.GetMixedMediaInfo();
    const std::vector<KeyValue> properties = {{L"*InputSlot", L"Tray2"},
                                              {L"*PageSize", L"A4"},
                                              {L"*CustomPageSize", L"False"},
                                              {L"*QnDuplex", L"True"},
                                              {L"*QnMediaType", L"Gloss"}};
    for (int i = 0; i < definitions; ++i)
        (void)feature.AddPageSetting(MMSettingPageRange, properties, std::to_wstring(2 * i + 1),
                                     false);
    feature.GetSettings().SortSettingsByPageOrder();
}

// The watched keys, the mixed-media key, a listed key, then keys of no page.
std::vector<CStdStr<wchar_t>> Keys()
{
    std::vector<CStdStr<wchar_t>> keys = {
        L"*QnOrientation", L"*QnEngRotate180",  L"*QnDuplex",    L"*PageSize",  L"*QnStapler",
        L"*QnPunchEdge",   L"*QnPunchHoleType", L"*QnMediaType", L"*QnMMInUse", L"*InputSlot"};
    for (int i = static_cast<int>(keys.size()); i < KeyCount; ++i)
        keys.push_back(L"*QnOption" + std::to_wstring(i));
    return keys;
}

void BM_NeedsUpdateOnKey(benchmark::State& state)
{
    const FolderInEnvironment preferences("XDG_CONFIG_HOME");
    const ModuleUISession session({UIFixture("job-pages.ppd")}, 1, L"KRD", 1);
    AddPageRanges(*session.Session().GetControlInfo(), static_cast<int>(state.range(0)));
    JPJobPageInfo info(session.Id());
    const std::vector<CStdStr<wchar_t>> keys = Keys();
    for (auto _ : state) {
        for (const CStdStr<wchar_t>& key : keys)
            benchmark::DoNotOptimize(info.NeedsUpdateOnKey(key));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_NeedsUpdateOnKey)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
