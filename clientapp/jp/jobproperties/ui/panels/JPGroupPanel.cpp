#include "JPGroupPanel.h"

#include "JPGroupControls.h"

JPGroupPanel::JPGroupPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanelBase(session, parent, group)
{
}

JPUIMixedMedia* JPGroupPanel::GetMixedMediaUI()
{
    return m_pControls != nullptr ? m_pControls->GetMixedMediaUI() : nullptr;
}

void JPGroupPanel::CreateControlUI(long session)
{
    SetControlUI(new JPGroupControls(session, this, GetGroup(), 0));
}
