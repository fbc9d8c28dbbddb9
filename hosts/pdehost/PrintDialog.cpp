/*
 * Shows the pane in a modal dialog and carries it through its life: view made, willShow, saved on
 * Print, shouldHide, dealloc. The toolkit is started and shut down around this, and the dialog
 * lives in an inner scope so that it is gone before the shutdown. While the dialog runs, its timer
 * drives the print host's timers.
 */
#include "PrintDialog.h"

#include "PaneModule.h"
#include "ScriptedUser.h"
#include "DialogPrintHost.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/timer.h>

#include <iostream>
#include <memory>

namespace {

constexpr int HostTimerIntervalMs = 10;

// The dialog around the pane; its timer runs the print host's timers.
class HostDialog : public wxDialog
{
public:
    HostDialog(const PaneModule& module, CalderFeaturesPDE* pane, DialogPrintHost& host)
        : wxDialog(nullptr, wxID_ANY, wxGetStockLabel(wxID_PRINT, wxSTOCK_WITHOUT_ELLIPSIS),
                   wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_host(host), m_timer(this)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        // A pane that returns no view still gets a dialog, with the buttons alone.
        if (auto* view = static_cast<wxWindow*>(module.panelView(pane, this)))
            column->Add(view, wxSizerFlags(1).Expand().Border());
        auto* buttons = new wxStdDialogButtonSizer();
        // Print prints here: its label has no ellipsis.
        buttons->AddButton(
            new wxButton(this, wxID_OK, wxGetStockLabel(wxID_PRINT, wxSTOCK_FOR_BUTTON)));
        buttons->AddButton(new wxButton(this, wxID_CANCEL));
        buttons->Realize();
        column->Add(buttons, wxSizerFlags().Expand().Border());
        SetSizerAndFit(column);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_host.RunTimers(); });
        m_timer.Start(HostTimerIntervalMs);
        // Created last, when the buttons it looks for are in place.
        if (ScriptedUser::IsAsked())
            m_user = std::make_unique<ScriptedUser>(*this);
    }

private:
    DialogPrintHost& m_host;
    wxTimer m_timer;
    // Declared last, so it is destroyed first, while the dialog it refers to still stands.
    std::unique_ptr<ScriptedUser> m_user; // for tests
};

} // namespace

// Takes over the pane: it is deallocated on the failing path as well, so the caller must not
// release it again.
int RunPrintDialog(int argc, char** argv, const PaneModule& module, CalderFeaturesPDE* pane,
                   DialogPrintHost& host, const std::function<int()>& printed)
{
    wxApp::SetInstance(new wxApp); // the toolkit owns it
    // The toolkit sees the program's name only: the host's own options are no concern of its
    // command-line parser.
    int toolkitArgc = argc > 0 ? 1 : 0;
    if (!wxEntryStart(toolkitArgc, argv)) {
        std::cerr << "pdehost: no display; run with --headless\n";
        module.dealloc(pane);
        return 1;
    }
    wxTheApp->CallOnInit();
    // Until here alerts are only recorded, as a message box needs the running toolkit.
    host.SetShowsAlerts(true);
    int status = 0;
    {
        HostDialog dialog(module, pane, host);
        module.willShow(pane);
        if (dialog.ShowModal() == wxID_OK) {
            module.saveValues(pane);
            // Runs before the pane is deallocated, so it reports on a pane that still exists.
            status = printed();
        }
        module.shouldHide(pane);
        module.dealloc(pane);
    }
    wxEntryCleanup();
    return status;
}
