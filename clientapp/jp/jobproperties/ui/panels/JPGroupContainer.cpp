#include "JPGroupContainer.h"

#include "JPGroupPanelBase.h"
#include "JPUIBase.h"
#include "JPUIContainer.h"

#include "CNNotebook.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <wx/sizer.h>

namespace {

// Icons of the fixed groups whose panels the window shows without the job overview.
constexpr int32_t DetailsGroupIcon = 2509;
constexpr int32_t PrinterGroupIcon = 2514;
constexpr int32_t AboutGroupIcon = 2515;

bool ShowsOverview(const QnControlInfo& model, const KeyValue& group)
{
    int32_t icon = -1;
    model.GetGroupIconId(group.key, icon);
    return icon != DetailsGroupIcon && icon != PrinterGroupIcon && icon != AboutGroupIcon;
}

// A feature panel with an empty control container that fills it.
class GroupPage : public JPGroupPanelBase
{
public:
    GroupPage(long session, wxWindow* parent, const KeyValue& group, bool showOverview)
        : JPGroupPanelBase(parent, group), m_showOverview(showOverview)
    {
        m_pControls = new JPUIContainer(session, this, group.key);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_pControls, wxSizerFlags(1).Expand());
        SetSizer(column);
    }

    bool GetShowOverview() const override { return m_showOverview; }

private:
    bool m_showOverview;
};

// Every option item of the container, in order.
std::vector<JPUIBase*> ItemsOf(JPUIContainer& container)
{
    std::vector<JPUIBase*> items;
    for (int i = 0; i < container.GetUICount(); ++i) {
        if (auto* item = dynamic_cast<JPUIBase*>(container.GetUI(i, /*enabledOnly=*/false)))
            items.push_back(item);
    }
    return items;
}

} // namespace

JPGroupContainer::JPGroupContainer(long session) : m_session(session) {}

void JPGroupContainer::BuildGroupPanels(CNNotebook* notebook, JP_UI_TYPE)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_session));
    if (owner == nullptr || notebook == nullptr)
        return;
    std::vector<KeyValue> groups;
    owner->GetControlInfo()->GetGroups(groups, /*withUIGroups=*/true);
    for (const KeyValue& group : groups) {
        m_panels.push_back(new GroupPage(m_session, notebook, group,
                                         ShowsOverview(*owner->GetControlInfo(), group)));
    }
}

JPGroupPanelBase* JPGroupContainer::GetCurrentPanel() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_panels.size()))
        return nullptr;
    return m_panels[static_cast<std::size_t>(m_current)];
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
        if (JPUIContainer* controls = panel->GetControlContainer()) {
            if (JPUIMixedMedia* control = controls->GetMixedMediaUI())
                return control;
        }
    }
    return nullptr;
}

bool JPGroupContainer::ValidateSettings(wxWindow** failing)
{
    for (JPGroupPanelBase* panel : m_panels) {
        JPUIContainer* controls = panel->GetControlContainer();
        if (controls != nullptr && !controls->ValidateSettings()) {
            if (failing != nullptr)
                *failing = controls;
            return false;
        }
    }
    return true;
}

int JPGroupContainer::GetGroupIndex(const CStdStr<wchar_t>& groupKey) const
{
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i]->GetGroup().key == groupKey)
            return static_cast<int>(i);
    }
    return -1;
}

int JPGroupContainer::GetGroupIndex(wxWindow* window) const
{
    for (; window != nullptr; window = window->GetParent()) {
        for (std::size_t i = 0; i < m_panels.size(); ++i) {
            if (m_panels[i] == window)
                return static_cast<int>(i);
        }
    }
    return -1;
}

void JPGroupContainer::UpdateUISettings()
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->SetUISettings();
    }
}

void JPGroupContainer::EnableUIs()
{
    for (JPGroupPanelBase* panel : m_panels) {
        JPUIContainer* controls = panel->GetControlContainer();
        if (controls == nullptr)
            continue;
        for (JPUIBase* item : ItemsOf(*controls))
            controls->EnableControlUI(item->GetKey().ToStdWstring());
    }
}

void JPGroupContainer::EnableUIs(const CStdStr<wchar_t>& key, bool enable)
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->EnableUI(key, enable);
    }
}

void JPGroupContainer::UpdateIcons()
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer()) {
            for (JPUIBase* item : ItemsOf(*controls))
                item->DisplayLockedIcon();
        }
    }
}

void JPGroupContainer::JobsLoaded()
{
    UpdateUISettings();
}

void JPGroupContainer::GetUIGroups(std::vector<KeyValue>& groups) const
{
    for (JPGroupPanelBase* panel : m_panels)
        groups.push_back(panel->GetGroup());
}

void JPGroupContainer::GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                             std::vector<CStdStr<wchar_t>>& keys,
                                             bool extended) const
{
    const int index = GetGroupIndex(group);
    if (index < 0)
        return;
    if (JPUIContainer* controls = m_panels[static_cast<std::size_t>(index)]->GetControlContainer())
        controls->GetUIControlKeys(keys, extended);
}

void JPGroupContainer::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->UpdateUIFromControl(key, source);
    }
}

void JPGroupContainer::UpdateUIOptions(const CStdStr<wchar_t>& key,
                                       const std::vector<CStdStr<wchar_t>>& options)
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->UpdateUIOptions(key, options);
    }
}

void JPGroupContainer::EnableControlUI(const CStdStr<wchar_t>& key)
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->EnableControlUI(key);
    }
}

JPUIBase* JPGroupContainer::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) const
{
    for (JPGroupPanelBase* panel : m_panels) {
        JPUIContainer* controls = panel->GetControlContainer();
        if (controls == nullptr)
            continue;
        if (JPUIBase* item = controls->GetUIBaseFromKeyword(key))
            return item;
    }
    return nullptr;
}

void JPGroupContainer::ResetUIOptions(const CStdStr<wchar_t>& key)
{
    for (JPGroupPanelBase* panel : m_panels) {
        if (JPUIContainer* controls = panel->GetControlContainer())
            controls->ResetUIOptions(key);
    }
}

int32_t JPGroupContainer::GetControlUIName(const CStdStr<wchar_t>& key,
                                           CStdStr<wchar_t>& name) const
{
    const JPUIBase* item = GetUIBaseFromKeyword(key);
    if (item == nullptr)
        return kModelResultFailed;
    name = item->GetUIName(wxString(key)).ToStdWstring();
    return 0;
}

CStdStr<wchar_t> JPGroupContainer::GetSelectedPanelTitle() const
{
    const JPGroupPanelBase* panel = GetCurrentPanel();
    return panel != nullptr ? panel->GetGroup().value : CStdStr<wchar_t>();
}

int32_t JPGroupContainer::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                           const CStdStr<wchar_t>& value,
                                                           CStdStr<wchar_t>& text, int32_t)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_session));
    if (owner == nullptr)
        return kModelResultFailed;
    return owner->GetControlInfo()->GetControlOptionNameFromKey(key, value, text, -1);
}
