/*
 * Decides when an open drop-down panel closes by sampling the mouse and keyboard on a repeating
 * timer. StartTimer begins a polling session; OnTimer compares each sample with the remembered
 * state, and a press outside, Escape or Return leads to ClosePopup, which ends the session and
 * notifies the owner. m_polling decides whether a tick counts, while the blocked and mouse-down
 * flags keep input held from earlier from closing the panel.
 */
#include "CNPopup.h"

#include "JPResourceManager.h"
#include "PolledInput.h"

namespace {

constexpr int PollMs = 60;
constexpr int PutOffMs = 400;

} // namespace

CNPopup::CNPopup(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, int style)
    : UIBase(parent, wxEmptyString, id, position, size, style), m_timer(this, wxID_ANY)
{
    Bind(wxEVT_TIMER, &CNPopup::OnTimer, this);
}

CNPopup::~CNPopup()
{
    StopTimer();
}

void CNPopup::ClosePopup(wxWindow* target, int code)
{
    StopTimer();
    if (target == nullptr)
        return;
    wxCommandEvent closed(wxEVT_COMMAND_DROPDOWN_CLOSED, code);
    closed.SetEventObject(this);
    // Queued rather than processed here, so the owner's handler runs after the current tick has
    // returned.
    target->GetEventHandler()->AddPendingEvent(closed);
}

bool CNPopup::IsDialogOn() const
{
    return false;
}

bool CNPopup::IsMouseCancelable() const
{
    return true;
}

bool CNPopup::ShouldWait() const
{
    return false;
}

bool CNPopup::IsKeyBlocked(wxKeyCode key) const
{
    if (key == WXK_RETURN)
        return m_bReturnBlocked;
    if (key == WXK_ESCAPE)
        return m_bEscapeBlocked;
    return false;
}

void CNPopup::StartTimer()
{
    if (!m_polling) {
        // Pretending the button is down makes the click that opened the panel harmless: a release
        // must be polled before a press counts.
        m_bMouseDown = true;
        m_polling = true;
    }
    // A running timer is left alone, so a repeated call does not cut a 400 ms put-off back to 60
    // ms.
    if (!m_timer.IsRunning())
        m_timer.Start(PollMs, wxTIMER_CONTINUOUS);
}

void CNPopup::StopTimer()
{
    if (!m_polling)
        return;
    m_timer.Stop();
    m_polling = false;
}

void CNPopup::UnblockKey(wxKeyCode key)
{
    if (key == WXK_RETURN)
        m_bReturnBlocked = false;
    else if (key == WXK_ESCAPE)
        m_bEscapeBlocked = false;
}

bool CNPopup::GetKeyState(wxKeyCode key)
{
    if (PolledInput::Current().IsKeyDown(key))
        return !IsKeyBlocked(key);
    UnblockKey(key);
    return false;
}

bool CNPopup::IsUpDownKeyDown()
{
    const PolledInput& input = PolledInput::Current();
    return input.IsKeyDown(WXK_UP) || input.IsKeyDown(WXK_DOWN);
}

void CNPopup::OnActivate(wxActivateEvent& event)
{
    const PolledInput& input = PolledInput::Current();
    m_bReturnBlocked = input.IsKeyDown(WXK_RETURN);
    m_bEscapeBlocked = input.IsKeyDown(WXK_ESCAPE);
    SetFocus();
    event.Skip();
}

bool CNPopup::IsPointerInside() const
{
    const wxPoint at = ScreenToClient(PolledInput::Current().GetMouseState().GetPosition());
    return HitTest(at) == wxHT_WINDOW_INSIDE;
}

void CNPopup::LeftButtonDown()
{
    if (IsPointerInside())
        return;
    if (ShouldWait()) {
        m_bWaitClose = true;
        // Starting a running timer restarts it with the new interval, so the close comes 400 ms
        // after this press was seen.
        if (m_polling)
            m_timer.Start(PutOffMs, wxTIMER_CONTINUOUS);
        return;
    }
    ClosePopup(GetParent(), CodeOfPressOutside());
}

void CNPopup::OnTimer(wxTimerEvent&)
{
    if (!m_polling)
        return;
    if (m_bWaitClose) {
        m_bWaitClose = false;
        ClosePopup(GetParent(), CodeOfPressOutside());
        return;
    }
    if (IsDialogOn()) {
        // Marking everything as held keeps the Return, Escape or click that ends the dialog from
        // closing the panel too.
        m_bReturnBlocked = true;
        m_bEscapeBlocked = true;
        m_bMouseDown = true;
        return;
    }
    const bool leftDown = PolledInput::Current().GetMouseState().LeftIsDown();
    if (m_bMouseDown && !leftDown) {
        m_bMouseDown = false;
        m_bMouseReleased = true;
    } else if (!m_bMouseDown && leftDown) {
        m_bMouseDown = true;
        LeftButtonDown();
        if (!m_polling)
            return; // the press closed the panel
    }
    if (GetKeyState(WXK_ESCAPE)) {
        ClosePopup(GetParent(), CloseCancel);
    } else if (GetKeyState(WXK_RETURN)) {
        // Set before the call, so that an overriding ClosePopup can already read it.
        m_bEndedByReturn = true;
        ClosePopup(GetParent(), CloseOk);
    }
}
