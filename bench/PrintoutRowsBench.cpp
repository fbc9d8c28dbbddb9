// The printout rows of 100 jobs of a device of 400 options in 8 groups: the feature panels'
// BuildHTML for every job, beside appending the same names and value texts (read beforehand)
// with one wxString::Format a row. Argument 0 builds into a new string each run, so that the
// system's first touch of the text's memory counts (the rows' fixed fragments make the text four
// times the reference's); argument 1 into one string filled once beforehand and cleared
// between runs, which keeps its memory. Needs a display: run it under xvfb-run.
#include "JobWindowServer.h"

#include "JPGroupContainer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int GroupCount = 8;
constexpr int OptionsPerGroup = 50;
constexpr int JobCount = 100;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Device()
{
    return WritePickListDevice("printout-rows-bench", GroupCount, OptionsPerGroup);
}

// (name, value text) of every option of every job, as the rows show them.
std::vector<std::pair<wxString, wxString>> NamesAndValues(ShownJobWindow& window)
{
    JPGroupContainer& panels = *window.Frame().GetGroupContainer();
    const QnControlInfo& model = window.Model();
    std::vector<std::pair<wxString, wxString>> rows;
    std::vector<KeyValue> groups;
    panels.GetUIGroups(groups);
    for (int job = 0; job < JobCount; ++job) {
        for (const KeyValue& group : groups) {
            std::vector<CStdStr<wchar_t>> keys;
            panels.GetUIGroupControlKeys(group.key, keys, /*withSubHeaders=*/false);
            for (const CStdStr<wchar_t>& key : keys) {
                KeyValue setting(key, L"");
                if (model.GetJobControlSetting(job, setting) < 0)
                    continue;
                CStdStr<wchar_t> name;
                CStdStr<wchar_t> text;
                (void)panels.GetControlUIName(key, name);
                (void)panels.OptionKeyToDisplayStringUIFormat(key, setting.value, text, job);
                rows.emplace_back(wxString(name), wxString(text));
            }
        }
    }
    return rows;
}

void BM_BuildHTML(benchmark::State& state)
{
    JobWindowServer server(Device(), JobCount);
    ShownJobWindow window(server);
    JPGroupContainer& panels = *window.Frame().GetGroupContainer();
    const bool reuse = state.range(0) == 1;
    wxString kept;
    for (int job = 0; reuse && job < JobCount; ++job)
        panels.BuildHTML(kept, job);
    for (auto _ : state) {
        wxString fresh;
        wxString& html = reuse ? kept : fresh;
        html.clear();
        const auto start = Clock::now();
        for (int job = 0; job < JobCount; ++job)
            panels.BuildHTML(html, job);
        state.SetIterationTime(SecondsSince(start));
        state.counters["chars"] = static_cast<double>(html.length());
    }
}
BENCHMARK(BM_BuildHTML)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OneFormatPerRow(benchmark::State& state)
{
    JobWindowServer server(Device(), JobCount);
    ShownJobWindow window(server);
    const std::vector<std::pair<wxString, wxString>> rows = NamesAndValues(window);
    const bool reuse = state.range(0) == 1;
    wxString kept;
    for (const auto& [name, value] : rows)
        kept += wxString::Format("<tr>\n<td>%s:</strong> %s</font></td>\n</tr>", name, value);
    for (auto _ : state) {
        wxString fresh;
        wxString& html = reuse ? kept : fresh;
        html.clear();
        const auto start = Clock::now();
        for (const auto& [name, value] : rows)
            html += wxString::Format("<tr>\n<td>%s:</strong> %s</font></td>\n</tr>", name, value);
        state.SetIterationTime(SecondsSince(start));
        state.counters["chars"] = static_cast<double>(html.length());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_OneFormatPerRow)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
