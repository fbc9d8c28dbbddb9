// The quick-access pane: greying 99 popups of 50 items on a PPD with 5,000 constraint lines,
// against libcups answering the same questions (ppdMarkOption, ppdConflicts, mark restored);
// and a full redraw of 99 shortcuts beside building the same number of plain wx controls.
// Needs a display for the redraw (xvfb-run); the greying runs without one.
#include "BundleRegistry.h"
#include "CalderFeaturesPDEView.h"
#include "CustomizePaneController.h"
#include "FakeServiceBrowser.h"
#include "PPDXControls.h"
#include "PPDXPopupControl.h"
#include "PrintSettings.h"
#include "QuarnPPD.h"
#include "StandInPrintHost.h"
#include "TempFolder.h"
#include "pane/CalderFeaturesPDE.h"

#include <cups/ppd.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

constexpr int Popups = 99;
constexpr int Items = 50;
constexpr int ConstraintLines = 5000;

// The name has no leading star: libcups looks options up this way, while PPD lines and FindPopup
// get the star from the caller.
std::string Keyword(int popup)
{
    return "QnP" + std::to_string(popup);
}

// 99 popups of 50 items, all shortcuts, and constraint lines between items of different popups
// (a fixed pseudo-random spread, none on the defaults O0).
std::string MakeGreyingPPD()
{
    std::string ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QNQUICK.PPD\"\n"
                      "*ModelName: \"Quarn Bench\"\n*NickName: \"Quarn Bench\"\n*%QnVersion: 4.1\n"
                      "*%QuarnPropPage: QPMain/Main: True\n"
                      "*%QuarnGroupName: QnScrollPane/Scroll Pane: False\n"
                      "*%QuarnParent: QnScrollPane/QPMain: False|Scrollpane\n"
                      "*%QuarnGroupName: QG1/Options: True\n"
                      "*%QuarnParent: QG1/QnScrollPane: True|Rolldown\n";
    // Each popup gets its group line, a PickOne option with default O0 and the items O0 to O49.
    for (int p = 0; p < Popups; ++p) {
        const std::string k = Keyword(p);
        ppd += "*%QuarnFlags *" + k + "\n*%QuarnGroup *" + k + ": QG1/\n*OpenUI *" + k +
               "/Option " + std::to_string(p) + ": PickOne\n*Default" + k + ": O0\n";
        for (int i = 0; i < Items; ++i)
            ppd += "*" + k + " O" + std::to_string(i) + "/Choice " + std::to_string(i) + ": \"\"\n";
        ppd += "*CloseUI: *" + k + "\n";
    }
    // A fixed seed makes the constraint spread repeat from run to run, so timings stay comparable.
    unsigned seed = 12345;
    // A linear congruential step in wrapping unsigned arithmetic. The low eight bits are shifted
    // out because they repeat after short periods; the result lies between 0 and range - 1.
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int c = 0; c < ConstraintLines; ++c) {
        const int a = next(Popups);
        // The offset from a runs from 1 to 98, so b is never a. With a = 98, a draw of 0 gives 99
        // % 99 = 0 and a draw of 97 gives 196 % 99 = 97.
        const int b = (a + 1 + next(Popups - 1)) % Popups;
        // The first item is O1 to O49, so no line applies while all popups stand at O0. The second
        // may be O0, in about one line of 50, and these are the lines that make a choice conflict
        // with another popup left at its default.
        ppd += "*UIConstraints: *" + Keyword(a) + " O" + std::to_string(1 + next(Items - 1)) +
               " *" + Keyword(b) + " O" + std::to_string(next(Items)) + "\n";
    }
    for (int p = 0; p < Popups; ++p)
        ppd += "*%QnShortcut: *" + Keyword(p) + "\n";
    return ppd;
}

const std::filesystem::path& GreyingPPDFile()
{
    // Both statics are set up on the first call, so later calls reuse one file. The folder comes
    // first because the file is written into it, and it lasts until the process exits.
    static TempFolder folder;
    static const std::filesystem::path file = folder.Write("bench.ppd", MakeGreyingPPD());
    return file;
}

void BM_GreyPopupsQuarnPPD(benchmark::State& state)
{
    auto* ppd = new QuarnPPD(GreyingPPDFile(), kParseOrphans | kParseHidden, nullptr);
    // Paired with the Release after the loop; the object is reference counted and gets no delete
    // here.
    ppd->Retain();
    PPDXControls& controls = *ppd->GetControls();
    int64_t greyed = 0;
    for (auto _ : state) {
        for (int p = 0; p < Popups; ++p) {
            PPDXPopupControl* popup = controls.FindPopup(("*" + Keyword(p)).c_str(), true);
            // The popup itself keeps the position of this walk, so the loop body must not start
            // another one on the same popup.
            for (_PopupItem* item = popup->FirstItem(); item != nullptr; item = popup->NextItem())
                greyed += ppd->IsKVConstrained(popup->Keyword(), item->keyword) ? 1 : 0;
        }
    }
    // Using the sum keeps the compiler from dropping the queries as unused work.
    benchmark::DoNotOptimize(greyed);
    // 99 popups of 50 items make 4,950 queries per pass, the same number as in the libcups
    // benchmark.
    state.SetItemsProcessed(state.iterations() * Popups * Items);
    ppd->Release();
}
BENCHMARK(BM_GreyPopupsQuarnPPD)->Unit(benchmark::kMillisecond);

void BM_GreyPopupsLibcups(benchmark::State& state)
{
    ppd_file_t* ppd = ppdOpenFile(GreyingPPDFile().c_str());
    // Gives each popup its marked default before the first question, since ppdConflicts judges the
    // marked choices.
    ppdMarkDefaults(ppd);
    int64_t greyed = 0;
    for (auto _ : state) {
        for (int p = 0; p < Popups; ++p) {
            ppd_option_t* option = ppdFindOption(ppd, Keyword(p).c_str());
            const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
            // The current choice has to be read before the inner loop, which marks the others in
            // its place.
            const std::string previous = marked != nullptr ? marked->choice : "O0";
            for (int i = 0; i < option->num_choices; ++i) {
                // Marking a choice of a PickOne option unmarks its former one, so the items are
                // tried one at a time against the other popups' defaults.
                ppdMarkOption(ppd, option->keyword, option->choices[i].choice);
                // ppdConflicts returns the number of conflicts in the whole file; a choice counts
                // once however many lines it breaks.
                greyed += ppdConflicts(ppd) > 0 ? 1 : 0;
            }
            // Without this the popup would stay at O49, and the popups after it would be tested
            // against that instead of the default.
            ppdMarkOption(ppd, option->keyword, previous.c_str());
        }
    }
    benchmark::DoNotOptimize(greyed);
    state.SetItemsProcessed(state.iterations() * Popups * Items);
    ppdClose(ppd);
}
BENCHMARK(BM_GreyPopupsLibcups)->Unit(benchmark::kMillisecond);

// A pane of the greying PPD with its view in a shown frame.
struct BenchPane
{
    // The configuration folder, the bundle search path and the host's printer data are all in
    // place before Create is called, and the view comes last because it needs both the frame and
    // the pane.
    BenchPane()
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        BundleRegistry::AddSearchFolder(DECK_PDE_BUNDLES);
        host.SetPrinterPPDPath(GreyingPPDFile());
        host.SetPrinterName("Bench");
        host.SetSettings(PrintSettings());
        pane = CalderFeaturesPDE::Create(host);
        frame = new wxFrame(nullptr, wxID_ANY, "Bench");
        view = new CalderFeaturesPDEView(frame, *pane, std::make_unique<FakeServiceBrowser>());
        frame->Show();
    }
    ~BenchPane()
    {
        pane.reset();
        frame->Destroy();
    }

    TempFolder config;
    StandInPrintHost host;
    std::unique_ptr<CalderFeaturesPDE> pane;
    wxFrame* frame = nullptr;
    // A child window of frame, which destroys it; it must not be deleted separately.
    CalderFeaturesPDEView* view = nullptr;
};

void BM_RedrawQuickAccess(benchmark::State& state)
{
    // Building the pane and showing the frame happen outside the loop, so the redraw alone is
    // timed.
    BenchPane bench;
    for (auto _ : state)
        bench.view->Grid().drawControlsInTree();
    state.SetItemsProcessed(state.iterations() * Popups);
}
BENCHMARK(BM_RedrawQuickAccess)->Unit(benchmark::kMillisecond);

// The reference: a panel of 99 plain choices of 50 items, labels and bitmaps, made and destroyed.
void BM_PlainControlsReference(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Reference");
    frame->Show();
    wxArrayString items;
    for (int i = 0; i < Items; ++i)
        items.Add(wxString::Format("Choice %d", i));
    for (auto _ : state) {
        // Two columns of 250 and rows of 75: 99 popups need 50 rows, and 50 * 75 = 3750 is the
        // height.
        auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(500, 3750));
        for (int p = 0; p < Popups; ++p) {
            // Even popups go left and odd ones right, two to a row: popup 3 lands at x = 250, y =
            // 75.
            const int x = p % 2 == 0 ? 0 : 250;
            const int y = p / 2 * 75;
            // The controls made here belong to the panel, their parent, so the raw new needs no
            // matching delete.
            new wxStaticText(panel, wxID_ANY, wxString::Format("Option %d:", p), wxPoint(x + 50, y + 10));
            new wxStaticBitmap(panel, wxID_ANY, wxNullBitmap, wxPoint(x + 10, y + 30), wxSize(30, 30));
            auto* choice = new wxChoice(panel, wxID_ANY, wxPoint(x + 50, y + 30), wxSize(150, 30), items);
            choice->SetSelection(0);
        }
        // A child window is deleted at once together with its controls, so teardown is timed and
        // panels do not pile up in the frame.
        panel->Destroy();
    }
    state.SetItemsProcessed(state.iterations() * Popups);
    frame->Destroy();
}
BENCHMARK(BM_PlainControlsReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // Runs first so that the benchmark options are taken out of argv before the toolkit parses
    // what is left.
    benchmark::Initialize(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    wxApp::SetInstance(new wxApp); // the toolkit owns it
    // The tests run left to right, so the toolkit is not started when DISPLAY is missing or empty.
    if (display == nullptr || *display == '\0' || !wxEntryStart(argc, argv) ||
        !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display: the redraw needs xvfb-run; greying only\n");
        // The pattern picks the two greying benchmarks, whose names contain Grey, and takes the
        // place of a filter given on the command line. The other two create windows and cannot run
        // here.
        benchmark::RunSpecifiedBenchmarks(".*Grey.*");
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Started by hand, the toolkit must also be closed by hand: OnExit while the application
    // object still exists, then the cleanup that deletes it.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
