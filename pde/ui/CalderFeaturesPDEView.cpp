/*
 * Puts the grid, the address module, the customisation dialog and a row of buttons into one panel
 * and joins them to the pane in both directions. Button clicks go to the pane or open the dialog,
 * while the calls the pane makes through PaneView are passed on to the child that shows the state.
 * The view registers itself only once its children exist, and then draws the grid. When the pane
 * ends, the link to it is cut before the view destroys itself.
 */
#include "CalderFeaturesPDEView.h"

#include "BonjourModuleController.h"
#include "CustomizePaneController.h"
#include "CustomizeQuickAccessDialog.h"
#include "DnsSdServiceBrowser.h"
#include "PaneText.h"
#include "pane/CalderFeaturesPDE.h"
#include "panel/UI_Panel.h"
#include "quickaccess/QuickAccessLayout.h"

#include <wx/button.h>
#include <wx/sizer.h>

void* CalderFeaturesPDEView::Make(CalderFeaturesPDE& pane, void* parentWindow)
{
    return new CalderFeaturesPDEView(static_cast<wxWindow*>(parentWindow), pane,
                                     std::make_unique<DnsSdServiceBrowser>());
}

CalderFeaturesPDEView::CalderFeaturesPDEView(wxWindow* parent, CalderFeaturesPDE& pane,
                                             std::unique_ptr<ServiceBrowser> browser)
    : wxPanel(parent), m_pane(&pane)
{
    m_grid = new CustomizePaneController(this, pane);
    // The minimum height holds four rows. A longer list scrolls, and the stretch factor of 1 in
    // the column below gives the grid the spare height.
    m_grid->SetMinSize(FromDIP(wxSize(QuickAccessLayout::WidthPt + 24, 4 * QuickAccessLayout::RowHeightPt)));
    m_bonjour = new BonjourModuleController(this, pane, std::move(browser));
    m_customization = new CustomizeQuickAccessDialog(this, pane);
    m_customize = new wxButton(this, wxID_ANY, PaneText(nullptr, "Customize..."));
    m_defaults = new wxButton(this, wxID_ANY, PaneText(nullptr, "Defaults"));
    m_fullProperties = new wxButton(this, wxID_ANY, PaneText(nullptr, "Full Properties..."));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_customize, wxSizerFlags().Border(wxRIGHT));
    buttons->Add(m_defaults);
    buttons->AddStretchSpacer();
    buttons->Add(m_fullProperties);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_bonjour, wxSizerFlags().Expand().Border(wxBOTTOM));
    column->Add(m_grid, wxSizerFlags(1).Expand().Border(wxBOTTOM));
    column->Add(buttons, wxSizerFlags().Expand());
    SetSizerAndFit(column);

    m_customize->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { m_customization->onCustomizeButtonClick(); });
    m_defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // m_pane becomes null when the pane ends, so the handler tests it at each click instead of
        // capturing the constructor's pane reference.
        if (m_pane != nullptr)
            m_pane->DefaultsButton();
    });
    m_fullProperties->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_pane != nullptr)
            m_pane->launchFullProperties();
    });
    // From here on the pane can call back through the view, and those calls use the grid, the
    // address module and the buttons without a null test, so they must exist by now.
    pane.SetView(this);
    setPrinterNameText(pane.printerNameText());
    pane.GetUI_PanelPtr().Show();
    m_grid->drawControlsInTree();
}

CalderFeaturesPDEView::~CalderFeaturesPDEView()
{
    // Unregisters only itself: if the pane already holds another view, that one stays. After
    // paneWillEnd m_pane is null and the pane is not touched.
    if (m_pane != nullptr && m_pane->View() == this)
        m_pane->SetView(nullptr);
}

void CalderFeaturesPDEView::drawControlsInTree()
{
    m_grid->drawControlsInTree();
}

void CalderFeaturesPDEView::setprinterIPField(const std::string& address)
{
    m_bonjour->setprinterIPField(address);
}

void CalderFeaturesPDEView::setBIDIStatusON(bool enabled)
{
    m_bonjour->setBIDIStatusON(enabled);
}

void CalderFeaturesPDEView::setFullPropertiesButtonStatusON(bool enabled)
{
    m_fullProperties->Enable(enabled);
}

void CalderFeaturesPDEView::setCustomizeQuickAccessButtonButtonStatusON(bool enabled)
{
    m_customize->Enable(enabled);
}

void CalderFeaturesPDEView::setDefaultsButtonStatusON(bool enabled)
{
    m_defaults->Enable(enabled);
}

void CalderFeaturesPDEView::greyoutShortcutControls(bool greyOut)
{
    m_grid->greyoutShortcutControls(greyOut);
}

// The flag means enabled here, the reverse of greyoutShortcutControls, where true disables.
void CalderFeaturesPDEView::greyoutConfigureButton(bool enabled)
{
    m_bonjour->greyoutConfigureButton(enabled);
}

void CalderFeaturesPDEView::greyoutBIDICheckbox(bool enabled)
{
    m_bonjour->greyoutBIDICheckbox(enabled);
}

void CalderFeaturesPDEView::setPrinterNameText(const std::string& text)
{
    m_bonjour->setPrinterNameText(text);
}

std::string CalderFeaturesPDEView::printerNameText() const
{
    return m_bonjour->printerNameText();
}

void CalderFeaturesPDEView::setIPAddress()
{
    m_bonjour->setIPAddress();
}

std::string CalderFeaturesPDEView::currentIPAddress() const
{
    return m_bonjour->getprinterIPField();
}

void CalderFeaturesPDEView::cancelModalWindows()
{
    if (m_customization->validWindowSessionRunning())
        m_customization->doButtonCancelClicked();
    if (m_bonjour->bonjourWindowSessionRunning())
        m_bonjour->clickedCancel();
}

void CalderFeaturesPDEView::paneWillEnd()
{
    // Has to come first, because Destroy leads to the destructor, which would otherwise call the
    // ending pane. No member may be used after Destroy, as the view may be gone by then.
    m_pane = nullptr;
    Destroy();
}
