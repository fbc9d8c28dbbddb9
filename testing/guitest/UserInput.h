#pragma once

#include <wx/defs.h>
#include <wx/gdicmn.h>

class wxString;
class wxWindow;

// Real input through the X server (wxUIActionSimulator, the XTest extension), each step
// followed by PumpEvents so that its events have arrived when the call returns. Positions are
// on the screen. The functions that press keys turn the server's key repeat off first.
void MoveMouseTo(const wxPoint& screenPoint);
// Turns the X server's key repeat off: a loaded machine may send a simulated key's release
// later than the repeat delay, and the server would then type the key again.
void TurnOffKeyRepeat();
// A left click at the centre of the window.
void ClickOn(wxWindow& window);
// A left click at the point of the screen, with the modifiers (wxMOD_SHIFT, wxMOD_CONTROL)
// held down around it.
void ClickAtHolding(const wxPoint& screenPoint, int modifiers = wxMOD_NONE);
// A key pressed and released, with the modifiers (wxMOD_SHIFT, ...) held.
void PressKey(int keyCode, int modifiers = wxMOD_NONE);
// Chooses the item of a list (a choice or a list box) with the keyboard, as a user does: the
// list gets the focus, Home goes to its first item, Down to the next until the item is
// reached. False when the list does not hold the text.
bool ChooseItem(wxWindow& list, const wxString& text);
