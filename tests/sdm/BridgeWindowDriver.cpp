/*
 * Waits on a timer for a dialog with a given caption, then acts on it as a user would. A tick that
 * finds no such dialog returns and leaves the timer running; the first that finds one stops it.
 */
#include "BridgeWindowDriver.h"

#include "EventPump.h"
#include "Screenshot.h"
#include "UserInput.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <chrono>

BridgeWindowDriver::BridgeWindowDriver(std::wstring caption, Action act, std::string screenshot)
    : m_caption(std::move(caption)), m_act(std::move(act)), m_screenshot(std::move(screenshot))
{}

BridgeWindowDriver::Action BridgeWindowDriver::Press(int id)
{
    return [id](wxWindow& window) {
        if (wxWindow* button = window.FindWindow(id))
            ClickOn(*button);
    };
}

BridgeWindowDriver::Action BridgeWindowDriver::PressLabelled(const wxString& label)
{
    return [label](wxWindow& window) {
        if (wxWindow* button = wxWindow::FindWindowByLabel(label, &window))
            ClickOn(*button);
    };
}

wxWindow* BridgeWindowDriver::FindWindow() const
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsShown() && dialog->GetTitle() == wxString(m_caption))
            return dialog;
    }
    return nullptr;
}

void BridgeWindowDriver::Notify()
{
    wxWindow* window = FindWindow();
    if (window == nullptr)
        return;
    // Must come before the pump: 500 ms of events would let the 100 ms timer fire again and run
    // the action twice.
    Stop();
    PumpEvents(std::chrono::milliseconds(500)); // the window lays out and paints
    if (!m_screenshot.empty())
        m_savedScreenshot = SaveScreenshot(*window, m_screenshot);
    // Set before the action, so it tells that the window was found, not that a button was pressed.
    m_hasActed = true;
    m_act(*window);
}
