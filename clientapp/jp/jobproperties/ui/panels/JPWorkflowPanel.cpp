/*
 * Supplies the workflow group's own control container to the base panel and hands it back through
 * a checked cast, null for another container type.
 */
#include "JPWorkflowPanel.h"

#include "JPWorkflowControls.h"

JPWorkflowPanel::JPWorkflowPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{}

JPWorkflowPanel::~JPWorkflowPanel() = default;

JPWorkflowControls* JPWorkflowPanel::GetWorkflowUI()
{
    return dynamic_cast<JPWorkflowControls*>(m_pControls);
}

void JPWorkflowPanel::CreateControlUI(long session)
{
    SetControlUI(new JPWorkflowControls(session, this, GetGroup()));
}
