#pragma once

#include "JPGroupPanel.h"

class JPBasicControls;

// The basic panel, the first page of every window but the driver's: a user-chosen list of
// options (JPBasicControls) under a header with the customise button, which opens the
// Customize Basic dialog and rebuilds the controls when it stored a changed list, and "R&eset".
// The container is replaced, never edited, on a rebuild. GUI thread only.
class JPBasicPanel : public JPGroupPanel
{
public:
    JPBasicPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPBasicPanel() override;

    // The customise button, then "R&eset" (window id -1), whatever the kind of window.
    void AddButtons(JP_UI_TYPE type) override;
    // A new JPBasicControls; on a rebuild the old one is destroyed and the new one shows the
    // model's values, enabled states and icons.
    void CreateControlUI(long session) override;
    // "R&eset" resets through the base; any other label opens the Customize Basic dialog.
    bool OnButtonCommand(const wxString& label) override;

    // The translated customise label, "C&ustomize...".
    static wxString CustomizeLabel();

private:
    // The job overview lets go of the container about to be destroyed.
    void ReleaseFromJobOverview(JPGroupControlBase* controls) const;
};
