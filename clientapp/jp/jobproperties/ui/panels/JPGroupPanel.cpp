/*
 * Gives the panel a JPGroupControls as its control container and casts the stored container back
 * to that type to reach its mixed-media control, with null for none or another type.
 */
#include "JPGroupPanel.h"

#include "JPGroupControls.h"

JPGroupPanel::JPGroupPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanelBase(session, parent, group)
{
}

JPUIContainer* JPGroupPanel::GetMixedMediaUI() const
{
    const auto* controls = dynamic_cast<const JPGroupControls*>(m_pControls);
    return controls != nullptr ? controls->GetMixedMediaUI() : nullptr;
}

void JPGroupPanel::CreateControlUI(long session)
{
    SetControlUI(new JPGroupControls(session, this, GetGroup(), 0));
}
