#pragma once

#include <wx/spinbutt.h>

// A spin button that never takes the keyboard focus: the time entry's arrows step the field that
// has it.
class mySpinButton : public wxSpinButton
{
public:
    using wxSpinButton::wxSpinButton;
    bool AcceptsFocus() const override { return false; }
};
