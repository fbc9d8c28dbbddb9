// The booklet maker wizard opened to its first idle (built, backed up, shown, first painted) on
// the booklet dialogs' device, cold (the first of the process, which also loads the booklet
// pictures) and warm, beside a bare wxDialog holding a wxNotebook of two pages with seven wizard
// panels, the nine type picture buttons as plain wxBitmapButtons and four buttons. Needs a
// display: run it under xvfb-run. The cold measure must run first, once.
#include "DialogToFirstIdle.h"
#include "ModuleUISession.h"

#include "BmDlgBookletMaker.h"
#include "JPCtrlData.h"
#include "JPUIConfigFactory.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "OptionContainers.h"
#include "QnControlInfo.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <chrono>

namespace {

constexpr int WizardPages = 7;
constexpr int TypeButtons = 9;
constexpr int FirstTypePicture = 4;

struct BookletSession
{
    BookletSession()
    {
        session.Session().GetUIManager().CreateUIs(session.Id(), nullptr, nullptr,
                                                    wxLANGUAGE_ENGLISH);
        QnControlInfo& model = *session.Session().GetControlInfo();
        model.SetControlCurrentSetting(L"*QnTray3Unit", L"NotInstalled");
        model.SetControlSetting(L"*QnBookCoverInType", L"PrePrinted");
        model.SetControlSetting(L"*QnRIPBooklet", L"TwoUp");
        frame->Show();
    }
    ~BookletSession() { frame->Destroy(); }

    JPUIConfigFactory states;
    ContainerWindowFactory windows;
    ModuleUISession session{{UIFixture("booklet-dialogs.ppd")}};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
};

void OpenWizard(benchmark::State& state, BookletSession& booklet)
{
    const auto start = std::chrono::steady_clock::now();
    BmDlgBookletMaker dialog(booklet.session.Id(), booklet.frame);
    state.SetIterationTime(RunToFirstIdle(dialog, start));
    benchmark::DoNotOptimize(dialog.GetWizardPages().data());
}

void BM_BookletMakerCold(benchmark::State& state)
{
    BookletSession booklet;
    for (auto _ : state)
        OpenWizard(state, booklet);
}
BENCHMARK(BM_BookletMakerCold)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BookletMakerWarm(benchmark::State& state)
{
    BookletSession booklet;
    {
        BmDlgBookletMaker first(booklet.session.Id(), booklet.frame);
        RunToFirstIdle(first, std::chrono::steady_clock::now());
    }
    for (auto _ : state)
        OpenWizard(state, booklet);
}
BENCHMARK(BM_BookletMakerWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reference: the wizard's frame as plain widgets.
class BareNotebookDialog : public wxDialog
{
public:
    explicit BareNotebookDialog(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, "Booklet Maker", wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
    {
        auto* notebook = new wxNotebook(this, wxID_ANY);
        auto* basic = new wxPanel(notebook);
        auto* advanced = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxSize(740, 640));
        notebook->AddPage(basic, "Basic", /*select=*/true);
        notebook->AddPage(advanced, "Advanced");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int page = 0; page < WizardPages; ++page) {
            auto* panel = new wxPanel(basic, wxID_ANY, wxDefaultPosition, wxSize(600, 600));
            if (page == 0) {
                auto* grid = new wxGridSizer(3, 4, 4);
                for (int cell = 0; cell < TypeButtons; ++cell)
                    grid->Add(new wxBitmapButton(
                        panel, wxID_ANY,
                        GetGlobalData()->GetBookletBitmap(FirstTypePicture + 2 * cell)));
                panel->SetSizer(grid);
                row->Add(panel, 1, wxEXPAND | wxTOP, 14);
            } else {
                panel->Hide();
            }
        }
        basic->SetSizer(row);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        for (const char* label : {"< Back", "Next >", "Cancel", "OK"})
            buttons->Add(new wxButton(this, wxID_ANY, label), 0, wxRIGHT, 10);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(notebook);
        column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
        SetSizerAndFit(column);
    }
};

void BM_BareNotebookDialog(benchmark::State& state)
{
    BookletSession booklet; // the same pictures, loaded
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BareNotebookDialog dialog(booklet.frame);
        state.SetIterationTime(RunToFirstIdle(dialog, start));
    }
}
BENCHMARK(BM_BareNotebookDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
