/*
 * Sends simulated mouse and key input and pumps events after each step, so that handlers have run
 * before the caller checks the result.
 */
#include "UserInput.h"

#include "EventPump.h"

#include <wx/uiaction.h>
#include <wx/window.h>

void MoveMouseTo(const wxPoint& screenPoint)
{
    wxUIActionSimulator simulator;
    simulator.MouseMove(screenPoint);
    PumpEvents();
}

void ClickOn(wxWindow& window)
{
    wxUIActionSimulator simulator;
    // A window at (100, 50) of size 80 by 20 is clicked at (140, 60).
    simulator.MouseMove(window.GetScreenRect().GetPosition() + window.GetSize() / 2);
    PumpEvents();
    simulator.MouseClick();
    PumpEvents();
}

void PressKey(int keyCode, int modifiers)
{
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    PumpEvents();
}
