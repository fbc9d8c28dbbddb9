/*
 * Runs the pane's two-way communication controls and the address window behind them. The service
 * browser's results reach the window's table through the change callback, and an address accepted
 * in OKClicked goes to the print data and the pane's labels. The address label doubles as the
 * current address: the check box handler, Cancel and the window's preparation read it back. One
 * window is created with the panel and reused for each session.
 */
#include "BonjourModuleController.h"

#include "BonjourAddressWindow.h"
#include "IPrintHost.h"
#include "PaneText.h"
#include "pane/CalderFeaturesPDE.h"
#include "panel/PDEData.h"
#include "printers/PrinterAddressCheck.h"
#include "support/DisplayText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr char StringsTable[] = "BidiStrings";

} // namespace

// The browser must not be null, since m_services is built on a reference to it; m_browser
// therefore has to be declared ahead of m_services in the class.
BonjourModuleController::BonjourModuleController(wxWindow* parent, CalderFeaturesPDE& pane,
                                                 std::unique_ptr<ServiceBrowser> browser)
    : wxPanel(parent), m_pane(pane), m_browser(std::move(browser)), m_services(*m_browser)
{
    m_bidiBox = new wxCheckBox(this, wxID_ANY, PaneText(nullptr, "Two-way communication"));
    m_configure = new wxButton(this, wxID_ANY, PaneText(nullptr, "Configure..."));
    m_nameCaption = new wxStaticText(this, wxID_ANY, PaneText(nullptr, "Printer Name:"));
    m_addressCaption = new wxStaticText(this, wxID_ANY, PaneText(nullptr, "IP Address:"));
    m_printerName = new wxStaticText(this, wxID_ANY, wxString());
    m_printerIP = new wxStaticText(this, wxID_ANY, wxString());

    // Room for a name of NameCharacters characters.
    for (wxStaticText* value : {m_printerName, m_printerIP})
        value->SetMinSize(wxSize(value->GetTextExtent(wxString('M', NameCharacters / 2)).x, -1));
    auto* texts = new wxFlexGridSizer(2, wxSize(FromDIP(8), FromDIP(4)));
    texts->AddGrowableCol(1);
    texts->Add(m_nameCaption, wxSizerFlags().CenterVertical());
    texts->Add(m_printerName, wxSizerFlags().CenterVertical().Expand());
    texts->Add(m_addressCaption, wxSizerFlags().CenterVertical());
    texts->Add(m_printerIP, wxSizerFlags().CenterVertical().Expand());
    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(m_bidiBox, wxSizerFlags().CenterVertical().Border(wxRIGHT));
    controls->Add(m_configure, wxSizerFlags().CenterVertical());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(controls, wxSizerFlags().Border(wxBOTTOM));
    column->Add(texts, wxSizerFlags().Expand().Border(wxLEFT));
    SetSizerAndFit(column);

    // The order matters: the callback uses m_window, so the window comes first, and the search
    // starts only after the callback is in place, so that early results reach the table.
    m_window = new BonjourAddressWindow(this, *this);
    m_services.SetOnChanged([this] { m_window->ReloadList(); });
    m_services.Restart();
    m_bidiBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { BIDICheckBoxClicked(); });
    m_configure->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { configureButtonClicked(); });
    // Starts switched off on screen only; the print data is not touched.
    setBIDIStatusON(false);
}

BonjourModuleController::~BonjourModuleController()
{
    // The child window and the service list go at different points of the destruction, so the
    // callback is removed before either does.
    m_services.SetOnChanged(nullptr);
}

void BonjourModuleController::setprinterIPField(const std::string& address)
{
    m_printerIP->SetLabel(wxString::FromUTF8(address.c_str()));
    FitTexts();
}

std::string BonjourModuleController::getprinterIPField() const
{
    return m_printerIP->GetLabel().utf8_string();
}

std::string BonjourModuleController::printerNameText() const
{
    return m_printerName->GetLabel().utf8_string();
}

void BonjourModuleController::setPrinterNameText(const std::string& name)
{
    m_printerName->SetLabel(wxString::FromUTF8(name.c_str()));
    FitTexts();
}

void BonjourModuleController::FitTexts()
{
    // A new label can change the size the panel needs. The cached size is dropped first, then the
    // parent assigns space, and only then are the panel's own controls placed.
    InvalidateBestSize();
    if (wxWindow* parent = GetParent())
        parent->Layout();
    Layout();
}

void BonjourModuleController::SetTextsActive(bool active)
{
    const wxColour colour = wxSystemSettings::GetColour(active ? wxSYS_COLOUR_WINDOWTEXT
                                                               : wxSYS_COLOUR_GRAYTEXT);
    // The texts stay enabled and only change colour; Refresh is needed for the new colour to be
    // drawn.
    for (wxStaticText* text : {m_nameCaption, m_addressCaption, m_printerName, m_printerIP}) {
        text->SetForegroundColour(colour);
        text->Refresh();
    }
}

void BonjourModuleController::setBIDIStatusON(bool on)
{
    // SetValue sends no check box event, so BIDICheckBoxClicked does not run and nothing is
    // stored.
    m_bidiBox->SetValue(on);
    m_configure->Enable(on);
    SetTextsActive(on);
}

bool BonjourModuleController::isBIDIEnabled() const
{
    return m_bidiBox->GetValue();
}

void BonjourModuleController::greyoutConfigureButton(bool enabled)
{
    // True makes the button usable and false greys it out.
    m_configure->Enable(enabled);
}

void BonjourModuleController::greyoutBIDICheckbox(bool enabled)
{
    m_bidiBox->Enable(enabled);
}

void BonjourModuleController::setIPAddress()
{
    // Takes the address from the print data, whereas PrepareAddressWindow takes it from the pane's
    // label. ChangeValue sends no text event.
    m_window->AddressField()->ChangeValue(
        wxString::FromUTF8(m_pane.GetPDEDataPtr().GetConcordPrinterAddress().c_str()));
}

bool BonjourModuleController::bonjourWindowSessionRunning() const
{
    return m_window->IsShown();
}

void BonjourModuleController::configureButtonClicked()
{
    PrepareAddressWindow();
    // Blocks until Finish ends the modal loop. The return code is not needed: callers see the
    // outcome in the address label, which OKClicked sets before it ends the window.
    m_window->ShowModal();
}

void BonjourModuleController::PrepareAddressWindow()
{
    // Each session searches the network afresh and starts without a selection or sort arrow. The
    // field is set from the pane again, so an edit from an earlier session does not come back.
    m_services.Restart();
    m_window->PrinterList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    m_window->PrinterList()->RemoveSortIndicator();
    m_window->ReloadList();
    m_window->AddressField()->ChangeValue(m_printerIP->GetLabel());
    m_window->CentreOnParent();
}

void BonjourModuleController::ShowAlert(const char* messageKey, const char* fallback)
{
    PrintHostAlert alert;
    const wxString message = PaneText(nullptr, messageKey, StringsTable);
    // A text equal to its key counts as untranslated and is replaced by the English fallback; the
    // information line below follows the same rule.
    alert.message = message == messageKey ? fallback : message.utf8_string();
    const wxString information = PaneText(nullptr, "PRESS_OKAY", StringsTable);
    alert.information = information == "PRESS_OKAY"
                            ? "Press OK to enter a new IP Address or DNS Name."
                            : information.utf8_string();
    alert.buttons = {"OK"};
    m_pane.Host().RunAlert(alert);
}

bool BonjourModuleController::OKClicked()
{
    const std::string address = m_window->AddressField()->GetValue().utf8_string();
    // Both refusals show an alert and return with the window still open and nothing stored, so the
    // user can correct the entry.
    switch (CheckPrinterAddress(address)) {
    case PrinterAddressCheck::Invalid:
        ShowAlert("INVALID_IP_ADDRESS", "You have entered an invalid IP Address or DNS Name");
        return false;
    case PrinterAddressCheck::NotConfigured:
        ShowAlert("IP_NOT_CONFIG", "The IP Address or DNS Name must be assigned.");
        return false;
    case PrinterAddressCheck::Valid:
        break;
    }
    m_selectedIPAddress = address;
    // Accepting an address also turns two-way communication on in the print data.
    m_pane.GetPDEDataPtr().SetConcordPrinterAddress(address, /*bidiEnabled=*/true);
    setprinterIPField(address);
    // An address typed by hand may belong to no printer in the list; the name is then empty and
    // the pane keeps the one it shows.
    const std::string name = m_services.NameForAddress(address);
    if (!name.empty())
        setPrinterNameText(CutAtLastBlank(name, NameCharacters));
    m_window->Finish(wxID_OK);
    return true;
}

void BonjourModuleController::clickedCancel()
{
    // Discards the edit by going back to the pane's address. Without any address two-way
    // communication cannot stay on, so the box is cleared as well; with one, the box keeps its
    // state.
    m_window->AddressField()->ChangeValue(m_printerIP->GetLabel());
    if (m_printerIP->GetLabel().empty())
        setBIDIStatusON(false);
    m_window->Finish(wxID_CANCEL);
}

void BonjourModuleController::BIDICheckBoxClicked()
{
    PDEData& data = m_pane.GetPDEDataPtr();
    if (!m_bidiBox->GetValue()) {
        m_configure->Disable();
        // The address is stored along with the off state and stays in the label, so ticking the
        // box again does not open the window.
        data.SetConcordPrinterAddress(getprinterIPField(), /*bidiEnabled=*/false);
        SetTextsActive(false);
        return;
    }
    // Turning the box on needs an address, so the window opens at once when there is none and this
    // call waits for it to end.
    if (getprinterIPField().empty())
        configureButtonClicked();
    m_configure->Enable();
    // Tested again because the window may have been cancelled. The label is then still empty,
    // clickedCancel has cleared the box, and the off state is stored with an empty address.
    if (getprinterIPField().empty()) {
        m_configure->Disable();
        data.SetConcordPrinterAddress(std::string(), /*bidiEnabled=*/false);
        SetTextsActive(false);
        return;
    }
    // After OK in the window this stores the same address a second time; when the pane already had
    // an address, it is the only store that turns two-way communication on.
    data.SetConcordPrinterAddress(getprinterIPField(), /*bidiEnabled=*/true);
    SetTextsActive(true);
}
