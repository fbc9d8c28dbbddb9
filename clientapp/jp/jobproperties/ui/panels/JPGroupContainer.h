#pragma once

#include "JPGroupContainerBase.h"

class JPLayoutControls;
class JPUIMixedMedia;
class JPWorkflowControls;

// What decides a group's panel class, read from the model.
enum class GroupPanelKind
{
    Plain,
    Basic,
    Layout,
    Tintwell,
    Stamping,
    Details,
    Workflow,
    Printer,
    About,
};

// The panel kind of a group's icon id (-1: no icon): the layout panel needs a booklet maker of
// version 30 or later, the stamping panel watermark information; other ids get a plain panel.
GroupPanelKind ChooseGroupPanel(int32_t iconId, int32_t bookletMakerVersion, bool hasWatermarks);

// The feature panels of the job-properties window: the base container with the choice of the
// concrete panel classes and the lookups of the special panels. The window owns it.
// GUI thread only.
class JPGroupContainer : public JPGroupContainerBase
{
public:
    using JPGroupContainerBase::JPGroupContainerBase;

    // The panel class of the group's kind; a kind whose class is not built yet gets a
    // JPGroupPanel.
    JPGroupPanelBase* CreateGroupPanel(wxWindow* parent, const KeyValue& group) override;

    // The first panel that is the details panel; null when none.
    JPGroupPanelBase* GetDetailsPanel() const;
    // The first non-null answer of the panels, in order.
    JPUIMixedMedia* GetMixedMediaUI() const;
    JPWorkflowControls* GetWorkflowUI() const;
    JPLayoutControls* GetLayoutUI() const;
    // The details panel's summary of the basic group follows the basic panel's controls.
    void UpdateSummaryBasicView();
    // Every control container learns that the window's jobs were loaded.
    void JobsLoaded();
};
