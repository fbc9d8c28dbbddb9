#pragma once

#include "printers/BonjourServiceList.h"

#include <wx/panel.h>

#include <memory>
#include <string>

class BonjourAddressWindow;
class CalderFeaturesPDE;
class wxButton;
class wxCheckBox;
class wxStaticText;

// The printer address and two-way module of a pane: in the pane its two-way check box, its
// configure button and the printer's name and address, and the modal address window, which
// lists the printers found by DNS service discovery ("_printer._tcp.") beside a free address
// field. The chosen address and the two-way flag are stored per printer through the panel
// model. Owns the service browser and the list; main thread only.
class BonjourModuleController : public wxPanel
{
public:
    static constexpr std::size_t NameCharacters = 38;

    BonjourModuleController(wxWindow* parent, CalderFeaturesPDE& pane,
                            std::unique_ptr<ServiceBrowser> browser);
    ~BonjourModuleController() override;

    // The pane's display of the address and its name.
    void setprinterIPField(const std::string& address);
    std::string getprinterIPField() const;
    std::string printerNameText() const;
    void setPrinterNameText(const std::string& name);
    // Shows the two-way state without storing it.
    void setBIDIStatusON(bool on);
    bool isBIDIEnabled() const;
    // true enables.
    void greyoutConfigureButton(bool enabled);
    void greyoutBIDICheckbox(bool enabled);
    // The address field of the address window takes the printer's address as the model knows it.
    void setIPAddress();
    bool bonjourWindowSessionRunning() const;

    // The actions: the configure button (runs the address window modally), the check box, and
    // the address window's buttons. OKClicked answers whether the window may close.
    void configureButtonClicked();
    // What opening the address window does before its modal loop: the search starts again and
    // the field takes the pane's address.
    void PrepareAddressWindow();
    void BIDICheckBoxClicked();
    bool OKClicked();
    void clickedCancel();

    BonjourServiceList& ServiceList() { return m_services; }
    BonjourAddressWindow* AddressWindow() const { return m_window; }
    wxCheckBox* BIDICheckBox() const { return m_bidiBox; }
    wxButton* ConfigureButton() const { return m_configure; }

private:
    void ShowAlert(const char* messageKey, const char* fallback);
    void SetTextsActive(bool active);
    // The pane's texts changed: its layout takes their new widths.
    void FitTexts();

    CalderFeaturesPDE& m_pane; // outlives the pane's views
    std::unique_ptr<ServiceBrowser> m_browser;
    BonjourServiceList m_services;
    std::string m_selectedIPAddress;
    BonjourAddressWindow* m_window = nullptr; // owned by this panel (a child dialog)
    wxCheckBox* m_bidiBox = nullptr;
    wxButton* m_configure = nullptr;
    wxStaticText* m_nameCaption = nullptr;
    wxStaticText* m_addressCaption = nullptr;
    wxStaticText* m_printerName = nullptr;
    wxStaticText* m_printerIP = nullptr;
};
