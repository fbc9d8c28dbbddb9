#pragma once

// A window that holds a group's option controls in one scrolling child (a feature panel): the
// items find that child by this mark (JPUIContainer::GetControlContainer) without knowing the
// panel classes above them.
class ControlContainerHost
{
public:
    virtual ~ControlContainerHost() = default;
};
