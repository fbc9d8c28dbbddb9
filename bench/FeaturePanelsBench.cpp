// The feature panels of a device of 600 options in 12 groups, 30 of them sub-groups (10 box
// groups, half of them aligned right), a quarter of the options integer ranges: the window's
// BuildGroupPanels beside creating as many bare wxChoice and wxSpinCtrl in one
// wxScrolled<wxPanel> with a sizer. Needs a display: run it under xvfb-run.
#include "JobWindowServer.h"

#include "JPGroupContainer.h"

#include <benchmark/benchmark.h>

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <array>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int GroupCount = 12;
constexpr int OptionsPerGroup = 50;
constexpr int OwnOptionsPerGroup = 25; // the rest go to the group's sub-groups
constexpr int SubGroupCount = 30;
constexpr int BoxGroupCount = 10;
constexpr int OptionCount = GroupCount * OptionsPerGroup;
constexpr int SpinCount = OptionCount / 4; // every fourth option
constexpr int JobCount = 3;

bool IsRange(int option) { return option % 4 == 3; }

// Sub-group s belongs to group s % GroupCount; the first BoxGroupCount are box groups.
void WriteSubGroups(std::ofstream& out)
{
    for (int s = 0; s < SubGroupCount; ++s) {
        const char* kind = s >= BoxGroupCount ? "" : (s % 2 == 0 ? " Box" : " Box|Align");
        out << "*%QuarnSubGroupName SG" << s << "/Sub-group " << s << ":" << kind << "\n"
            << "*%QuarnSubGroupParent SG" << s << "/Group" << s % GroupCount << "\n";
    }
}

// The n-th sub-group of the group that an option beyond the group's own ones falls into.
int SubGroupOf(int group, int option)
{
    const int owned = (SubGroupCount - group + GroupCount - 1) / GroupCount;
    return group + GroupCount * ((option - OwnOptionsPerGroup) % owned);
}

void WriteOption(std::ofstream& out, int group, int option)
{
    const std::string key = "Opt" + std::to_string(group) + "x" + std::to_string(option);
    out << "*%QuarnFlags *" << key << ": Command\n*%QuarnGroup *" << key << ": Group" << group
        << "/Group " << group << "\n";
    if (IsRange(option)) {
        out << "*%QuarnRange *" << key << "/Option " << key << ": (1;999;1;1) \"\"\n";
    } else {
        out << "*OpenUI *" << key << "/Option " << key << ": PickOne\n*Default" << key
            << ": A\n";
        for (const char* choice : {"A", "B", "C"})
            out << "*" << key << " " << choice << "/" << choice << ": \"\"\n";
        out << "*CloseUI: *" << key << "\n";
    }
    // After the option, which must exist when its sub-group is named.
    if (option >= OwnOptionsPerGroup)
        out << "*%QuarnSubGroup *" << key << "/SG" << SubGroupOf(group, option) << "\n";
}

std::string WriteDevice()
{
    const std::string path = NewDevicePath("feature-panels-bench");
    std::ofstream out(path);
    WriteDeviceOpening(out, GroupCount);
    WriteSubGroups(out);
    for (int g = 0; g < GroupCount; ++g) {
        for (int o = 0; o < OptionsPerGroup; ++o)
            WriteOption(out, g, o);
    }
    return path;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The option controls of every panel, sub-groups included.
std::size_t CountControls(const JPGroupContainer& panels)
{
    std::vector<KeyValue> groups;
    panels.GetUIGroups(groups);
    std::size_t count = 0;
    for (const KeyValue& group : groups) {
        std::vector<CStdStr<wchar_t>> keys;
        panels.GetUIGroupControlKeys(group.key, keys, /*withSubHeaders=*/false);
        count += keys.size();
    }
    return count;
}

// Each run builds into a fresh child panel of the shown window, destroyed outside the timing.
void BM_BuildGroupPanels(benchmark::State& state)
{
    JobWindowServer server(WriteDevice(), JobCount);
    ShownJobWindow window(server);
    for (auto _ : state) {
        auto* parent = new wxPanel(&window.Frame());
        const auto start = std::chrono::steady_clock::now();
        JPGroupContainer panels(window.Id());
        panels.BuildGroupPanels(parent, JPUITypeKRD);
        state.SetIterationTime(SecondsSince(start));
        state.counters["controls"] = static_cast<double>(CountControls(panels));
        parent->Destroy();
    }
}
BENCHMARK(BM_BuildGroupPanels)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareChoicesAndSpinsInOneScrolledPanel(benchmark::State& state)
{
    JobWindowServer server(WriteDevice(), JobCount);
    ShownJobWindow window(server);
    const wxArrayString choices(3, std::array<const char*, 3>{"A", "B", "C"}.data());
    for (auto _ : state) {
        auto* parent = new wxPanel(&window.Frame());
        const auto start = std::chrono::steady_clock::now();
        auto* scrolled = new wxScrolled<wxPanel>(parent);
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (int i = 0; i < OptionCount - SpinCount; ++i)
            column->Add(new wxChoice(scrolled, wxID_ANY, wxDefaultPosition, wxDefaultSize, choices),
                        wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
        for (int i = 0; i < SpinCount; ++i)
            column->Add(new wxSpinCtrl(scrolled, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, 1, 999, 1),
                        wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
        scrolled->SetSizer(column);
        scrolled->SetScrollRate(10, 10);
        scrolled->FitInside();
        state.SetIterationTime(SecondsSince(start));
        parent->Destroy();
    }
    state.counters["controls"] = OptionCount;
}
BENCHMARK(BM_BareChoicesAndSpinsInOneScrolledPanel)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
