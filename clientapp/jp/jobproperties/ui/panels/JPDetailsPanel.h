#pragma once

#include "JPGroupPanel.h"

class JPDetailsControls;

// The details page of the job-properties window: a summary of every other option group with one
// column per job, whose cells can be edited in place (JPDetailsControls). Its header offers the
// printout of the job properties. It also keeps the job the details list works on, which the
// window sets from its job chooser. GUI thread only.
class JPDetailsPanel : public JPGroupPanel
{
public:
    JPDetailsPanel(long session, wxWindow* parent, const KeyValue& group);
    ~JPDetailsPanel() override;

    bool IsDetailsPanel() const override;        // true
    bool GetShowOverview() const override;       // false
    void AddButtons(JP_UI_TYPE type) override;   // "Pri&nt Summary...", none in UI type 1
    void CreateControlUI(long session) override; // a JPDetailsControls
    // Reset and defaults as every panel; any other button prints the job properties.
    bool OnButtonCommand(const wxString& label) override;

    // The container's job index; -1 before the container exists.
    int GetJobIndex() const;
    void SetJobIndex(int choice);
    void ResetJobIndex(int choice);
    void UpdateBasicGroup();

    // The label of the printout button, translated.
    static wxString PrintSummaryLabel();
    // Null until CreateControlUI.
    JPDetailsControls* GetDetailsControls() const;
};
