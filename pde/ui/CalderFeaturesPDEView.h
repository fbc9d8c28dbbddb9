#pragma once

#include "pane/PaneView.h"

#include <wx/panel.h>

#include <memory>

class BonjourModuleController;
class CalderFeaturesPDE;
class CustomizePaneController;
class CustomizeQuickAccessDialog;
class ServiceBrowser;
class wxButton;

// The pane's view: the quick-access grid, the printer's address and two-way controls, and the
// buttons for the customisation window, the defaults and the full job-properties window. Made
// as a child of the print host's window; installs itself as the pane's views and ends with the
// pane. Main thread only.
class CalderFeaturesPDEView : public wxPanel, public PaneView
{
public:
    // The factory the module installs: a view over the pane in the parent (a wxWindow).
    static void* Make(CalderFeaturesPDE& pane, void* parentWindow);

    CalderFeaturesPDEView(wxWindow* parent, CalderFeaturesPDE& pane,
                          std::unique_ptr<ServiceBrowser> browser);
    ~CalderFeaturesPDEView() override;

    CustomizePaneController& Grid() const { return *m_grid; }
    BonjourModuleController& Bonjour() const { return *m_bonjour; }
    CustomizeQuickAccessDialog& Customization() const { return *m_customization; }
    wxButton* FullPropertiesButton() const { return m_fullProperties; }
    wxButton* CustomizeButton() const { return m_customize; }
    wxButton* DefaultsButton() const { return m_defaults; }

    void drawControlsInTree() override;
    void setprinterIPField(const std::string& address) override;
    void setBIDIStatusON(bool enabled) override;
    void setFullPropertiesButtonStatusON(bool enabled) override;
    void setCustomizeQuickAccessButtonButtonStatusON(bool enabled) override;
    void setDefaultsButtonStatusON(bool enabled) override;
    void greyoutShortcutControls(bool greyOut) override;
    void greyoutConfigureButton(bool enabled) override;
    void greyoutBIDICheckbox(bool enabled) override;
    void setPrinterNameText(const std::string& text) override;
    std::string printerNameText() const override;
    void setIPAddress() override;
    std::string currentIPAddress() const override;
    void cancelModalWindows() override;
    void paneWillEnd() override;

private:
    CalderFeaturesPDE* m_pane; // null once the pane has ended
    CustomizePaneController* m_grid = nullptr;
    BonjourModuleController* m_bonjour = nullptr;
    CustomizeQuickAccessDialog* m_customization = nullptr;
    wxButton* m_fullProperties = nullptr;
    wxButton* m_customize = nullptr;
    wxButton* m_defaults = nullptr;
};
