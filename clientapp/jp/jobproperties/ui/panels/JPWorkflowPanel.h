#pragma once

#include "JPGroupPanel.h"

// The feature panel of the workflow group (icon id 2510): an ordinary panel whose control
// container is a JPWorkflowControls, which the window finds through GetWorkflowUI. GUI thread
// only.
class JPWorkflowPanel : public JPGroupPanel
{
public:
    JPWorkflowPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPWorkflowPanel() override;

    JPWorkflowControls* GetWorkflowUI() override;
    void CreateControlUI(long session) override; // a JPWorkflowControls
};
