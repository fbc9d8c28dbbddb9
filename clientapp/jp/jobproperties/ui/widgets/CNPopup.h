#pragma once

#include "UIBase.h"

#include <wx/timer.h>

class wxActivateEvent;

// A drop-down panel: the calendar of the date and time widget and the choosers of popup option
// controls derive from it. It never grabs the mouse; while open it polls the left button and the
// Return and Escape keys every 60 ms (PolledInput) and closes on a press outside it (cancel, or
// OK when not mouse-cancelable), on Escape (cancel) or on Return (OK), posting
// wxEVT_COMMAND_DROPDOWN_CLOSED to its owner with the close code as the event's id and the
// panel as object. A key or button held when polling starts, when its host dialog is activated
// or while a dialog of the panel is up counts only after it has been released. Placing, showing
// and hiding the panel is the owner's business. One timer, owned by the panel, stopped and
// started again, never deleted while it ticks. GUI thread only.
class CNPopup : public UIBase
{
public:
    static constexpr int CloseOk = wxID_OK;         // 5100
    static constexpr int CloseCancel = wxID_CANCEL; // 5101

    CNPopup(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, int style);
    ~CNPopup() override;

    // Stops polling and posts the close event with `code` to the target's event handler; the
    // panel stays as it is. Subclasses choose another target or refuse the close.
    virtual void ClosePopup(wxWindow* target, int code);
    // Whether a modal dialog opened from the panel is up. [false]
    virtual bool IsDialogOn() const;
    // Whether a press outside cancels (true) or confirms. [true]
    virtual bool IsMouseCancelable() const;
    // Whether a close by a press outside is put off by one 400 ms tick. [false]
    virtual bool ShouldWait() const;
    // Return and Escape while they wait to be released; no other key.
    virtual bool IsKeyBlocked(wxKeyCode key) const;

    // Starts polling (arming the mouse guard when it was not polling); owners call it each time
    // they show the panel.
    void StartTimer();
    void StopTimer();
    bool IsPolling() const { return m_polling; }
    // The poll's period now: 60 ms, or 400 ms while a close is put off; 0 when stopped.
    int TickMs() const { return m_timer.IsRunning() ? m_timer.GetInterval() : 0; }
    void UnblockKey(wxKeyCode key);
    // Whether the key is down and not blocked; a key seen up is unblocked.
    bool GetKeyState(wxKeyCode key);
    static bool IsUpDownKeyDown();
    // Forwarded by a host window of the panel's own (a dialog): keys held now stay blocked until
    // released; the panel takes the focus.
    void OnActivate(wxActivateEvent& event);
    // A new press of the left button, seen by the poll.
    void LeftButtonDown();
    // One poll.
    void OnTimer(wxTimerEvent& event);

protected:
    bool m_bReturnBlocked = false;
    bool m_bEscapeBlocked = false;
    bool m_bMouseDown = true;      // the button was down at the last poll, or polling just began
    bool m_bMouseReleased = false; // seen released at least once; never cleared
    bool m_bWaitClose = false;     // a press outside closes at the next (400 ms) tick
    bool m_bEndedByReturn = false; // read and cleared by subclasses

private:
    int CodeOfPressOutside() const { return IsMouseCancelable() ? CloseCancel : CloseOk; }
    bool IsPointerInside() const;

    wxTimer m_timer;
    bool m_polling = false; // the timer runs for this opening; ticks after a close are ignored
};
