#pragma once

#include "panel/UI_PanelObserver.h"

#include <string>

// The views of one pane as the pane drives them: what a panel asks (UI_PanelObserver), the
// make-and-model text, the address module's field and its modal windows. The pane's wx view
// implements it; a pane without views (headless) has none. Main thread only.
class PaneView : public UI_PanelObserver
{
public:
    // Shows the printer's make and model, already cut to fit.
    virtual void setPrinterNameText(const std::string& text) = 0;
    virtual std::string printerNameText() const = 0;
    // The address module's field takes the printer's address as the panel model knows it.
    virtual void setIPAddress() = 0;
    // The address display of the pane ("" when there is none).
    virtual std::string currentIPAddress() const = 0;
    // Cancels the customisation window and the address window when their modal loops run.
    virtual void cancelModalWindows() = 0;
    // The pane is ending: the views end with it and call it no more.
    virtual void paneWillEnd() = 0;
};
