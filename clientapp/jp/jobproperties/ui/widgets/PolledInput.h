#pragma once

#include <wx/defs.h>
#include <wx/mousestate.h>

// The keyboard and mouse state that the drop-downs poll instead of receiving events: the
// toolkit's by default (wxGetKeyState, wxGetMouseState; on GTK the key state answers for every
// key only on the X11 backend), or a script that a test installs, so that a key held down can be
// simulated. GUI thread only.
class PolledInput
{
public:
    virtual ~PolledInput() = default;

    // Whether the key is held down now.
    virtual bool IsKeyDown(wxKeyCode key) const;
    // The buttons and the pointer (screen coordinates) now.
    virtual wxMouseState GetMouseState() const;

    // The installed input, else the toolkit's.
    static const PolledInput& Current();
    // Polls `input` from now on (not owned; it must outlive its installation); null goes back to
    // the toolkit's.
    static void Install(const PolledInput* input);
};
