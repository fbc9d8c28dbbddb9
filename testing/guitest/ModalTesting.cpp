/*
 * Drives real dialogs from test code: the action is queued before ShowModal blocks, and clicks are
 * dispatched synchronously to their handlers.
 */
#include "ModalTesting.h"

#include <wx/timer.h>

int RunModal(wxDialog& dialog, std::function<void()> act, std::chrono::milliseconds timeout)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        // The dialog may already have ended when the timer fires, and EndModal needs a modal one.
        if (!dialog.IsModal())
            return;
        ADD_FAILURE() << "the dialog was still open when the time ran out";
        dialog.EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(static_cast<int>(timeout.count()));
    dialog.CallAfter(std::move(act));
    return dialog.ShowModal();
}

void ClickButton(wxWindow& window, int id)
{
    wxWindow* button = window.FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
