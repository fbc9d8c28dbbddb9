#pragma once

#include "JPGroupPanel.h"

// The colour group's panel: an ordinary feature panel whose control container is a
// JPTintwellControls. GUI thread only.
class JPTintwellPanel : public JPGroupPanel
{
public:
    JPTintwellPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPTintwellPanel() override;

    void CreateControlUI(long session) override; // a JPTintwellControls
};
