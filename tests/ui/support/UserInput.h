#pragma once

#include <wx/defs.h>
#include <wx/gdicmn.h>

class wxWindow;

// Real input through the X server (wxUIActionSimulator, the XTest extension), each step
// followed by PumpEvents so that its events have arrived when the call returns. Positions are
// on the screen.
void MoveMouseTo(const wxPoint& screenPoint);
// A left click at the centre of the window.
void ClickOn(wxWindow& window);
// A key pressed and released, with the modifiers (wxMOD_SHIFT, ...) held.
void PressKey(int keyCode, int modifiers = wxMOD_NONE);
