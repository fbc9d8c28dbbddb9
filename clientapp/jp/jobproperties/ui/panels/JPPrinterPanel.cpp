/*
 * Hosts the printer status controls in a group panel and lets its header button start a fresh read
 * of trays and toners.
 */
#include "JPPrinterPanel.h"

#include "JPGroupPanelHeader.h"
#include "JPPrinterControls.h"

#include "UILanguageManager.h"

JPPrinterPanel::JPPrinterPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{}

JPPrinterPanel::~JPPrinterPanel() = default;

bool JPPrinterPanel::GetShowOverview() const
{
    return false;
}

void JPPrinterPanel::AddButtons(JP_UI_TYPE)
{
    m_pHeader->AddButton(wxID_ANY, UILanguageManager::Localize1("&Update"));
}

void JPPrinterPanel::CreateControlUI(long session)
{
    SetControlUI(new JPPrinterControls(session, this, GetGroup()));
}

bool JPPrinterPanel::OnButtonCommand(const wxString&)
{
    // The cast gives null when no such container is set, and the press then changes nothing.
    if (auto* controls = dynamic_cast<JPPrinterControls*>(m_pControls))
        controls->GetUpdate();
    return true;
}
