/*
 * Key and mouse queries go through Current(), which checks the installed pointer at each call, so
 * a scripted input can be swapped in or out between polls.
 */
#include "PolledInput.h"

#include <wx/utils.h>

namespace {

const PolledInput* g_installed = nullptr;

} // namespace

bool PolledInput::IsKeyDown(wxKeyCode key) const
{
    return wxGetKeyState(key);
}

wxMouseState PolledInput::GetMouseState() const
{
    return wxGetMouseState();
}

const PolledInput& PolledInput::Current()
{
    static const PolledInput toolkit;
    return g_installed != nullptr ? *g_installed : toolkit;
}

void PolledInput::Install(const PolledInput* input)
{
    g_installed = input;
}
