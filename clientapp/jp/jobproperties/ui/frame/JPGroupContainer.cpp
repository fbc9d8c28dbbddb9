/*
 * Chooses the concrete panel class for each group of the window and finds the special panels again
 * among those built. The choice starts from the group's icon id and is narrowed by what the model
 * supports. The lookups walk the base container's panel list in order and take the first match, so
 * they find nothing until BuildGroupPanels has filled it. For the printout, option values become
 * text through the key's own control where there is one, with the model's option name as fallback.
 * Controls are adjusted for such a conversion and set back straight after it.
 */
#include "JPGroupContainer.h"

#include "JPAboutPanel.h"
#include "JPBasicPanel.h"
#include "JPDetailsPanel.h"
#include "JPGroupControlBase.h"
#include "JPGroupPanel.h"
#include "JPLayoutPanel.h"
#include "JPPrinterPanel.h"
#include "JPStampingPanel.h"
#include "JPTintwellPanel.h"
#include "JPUIMixedMedia.h"
#include "JPUIScale.h"
#include "JPUIUnitSize.h"
#include "JPWorkflowPanel.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

namespace {

// The comparison with this value is inclusive: 29 still gives a plain panel, 30 the layout panel.
constexpr int32_t LastBookletMakerWithoutLayoutPanel = 29;
const wchar_t* const ImageUnitKey = L"*QnImageUnit";

struct IconPanel
{
    int32_t iconId;
    GroupPanelKind kind;
};

// Each id stands here once, so the order of the rows does not matter. An id without a row ends in
// a plain panel.
const IconPanel IconPanels[] = {
    {2500, GroupPanelKind::Basic},    {2503, GroupPanelKind::Layout},
    {2504, GroupPanelKind::Tintwell}, {2508, GroupPanelKind::Stamping},
    {2509, GroupPanelKind::Details},  {2510, GroupPanelKind::Workflow},
    {2514, GroupPanelKind::Printer},  {2515, GroupPanelKind::About},
};

// The display unit of a length named by the image-unit option's value; empty stays empty.
CStdStr<wchar_t> NormalisedUnit(const CStdStr<wchar_t>& unit)
{
    if (unit.empty())
        return unit;
    // The unit may stand anywhere in the option's value, and upper and lower case count. A value
    // containing neither "Inch" nor "Point" is taken as millimetres.
    if (unit.find(L"Inch") != CStdStr<wchar_t>::npos)
        return L"Inch";
    if (unit.find(L"Point") != CStdStr<wchar_t>::npos)
        return L"Point";
    return L"MM";
}

} // namespace

// Looks the icon id up in the table and then tests what the panel needs. For example, 2503 gives
// Layout with version 30 but Plain with version 29, and 2508 gives Stamping just when there is
// watermark information.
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
    // The session has to exist here, as its data is used without a test. BuildGroupPanels, which
    // calls this for each group, has already returned if it does not.
    const QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // Stays -1 if the model sets no id. No table row has that id, so the group then gets a plain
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
    case GroupPanelKind::Printer:
        return new JPPrinterPanel(m_nSession, parent, group);
    case GroupPanelKind::About:
        return new JPAboutPanel(m_nSession, parent, group);
    case GroupPanelKind::Details:
        return new JPDetailsPanel(m_nSession, parent, group);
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

JPUIMixedMedia* JPGroupContainer::GetMixedMediaUI() const
{
    for (JPGroupPanelBase* panel : m_panels) {
        // Just panels derived from JPGroupPanel are asked for a mixed-media control. The second
        // cast narrows what the panel returns, and the search goes on if it is something else.
        const auto* group = dynamic_cast<const JPGroupPanel*>(panel);
        if (group == nullptr)
            continue;
        if (auto* control = dynamic_cast<JPUIMixedMedia*>(group->GetMixedMediaUI()))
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
        auto* layout = dynamic_cast<JPLayoutPanel*>(panel);
        // Stays null for a panel that is no layout panel, so one test covers both a wrong class
        // and a layout panel without controls.
        if (JPLayoutControls* controls = layout != nullptr ? layout->GetLayoutUI() : nullptr)
            return controls;
    }
    return nullptr;
}

void JPGroupContainer::UpdateSummaryBasicView()
{
    if (auto* details = dynamic_cast<JPDetailsPanel*>(GetDetailsPanel()))
        details->UpdateBasicGroup();
}

void JPGroupContainer::JobsLoaded()
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPGroupControlBase* controls = panel->GetControlContainer())
            controls->JobsLoaded();
    }
}

// Borrows the window's own control for the conversion by changing its display unit for the length
// of one call. A control that is not a JPUIUnitSize converts without any unit change.
bool JPGroupContainer::LengthToDisplayString(JPUIBase& control, const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value,
                                             CStdStr<wchar_t>& text, int32_t job) const
{
    auto* length = dynamic_cast<JPUIUnitSize*>(&control);
    if (length == nullptr)
        return control.OptionKeyToDisplayString(value, text);
    CStdStr<wchar_t> unit;
    // Just image-shift sizes take their unit from the image-unit option. For other lengths the
    // unit stays empty, and the control converts with an empty display unit.
    if (QnControlInfo::IsImageShiftSizeKey(key)) {
        const QnControlInfo& model =
            *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
        // Job -1 stands for the current settings; any other number reads that job's own setting.
        // If the job has none, the unit stays empty.
        if (job == -1) {
            (void)model.GetControlCurrentSetting(ImageUnitKey, unit);
        } else {
            KeyValue setting(ImageUnitKey, L"");
            if (model.GetJobControlSetting(job, setting) >= 0)
                unit = setting.value;
        }
    }
    // The control is the one the window uses, so its unit has to be put back before returning,
    // whether or not the conversion worked.
    const CStdStr<wchar_t> shownUnit = length->m_displayUnit;
    length->m_displayUnit = NormalisedUnit(unit);
    const bool converted = length->OptionKeyToDisplayString(value, text);
    length->m_displayUnit = shownUnit;
    return converted;
}

// Tries the key's control first, or the local date format for a date and time without a control. A
// failed conversion or an empty text is not yet a failure: control then reaches the model's option
// name at the end, and its result decides.
int32_t JPGroupContainer::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                           const CStdStr<wchar_t>& value,
                                                           CStdStr<wchar_t>& text, int32_t job)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr)
        return kModelResultFailed;
    const int32_t type = owner->GetControlUIType(key);
    JPUIBase* control = GetUIBaseFromKeyword(key);
    if (control != nullptr && type == JPUIControlType::UnitSize) {
        if (LengthToDisplayString(*control, key, value, text, job) && !text.empty())
            return kModelResultOk;
    } else if (control != nullptr) {
        // One scale control serves more than one key. For a fit key it is switched over before
        // converting, and RestoreKey follows the conversion and precedes the return, so that the
        // control does not keep the printout's key.
        auto* scale = type == JPUIControlType::Scale ? dynamic_cast<JPUIScale*>(control) : nullptr;
        if (scale != nullptr && scale->IsFitKey(wxString(key)))
            scale->SetFitKey();
        const bool converted = control->OptionKeyToDisplayString(value, text);
        if (scale != nullptr)
            scale->RestoreKey();
        if (converted && !text.empty())
            return kModelResultOk;
    } else if (type == JPUIControlType::DateTime) {
        text = UIBase::ConvertDateTimeToLocalFormat(wxString(value)).ToStdWstring();
        if (!text.empty())
            return kModelResultOk;
    }
    // The model reports failure as a negative number, which is mapped here to the two results
    // callers expect.
    return owner->GetControlInfo()->GetControlOptionNameFromKey(key, value, text, job) >= 0
               ? kModelResultOk
               : kModelResultFailed;
}
