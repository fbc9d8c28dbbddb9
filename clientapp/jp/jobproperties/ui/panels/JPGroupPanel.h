#pragma once

#include "JPGroupPanelBase.h"

class JPUIContainer;

// The ordinary feature panel, and the base of the special ones: its control container is a
// JPGroupControls, so it shows box groups and the special sub-groups. GUI thread only.
class JPGroupPanel : public JPGroupPanelBase
{
public:
    JPGroupPanel(long session, wxWindow* parent, const KeyValue& group);

    // The mixed-media control of the container's sub-group; null without one.
    JPUIContainer* GetMixedMediaUI() const;
    void CreateControlUI(long session) override; // a JPGroupControls
};
