/*
 * Drives the user interface with simulated mouse and keyboard input. Input goes out through a
 * wxUIActionSimulator and is followed by PumpEvents, so a caller can check the result at once. The
 * functions that press keys first go through KeysNeverRepeat, which switches the server's key
 * repeat off at its first use in the program.
 */
#include "UserInput.h"

#include "EventPump.h"

#include <wx/ctrlsub.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <X11/Xlib.h>

void TurnOffKeyRepeat()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    XAutoRepeatOff(display);
    XCloseDisplay(display); // the setting is the server's and stays
}

namespace {

// Once per program, before its first simulated key.
void KeysNeverRepeat()
{
    // A static local is initialised once, so later calls do nothing more; a display that could not
    // be opened is not tried again.
    static const bool turnedOff = (TurnOffKeyRepeat(), true);
    (void)turnedOff;
}

} // namespace

void MoveMouseTo(const wxPoint& screenPoint)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint);
    PumpEvents();
}

void ClickOn(wxWindow& window)
{
    wxUIActionSimulator simulator;
    // A window at (100, 200) of 80 x 30 is clicked at (140, 215).
    simulator.MouseMove(window.GetScreenRect().GetPosition() + window.GetSize() / 2);
    PumpEvents();
    simulator.MouseClick();
    PumpEvents();
}

void ClickAtHolding(const wxPoint& screenPoint, int modifiers)
{
    KeysNeverRepeat();
    struct Modifier
    {
        int flag;
        int key;
    };
    const Modifier held[] = {{wxMOD_SHIFT, WXK_SHIFT}, {wxMOD_CONTROL, WXK_CONTROL}};
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint);
    PumpEvents();
    for (const Modifier& m : held) {
        if ((modifiers & m.flag) != 0)
            simulator.KeyDown(m.key);
    }
    simulator.MouseClick();
    // The server counts a key as held until its release arrives; one left down would modify the
    // input that follows.
    for (const Modifier& m : held) {
        if ((modifiers & m.flag) != 0)
            simulator.KeyUp(m.key);
    }
    PumpEvents();
}

void PressKey(int keyCode, int modifiers)
{
    KeysNeverRepeat();
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    PumpEvents();
}

bool ChooseItem(wxWindow& list, const wxString& text)
{
    KeysNeverRepeat();
    auto* items = dynamic_cast<wxItemContainer*>(&list);
    if (items == nullptr || items->FindString(text, /*bCase=*/true) == wxNOT_FOUND)
        return false;
    if (items->GetStringSelection() == text)
        return true;
    list.SetFocus();
    PumpEvents();
    wxUIActionSimulator simulator;
    simulator.Char(WXK_HOME);
    PumpEvents();
    // The selection is looked at before each Down: for the item at index 2, Down is pressed twice
    // and the third look finds it.
    for (unsigned int step = 0; step < items->GetCount(); ++step) {
        if (items->GetStringSelection() == text)
            return true;
        simulator.Char(WXK_DOWN);
        PumpEvents();
    }
    return items->GetStringSelection() == text;
}
