#pragma once

#include "JPGroupPanel.h"

// The printer status panel: the server's paper trays and toners (JPPrinterControls), read when
// the panel is built and again on its header button "&Update". GUI thread only.
class JPPrinterPanel : public JPGroupPanel
{
public:
    JPPrinterPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPPrinterPanel() override;

    bool GetShowOverview() const override;       // false
    void AddButtons(JP_UI_TYPE type) override;   // "&Update" only
    void CreateControlUI(long session) override; // a JPPrinterControls
    // Any header button reads the trays and toners again.
    bool OnButtonCommand(const wxString& label) override;
};
