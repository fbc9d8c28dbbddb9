/*
 * Decides which panel class an option group gets and answers window-wide questions by asking the
 * panels. CreateGroupPanel reads a group's icon id and two facts about the model, ChooseGroupPanel
 * turns them into a kind, and a switch turns the kind into a new panel. The lookups and JobsLoaded
 * walk m_panels in its order and rely on its entries being non-null.
 */
#include "JPGroupContainer.h"

#include "JPBasicPanel.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanel.h"
#include "JPLayoutPanel.h"
#include "JPStampingPanel.h"
#include "JPTintwellPanel.h"
#include "JPWorkflowPanel.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

namespace {

constexpr int32_t LastBookletMakerWithoutLayoutPanel = 29;

struct IconPanel
{
    int32_t iconId;
    GroupPanelKind kind;
};

const IconPanel IconPanels[] = {
    {2500, GroupPanelKind::Basic},    {2503, GroupPanelKind::Layout},
    {2504, GroupPanelKind::Tintwell}, {2508, GroupPanelKind::Stamping},
    {2509, GroupPanelKind::Details},  {2510, GroupPanelKind::Workflow},
    {2514, GroupPanelKind::Printer},  {2515, GroupPanelKind::About},
};

} // namespace

// The first row with the icon id decides, and a condition that fails falls back to the plain panel
// instead of looking on. Icon 2503 with booklet maker 29 gives Plain, with 30 Layout; 2508 gives
// Stamping only with watermarks.
GroupPanelKind ChooseGroupPanel(int32_t iconId, int32_t bookletMakerVersion, bool hasWatermarks)
{
    for (const IconPanel& row : IconPanels) {
        if (row.iconId != iconId)
            continue;
        if (row.kind == GroupPanelKind::Layout &&
            bookletMakerVersion <= LastBookletMakerWithoutLayoutPanel)
            return GroupPanelKind::Plain;
        if (row.kind == GroupPanelKind::Stamping && !hasWatermarks)
            return GroupPanelKind::Plain;
        return row.kind;
    }
    return GroupPanelKind::Plain;
}

JPGroupPanelBase* JPGroupContainer::CreateGroupPanel(wxWindow* parent, const KeyValue& group)
{
    const QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // Starts as -1, which no table row has, so a group whose lookup leaves it alone gets the plain
    // panel.
    int32_t iconId = -1;
    (void)model.GetGroupIconId(group.key, iconId);
    // Each special panel adds its case here with its class.
    switch (ChooseGroupPanel(iconId, model.GetBookletVersion(), model.HasWatermarkInfo())) {
    case GroupPanelKind::Basic:
        return new JPBasicPanel(m_nSession, parent, group);
    case GroupPanelKind::Layout:
        return new JPLayoutPanel(m_nSession, parent, group);
    case GroupPanelKind::Tintwell:
        return new JPTintwellPanel(m_nSession, parent, group);
    case GroupPanelKind::Workflow:
        return new JPWorkflowPanel(m_nSession, parent, group);
    case GroupPanelKind::Stamping:
        return new JPStampingPanel(m_nSession, parent, group);
    default:
        return new JPGroupPanel(m_nSession, parent, group);
    }
}

JPGroupPanelBase* JPGroupContainer::GetDetailsPanel() const
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (panel->IsDetailsPanel())
            return panel;
    }
    return nullptr;
}

// Stops at the first panel with an answer, so a second such control in a later panel stays unseen;
// GetWorkflowUI and GetLayoutUI work the same way.
JPUIMixedMedia* JPGroupContainer::GetMixedMediaUI() const
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIMixedMedia* control = panel->GetMixedMediaUI())
            return control;
    }
    return nullptr;
}

JPWorkflowControls* JPGroupContainer::GetWorkflowUI() const
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPWorkflowControls* controls = panel->GetWorkflowUI())
            return controls;
    }
    return nullptr;
}

JPLayoutControls* JPGroupContainer::GetLayoutUI() const
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPLayoutControls* controls = panel->GetLayoutUI())
            return controls;
    }
    return nullptr;
}

void JPGroupContainer::UpdateSummaryBasicView()
{
    // Only a details panel summarises the basic group; this window has none to refresh.
}

// A panel that answers no control container is passed over. Only the container itself is told;
// passing the news on to sub-groups is up to its own JobsLoaded.
void JPGroupContainer::JobsLoaded()
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPGroupControlBase* controls = panel->GetControlContainer())
            controls->JobsLoaded();
    }
}
