/*
 * Puts the details container on a panel page with a print button and forwards job index and basic
 * group calls to it. CreateControlUI installs the container, and GetDetailsControls finds it again
 * through m_pControls. While there is none, the setters do nothing and GetJobIndex answers -1.
 */
#include "JPDetailsPanel.h"

#include "JPDetailsControls.h"
#include "JPFrameServices.h"
#include "JPGroupPanelHeader.h"

#include "UILanguageManager.h"

JPDetailsPanel::JPDetailsPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{}

JPDetailsPanel::~JPDetailsPanel() = default;

bool JPDetailsPanel::IsDetailsPanel() const
{
    return true;
}

bool JPDetailsPanel::GetShowOverview() const
{
    return false;
}

wxString JPDetailsPanel::PrintSummaryLabel()
{
    return UILanguageManager::Localize1("Pri&nt Summary") + "...";
}

void JPDetailsPanel::AddButtons(JP_UI_TYPE type)
{
    // The driver's window gets no print button.
    if (type == JPUITypeDriver || m_pHeader == nullptr)
        return;
    m_pHeader->AddButton(wxID_ANY, PrintSummaryLabel());
}

void JPDetailsPanel::CreateControlUI(long session)
{
    SetControlUI(new JPDetailsControls(session, this, GetGroup()));
}

bool JPDetailsPanel::OnButtonCommand(const wxString& label)
{
    if (JPGroupPanelBase::OnButtonCommand(label))
        return true;
    // Any label the base class does not handle counts as the print command; the text itself is not
    // compared.
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->OnBtnPrintProperties();
    return true;
}

JPDetailsControls* JPDetailsPanel::GetDetailsControls() const
{
    // Null for a missing container as well as for one of another class, so callers need a single
    // test.
    return dynamic_cast<JPDetailsControls*>(m_pControls);
}

int JPDetailsPanel::GetJobIndex() const
{
    const JPDetailsControls* controls = GetDetailsControls();
    return controls != nullptr ? controls->GetJobIndex() : -1;
}

void JPDetailsPanel::SetJobIndex(int choice)
{
    if (JPDetailsControls* controls = GetDetailsControls())
        controls->SetJobIndex(choice);
}

void JPDetailsPanel::ResetJobIndex(int choice)
{
    if (JPDetailsControls* controls = GetDetailsControls())
        controls->ResetJobIndex(choice);
}

void JPDetailsPanel::UpdateBasicGroup()
{
    if (JPDetailsControls* controls = GetDetailsControls())
        controls->UpdateBasicGroup();
}
