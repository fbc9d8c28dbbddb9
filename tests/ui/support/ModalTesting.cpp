/*
 * Queues the test's action to run inside the dialog's modal loop, with a one-shot timer that fails
 * the test and ends a dialog left open.
 */
#include "ModalTesting.h"

#include <wx/timer.h>

int RunModal(wxDialog& dialog, std::function<void()> act, std::chrono::milliseconds timeout)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (!dialog.IsModal())
            return;
        ADD_FAILURE() << "the dialog was still open when the time ran out";
        dialog.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(static_cast<int>(timeout.count()));
    dialog.CallAfter(std::move(act));
    return dialog.ShowModal();
}
