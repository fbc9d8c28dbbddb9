#pragma once

#include "JPGroupPanel.h"

// The stamping group's panel: its control container is a JPStampingControls, or, when the
// group's watermark options form the sub-group "FPWatermark", a plain group container that
// shows them as that sub-group. GUI thread only.
class JPStampingPanel : public JPGroupPanel
{
public:
    JPStampingPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPStampingPanel() override;

    void CreateControlUI(long session) override;
};
