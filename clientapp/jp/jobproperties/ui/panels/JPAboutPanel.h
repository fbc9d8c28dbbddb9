#pragma once

#include "JPGroupPanel.h"

// The about panel: logo, version and description file and, for a named server, the server's
// facts and a link to its web page (JPAboutControls). No header buttons. GUI thread only.
class JPAboutPanel : public JPGroupPanel
{
public:
    JPAboutPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPAboutPanel() override;

    bool GetShowOverview() const override;       // false
    void AddButtons(JP_UI_TYPE type) override;   // none
    void CreateControlUI(long session) override; // a JPAboutControls
};
