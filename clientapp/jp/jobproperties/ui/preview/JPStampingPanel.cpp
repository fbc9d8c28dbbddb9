/*
 * Chooses the stamping panel's control container by asking the model whether the group's watermark
 * options form a sub-group.
 */
#include "JPStampingPanel.h"

#include "JPGroupControls.h"
#include "JPStampingControls.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

JPStampingPanel::JPStampingPanel(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupPanel(session, parent, group)
{}

JPStampingPanel::~JPStampingPanel() = default;

void JPStampingPanel::CreateControlUI(long session)
{
    std::vector<CStdStr<wchar_t>> subGroupKeys;
    (void)GetControlData(static_cast<int32_t>(session))
        ->GetControlInfo()
        ->GetSubGroupControls(m_groupKey, L"FPWatermark", subGroupKeys);
    // The plain container relies on the builder set by RegisterWatermarkSubGroup, which must have
    // run before.
    if (!subGroupKeys.empty()) {
        SetControlUI(new JPGroupControls(session, this, GetGroup(), 0));
        return;
    }
    SetControlUI(new JPStampingControls(session, this, GetGroup()));
}
