#pragma once

#include "JPGroupPanelBase.h"

// The ordinary feature panel, and the base of the special ones: its control container is a
// JPGroupControls, so it shows box groups and the special sub-groups. GUI thread only.
class JPGroupPanel : public JPGroupPanelBase
{
public:
    JPGroupPanel(long session, wxWindow* parent, const KeyValue& group);

    JPUIMixedMedia* GetMixedMediaUI() override; // the container's; null without one
    void CreateControlUI(long session) override; // a JPGroupControls
};
