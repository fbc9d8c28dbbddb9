// Shortening real option display names with "..." (UIBase::GetDottedText) beside the toolkit's
// own wxControl::Ellipsize, on the same names, widths and device context: 1000 option and choice
// names of the PPD sample the reader benchmark reads (DECK_PPD_LIST names another list;
// `ctest -R ppd_sample_extract` extracts the default one), DejaVu Sans at 10 points, three widths.
// Needs a display: run it under xvfb-run.
#include "JPModuleStart.h"
#include "UIBase.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcmemory.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // the PPD API is deprecated, not gone
#include <cups/ppd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t NameCount = 1000;

void AddName(const char* text, std::set<std::string>& seen, std::vector<wxString>& names)
{
    if (names.size() < NameCount && text != nullptr && *text != '\0' && seen.insert(text).second)
        names.push_back(wxString::FromUTF8(text).empty() ? wxString(text, wxConvISO8859_1)
                                                         : wxString::FromUTF8(text));
}

void AddNamesOfGroup(const ppd_group_t& group, std::set<std::string>& seen,
                     std::vector<wxString>& names)
{
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& option = group.options[i];
        AddName(option.text, seen, names);
        for (int j = 0; j < option.num_choices; ++j)
            AddName(option.choices[j].text, seen, names);
    }
    for (int i = 0; i < group.num_subgroups; ++i)
        AddNamesOfGroup(group.subgroups[i], seen, names);
}

// The first 1000 distinct display names of the sample's PPD files, in list order.
const std::vector<wxString>& DisplayNames()
{
    static const std::vector<wxString> names = [] {
        const char* list = std::getenv("DECK_PPD_LIST");
        std::ifstream paths(list != nullptr ? list : DECK_PPD_SAMPLE_LIST);
        std::set<std::string> seen;
        std::vector<wxString> found;
        for (std::string path; found.size() < NameCount && std::getline(paths, path);) {
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".ppd") != 0)
                continue;
            ppd_file_t* ppd = ppdOpenFile(path.c_str());
            if (ppd == nullptr)
                continue;
            for (int i = 0; i < ppd->num_groups; ++i)
                AddNamesOfGroup(ppd->groups[i], seen, found);
            ppdClose(ppd);
        }
        return found;
    }();
    return names;
}

// A memory device context in the UI font; null without a display. The toolkit is started the
// way the module starts it.
wxMemoryDC* MeasuringContext()
{
    static wxBitmap canvas;
    static wxMemoryDC* dc = []() -> wxMemoryDC* {
        InitDLL(nullptr);
        if (wxTheApp == nullptr)
            return nullptr;
        canvas.Create(16, 16);
        auto* context = new wxMemoryDC(canvas);
        context->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans")));
        return context;
    }();
    return dc;
}

bool Ready(benchmark::State& state)
{
    if (MeasuringContext() == nullptr) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return false;
    }
    if (DisplayNames().size() < NameCount) {
        state.SkipWithError("too few names: run ctest -R ppd_sample_extract or set DECK_PPD_LIST");
        return false;
    }
    return true;
}

void BM_GetDottedText(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const int width = static_cast<int>(state.range(0));
    wxMemoryDC& dc = *MeasuringContext();
    std::size_t shortened = 0;
    for (auto _ : state) {
        shortened = 0;
        for (const wxString& name : DisplayNames()) {
            wxString text = name;
            shortened += UIBase::GetDottedText(dc, text, width) ? 1 : 0;
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DisplayNames().size()));
    state.counters["shortened"] = static_cast<double>(shortened);
}

void BM_Ellipsize(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const int width = static_cast<int>(state.range(0));
    wxMemoryDC& dc = *MeasuringContext();
    std::size_t shortened = 0;
    for (auto _ : state) {
        shortened = 0;
        for (const wxString& name : DisplayNames()) {
            const wxString text = wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, width);
            shortened += text != name ? 1 : 0;
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DisplayNames().size()));
    state.counters["shortened"] = static_cast<double>(shortened);
}

BENCHMARK(BM_GetDottedText)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ellipsize)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond);

} // namespace

#pragma GCC diagnostic pop
