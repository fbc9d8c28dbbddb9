#pragma once

#include "JPGroupPanel.h"

class JPLayoutControls;

// The layout group's panel for a booklet maker of version 30 or later: its control container is
// a JPLayoutControls, and its "R&eset" and "&Defaults" also forget the booklet memories.
// GUI thread only.
class JPLayoutPanel : public JPGroupPanel
{
public:
    JPLayoutPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPLayoutPanel() override;

    JPLayoutControls* GetLayoutUI();
    void CreateControlUI(long session) override;
    bool OnButtonCommand(const wxString& label) override;
};
