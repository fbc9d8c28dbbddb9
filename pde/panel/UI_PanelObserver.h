#pragma once

#include <string>

// What a panel asks of the pane's views: the quick-access pane redraws from the panel's tree,
// and the Bonjour module shows the printer's address and two-way state. While the helper
// application's window is open the panel disables the pane's buttons, the quick-access controls
// and the Bonjour module's configure button and two-way box, and enables them when the answer
// comes. The pane installs it; main thread only.
class UI_PanelObserver
{
public:
    virtual ~UI_PanelObserver() = default;

    virtual void drawControlsInTree() = 0;
    virtual void setprinterIPField(const std::string& address) = 0;
    virtual void setBIDIStatusON(bool enabled) = 0;

    // The pane's buttons: full job properties, quick-access customisation, defaults.
    virtual void setFullPropertiesButtonStatusON(bool enabled) = 0;
    virtual void setCustomizeQuickAccessButtonButtonStatusON(bool enabled) = 0;
    virtual void setDefaultsButtonStatusON(bool enabled) = 0;
    // true disables the drawn quick-access controls (not their icons), false enables them.
    virtual void greyoutShortcutControls(bool greyOut) = 0;
    // The Bonjour module's configure button and two-way check box: true enables.
    virtual void greyoutConfigureButton(bool enabled) = 0;
    virtual void greyoutBIDICheckbox(bool enabled) = 0;
};
