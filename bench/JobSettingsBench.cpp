// Several jobs at once on a device of 300 controls: loading the selected jobs' common settings
// into the controls, as the window does when the user picks jobs, and turning every job's
// settings from the controls' form back into the host's, as OK does. The conversion reports
// the heap the converted lists hold against the heap the lists held before (glibc's count of
// bytes in use), so that text kept beyond its length shows.

#include "QnControlInfo.h"
#include "QnValueControl.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ControlCount = 300;

using Settings = std::vector<KeyValue>;

std::wstring Numbered(const wchar_t* stem, int number)
{
    return stem + std::to_wstring(number);
}

// Pick-one controls of five options, every fifth control a size in inches and every tenth a
// text. Each job sets every control; in every third control odd and even jobs differ, the
// others hold one setting in all jobs (so that loading compares every job).
struct Device
{
    std::unique_ptr<QnControlInfo> model;
    std::vector<Settings> jobs; // each job's settings in the controls' form
};

Device MakeDevice(int jobCount)
{
    Device device;
    device.model = std::make_unique<QnControlInfo>(false, true, ScopeJobManagement, PdlPostScript,
                                                   LanguageDefault);
    QnControlInfo& model = *device.model;
    model.CreateGroup(KeyValue(L"FPJobInfo", L"Job"), false);
    model.InitMultiJobInfo();
    std::vector<std::wstring> keywords;
    for (int c = 0; c < ControlCount; ++c) {
        const std::wstring keyword = Numbered(L"*Feature", c);
        keywords.push_back(keyword);
        if (c % 10 == 0) {
            model.CreateControl(L"FPJobInfo", UITypeNote, L"", KeyValue(keyword, keyword), false);
        } else if (c % 5 == 0) {
            auto* size = static_cast<QnValueControl*>(model.CreateControl(
                L"FPJobInfo", UITypeFloatRange, L"", KeyValue(keyword, keyword), false));
            size->SetMaximum(10000);
            size->SetPrecision(2);
            size->ConvertUnits(L"Inch", L"Point");
        } else {
            model.CreateControl(L"FPJobInfo", UITypePickOne, L"", KeyValue(keyword, keyword),
                                false);
            model.CreateControlOptions(
                keyword,
                {{L"None", L"None"}, {L"A", L"A"}, {L"B", L"B"}, {L"C", L"C"}, {L"D", L"D"}},
                false);
        }
    }

    std::vector<int32_t> selection;
    for (int32_t job = 0; job < jobCount; ++job) {
        model.CreateJob();
        selection.push_back(job);
        Settings settings;
        for (int c = 0; c < ControlCount; ++c) {
            const bool differs = c % 3 == 0 && job % 2 == 1;
            std::wstring value;
            if (c % 10 == 0)
                value = differs ? Numbered(L"Note ", job) : L"Note";
            else if (c % 5 == 0)
                value = differs ? L"3600" : L"7200";
            else
                value = differs ? L"B" : L"A";
            settings.emplace_back(keywords[c], value);
            model.SetJobControlSetting(job, settings.back());
        }
        device.jobs.push_back(std::move(settings));
    }
    model.SetJobSelected(selection);
    return device;
}

void BM_LoadSelectedJobs(benchmark::State& state)
{
    Device device = MakeDevice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        device.model->LoadSelectedJobs();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * ControlCount);
}
BENCHMARK(BM_LoadSelectedJobs)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ConvertJobPropertiesFromUI(benchmark::State& state)
{
    const Device device = MakeDevice(static_cast<int>(state.range(0)));
    std::vector<Settings> lists;
    Settings mixedMedia;
    double listsMB = 0;
    double convertedMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lists.clear();
        const std::size_t before = mallinfo2().uordblks;
        lists = device.jobs;
        const std::size_t copied = mallinfo2().uordblks;
        state.ResumeTiming();
        for (Settings& settings : lists)
            device.model->ConvertJobPropertiesFromUI(settings, mixedMedia, /*fixRange=*/true);
        benchmark::DoNotOptimize(lists.data());
        state.PauseTiming();
        listsMB = static_cast<double>(copied - before) / 1e6;
        convertedMB = static_cast<double>(mallinfo2().uordblks - before) / 1e6;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * ControlCount);
    state.counters["listsMB"] = listsMB;
    state.counters["convertedMB"] = convertedMB;
}
BENCHMARK(BM_ConvertJobPropertiesFromUI)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

} // namespace
