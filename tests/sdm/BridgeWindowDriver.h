#pragma once

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class wxWindow;

// Plays the user of the module's modal window from the host's side. Every 100 ms on the GUI
// thread (also while a bridge still waits for its connection) it looks for the shown dialog
// titled `caption`; once that is drawn it saves a screenshot named `screenshot` (when not
// empty) and runs `act` on it, once. Start() it before the call that opens the window.
class BridgeWindowDriver : public wxTimer
{
public:
    using Action = std::function<void(wxWindow& window)>;

    BridgeWindowDriver(std::wstring caption, Action act, std::string screenshot = "");

    bool Start(int milliseconds = 100, bool oneShot = false) override
    {
        return wxTimer::Start(milliseconds, oneShot);
    }
    bool HasActed() const { return m_hasActed; }
    bool SavedScreenshot() const { return m_savedScreenshot; }

    // Presses the window's button `id` through the X server.
    static Action Press(int id);
    // Presses the window's button labelled `label` (as GetLabel() gives it, without the
    // mnemonic) through the X server, for a button whose id the module makes up.
    static Action PressLabelled(const wxString& label);

private:
    void Notify() override;
    wxWindow* FindWindow() const;

    const std::wstring m_caption;
    const Action m_act;
    const std::string m_screenshot;
    bool m_hasActed = false;
    bool m_savedScreenshot = false;
};
