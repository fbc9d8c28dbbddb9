// Constraint checks while many jobs are selected: one setting changed for every selected job,
// and the resolution of a conflict that draws a chain of controls into the search.
#include "QnControlInfo.h"
#include "QnOptionControl.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<QnControlInfo> MakeModel()
{
    auto model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                 LanguageDefault);
    model->CreateGroup(KeyValue(L"FPMedia", L"Media"), false);
    return model;
}

void AddControl(QnControlInfo& model, const std::wstring& keyword, int options)
{
    model.CreateControl(L"FPMedia", UITypePickOne, L"", KeyValue(keyword, keyword), false);
    std::vector<KeyValue> keys;
    for (int option = 0; option < options; ++option)
        keys.emplace_back(L"o" + std::to_wstring(option), L"");
    model.CreateControlOptions(keyword, keys, false);
}

void SelectJobs(QnControlInfo& model, int jobs)
{
    model.InitMultiJobInfo();
    std::vector<int32_t> selected;
    for (int job = 0; job < jobs; ++job) {
        model.CreateJob();
        selected.push_back(job);
    }
    model.SetJobSelected(selected);
    model.SetSelectedJobs(selected);
}

// "*Target" options o1 and o2 each forbidden by one option of each of `constraints` other
// controls; no forbidding option is in force, so every change goes through after the checks.
void BM_SetControlSetting(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int constraints = static_cast<int>(state.range(1));
    auto model = MakeModel();
    AddControl(*model, L"*Target", 3);
    std::vector<KeyValue> lines;
    for (int other = 0; other < constraints; ++other) {
        const std::wstring keyword = L"*Other" + std::to_wstring(other);
        AddControl(*model, keyword, 3);
        for (const wchar_t* target : {L"o1", L"o2"}) {
            lines.emplace_back(keyword, L"o2");
            lines.emplace_back(L"*Target", target);
        }
    }
    model->HandleConstraints(lines);
    SelectJobs(*model, jobs);
    bool first = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model->SetControlSetting(L"*Target", first ? L"o1" : L"o2"));
        first = !first;
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_SetControlSetting)
    ->Args({100, 20})
    ->Args({500, 20})
    ->Args({1000, 20})
    ->Args({5000, 20})
    ->Unit(benchmark::kMillisecond);

// m controls C0 to C(m-1) of n options, all jobs at o0. C1 = o0 forbids C0 = o1, the attempted
// change; C(i+1) = o0 forbids every other option of Ci, so each proposal draws the next control
// into the search; C(i+1) = oj forbids Ci = oj, so neighbours cannot propose the same option.
void BM_GetConstraintInfo(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int options = static_cast<int>(state.range(1));
    const int controls = static_cast<int>(state.range(2));
    auto model = MakeModel();
    auto keyword = [](int control) { return L"*C" + std::to_wstring(control); };
    auto option = [](int index) { return L"o" + std::to_wstring(index); };
    for (int control = 0; control < controls; ++control)
        AddControl(*model, keyword(control), options);
    std::vector<KeyValue> lines{{keyword(1), option(0)}, {keyword(0), option(1)}};
    for (int control = 1; control + 1 < controls; ++control) {
        for (int index = 1; index < options; ++index) {
            lines.emplace_back(keyword(control + 1), option(0));
            lines.emplace_back(keyword(control), option(index));
            lines.emplace_back(keyword(control + 1), option(index));
            lines.emplace_back(keyword(control), option(index));
        }
    }
    model->HandleConstraints(lines);
    SelectJobs(*model, jobs);
    for (int control = 0; control < controls; ++control)
        model->SetControlSetting(keyword(control), option(0));
    if (model->SetControlSetting(keyword(0), option(1)) != kModelResultConstrained) {
        state.SkipWithError("the change was not refused");
        return;
    }
    std::vector<KeyValue> conflicts;
    std::vector<KeyValue> changes;
    for (auto _ : state) {
        changes.clear();
        benchmark::DoNotOptimize(model->GetConstraintInfo(conflicts, changes));
    }
    if (changes.size() != 2 * static_cast<std::size_t>(controls - 1))
        state.SkipWithError("the proposal does not reach the end of the chain");
}
// Jobs, options per control, controls in the chain.
BENCHMARK(BM_GetConstraintInfo)
    ->Args({100, 10, 10})
    ->Args({100, 40, 10})
    ->Args({100, 160, 10})
    ->Args({100, 10, 5})
    ->Args({100, 10, 20})
    ->Args({100, 10, 40})
    ->Args({100, 10, 80})
    ->Args({100, 10, 160})
    ->Unit(benchmark::kMillisecond);

} // namespace
