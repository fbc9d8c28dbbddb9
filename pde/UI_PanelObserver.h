#pragma once

#include <string>

// What a panel asks of the pane's views: the quick-access pane redraws from the panel's tree,
// and the Bonjour module shows the printer's address and two-way state. The pane installs it;
// main thread only.
class UI_PanelObserver
{
public:
    virtual ~UI_PanelObserver() = default;

    virtual void drawControlsInTree() = 0;
    virtual void setprinterIPField(const std::string& address) = 0;
    virtual void setBIDIStatusON(bool enabled) = 0;
};
