/*
 * Builds one panel for each group of the model and keeps them in a list that the other methods
 * work on. BuildGroupPanels fills the list and has to run first; before it, lookups by group,
 * window or key find nothing and the forwards do nothing. A lookup by key goes from the model's
 * group for the key to the panel of that group and on to the panel's control container. Calls
 * meant for the controls go to the container of each panel that has one. Derived classes change
 * which panels are made by overriding CreateGroupPanel.
 */
#include "JPGroupContainerBase.h"

#include "JPGroupControlBase.h"
#include "JPGroupPanelBase.h"
#include "JPGroupPanelHeader.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

JPGroupContainerBase::JPGroupContainerBase(long session) : m_nSession(session) {}

int32_t JPGroupContainerBase::OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                               const CStdStr<wchar_t>& value,
                                                               CStdStr<wchar_t>& text,
                                                               int32_t job)
{
    // The control converts the value if the key has one; the model's option names are asked just
    // for a key without a control.
    if (JPUIBase* control = GetUIBaseFromKeyword(key)) {
        return control->OptionKeyToDisplayString(value, text) ? 1 : 0;
    }
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr)
        return kModelResultFailed;
    return owner->GetControlInfo()->GetControlOptionNameFromKey(key, value, text, job);
}

// The default panel class. BuildGroupPanels calls this virtually, so an override decides the class
// of each panel.
JPGroupPanelBase* JPGroupContainerBase::CreateGroupPanel(wxWindow* parent, const KeyValue& group)
{
    return new JPGroupPanelBase(m_nSession, parent, group);
}

// Makes the panels in the order in which the model lists the groups, and that order gives the
// indexes used by the lookups and by the current panel. The list is not cleared first, so a second
// call would add every group again. An unknown session or a null parent builds nothing.
void JPGroupContainerBase::BuildGroupPanels(wxWindow* parent, JP_UI_TYPE type)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr || parent == nullptr)
        return;
    std::vector<KeyValue> groups;
    owner->GetControlInfo()->GetGroups(groups, /*withUIGroups=*/true);
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    for (const KeyValue& group : groups) {
        JPGroupPanelBase* panel = CreateGroupPanel(parent, group);
        m_panels.push_back(panel);
        // Titles and buttons are the default: they are left out just when a configuration exists
        // and turns them off. The controls are created in both cases, after the title.
        if (config == nullptr || config->m_bPanelTitles) {
            panel->CreateTitle(m_nSession);
            panel->AddButtons(type);
        }
        panel->CreateControlUI(m_nSession);
    }
}

JPGroupPanelBase* JPGroupContainerBase::GetCurrentPanel() const
{
    // The index is checked against the list on each call, so an unset or outdated one gives null.
    // With three panels, 0 to 2 are valid, while -1 and 3 give null.
    if (m_nCurrentPanel < 0 || m_nCurrentPanel >= static_cast<int>(m_panels.size()))
        return nullptr;
    return m_panels[static_cast<std::size_t>(m_nCurrentPanel)];
}

// The first panel that answers to the key wins, and -1 means none. Callers have to test for a
// negative value before using the result as an index.
int JPGroupContainerBase::GetGroupIndex(const CStdStr<wchar_t>& groupKey) const
{
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i]->HasGroupKey(groupKey))
            return static_cast<int>(i);
    }
    return -1;
}

// Finds the panel by a window among its controls. Panels without a control container are passed
// over and cannot match.
int JPGroupContainerBase::GetGroupIndex(wxWindow* window) const
{
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        JPGroupControlBase* controls = m_panels[i]->GetControlContainer();
        if (controls != nullptr && controls->HasUI(window))
            return static_cast<int>(i);
    }
    return -1;
}

// Null if any step on the way fails: no session, no group for the key, no panel for the group, no
// control container, or no such control in it.
JPUIBase* JPGroupContainerBase::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) const
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr)
        return nullptr;
    KeyValue group;
    // Zero is the model's success here; any other result means that the group was not filled in.
    if (owner->GetControlInfo()->GetControlGroup(key, group) != 0)
        return nullptr;
    const int index = GetGroupIndex(group.key);
    if (index < 0)
        return nullptr;
    JPGroupControlBase* controls = m_panels[static_cast<std::size_t>(index)]->GetControlContainer();
    return controls != nullptr ? controls->GetUIBaseFromKeyword(key) : nullptr;
}

// Without a panel for the group, or without controls on it, the list is left as it was.
void JPGroupContainerBase::GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                                                 std::vector<CStdStr<wchar_t>>& keys,
                                                 bool withSubHeaders) const
{
    const int index = GetGroupIndex(group);
    if (index < 0)
        return;
    if (JPGroupControlBase* controls = m_panels[static_cast<std::size_t>(index)]->GetControlContainer())
        controls->GetUIControlKeys(keys, withSubHeaders);
}

// Appends in panel order and keeps what the list already holds.
void JPGroupContainerBase::GetUIGroups(std::vector<KeyValue>& groups) const
{
    for (const JPGroupPanelBase* panel : m_panels)
        groups.push_back(panel->GetGroup());
}

CStdStr<wchar_t> JPGroupContainerBase::GetSelectedPanelTitle() const
{
    const JPGroupPanelBase* panel = GetCurrentPanel();
    // A panel can be without a header, so the title is empty in that case as well as when no panel
    // is current.
    if (panel == nullptr || panel->GetHeader() == nullptr)
        return CStdStr<wchar_t>();
    return panel->GetHeader()->GetTitle();
}

int32_t JPGroupContainerBase::GetControlUIName(const CStdStr<wchar_t>& key,
                                               CStdStr<wchar_t>& name) const
{
    if (const JPUIBase* control = GetUIBaseFromKeyword(key)) {
        const wxString controlName = control->GetUIName(wxString(key));
        // An empty name from the control does not count as an answer; the session's display text
        // for the key is used then, as it is for a key without a control.
        if (!controlName.empty()) {
            name = controlName.ToStdWstring();
            return kModelResultOk;
        }
    }
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr)
        return kModelResultFailed;
    return owner->KeyToDisplayString(key, name);
}

// Stops at the first panel whose controls refuse their settings, so the panels after it are not
// checked in that run. The failing panel is written just on a false result, and the pointer may be
// null if the caller does not need it.
bool JPGroupContainerBase::ValidateSettings(wxWindow** failing)
{
    for (JPGroupPanelBase* panel : m_panels) {
        JPGroupControlBase* controls = panel->GetControlContainer();
        if (controls != nullptr && !controls->ValidateSettings()) {
            if (failing != nullptr)
                *failing = panel;
            return false;
        }
    }
    return true;
}

// --- Forwards ---

namespace {

// Runs the action on the control containers in panel order and passes over panels that have none.
// The action is called before this returns and is not kept, so the lambdas below may capture their
// arguments by reference.
template <typename Action>
void ForEachContainer(const std::vector<JPGroupPanelBase*>& panels, Action&& action)
{
    for (JPGroupPanelBase* panel : panels) {
        if (JPGroupControlBase* controls = panel->GetControlContainer())
            action(*controls);
    }
}

} // namespace

void JPGroupContainerBase::SetUISettings()
{
    ForEachContainer(m_panels, [](JPGroupControlBase& controls) { controls.SetUISettings(); });
}

void JPGroupContainerBase::UpdateIcons()
{
    // The icons are refreshed through the containers' general UpdateUIs, not through a call for
    // icons alone.
    ForEachContainer(m_panels, [](JPGroupControlBase& controls) { controls.UpdateUIs(); });
}

void JPGroupContainerBase::UpdateUISettings()
{
    ForEachContainer(m_panels, [](JPGroupControlBase& controls) { controls.UpdateUISettings(); });
}

void JPGroupContainerBase::EnableUIs()
{
    // Passes true to each container, so this overload can enable but not disable. The overloads
    // that take a key can do both.
    ForEachContainer(m_panels, [](JPGroupControlBase& controls) { controls.EnableUIs(true); });
}

// The key goes to the containers of all panels, not just to that of the key's own group, so each
// of them has to cope with a key it does not hold.
void JPGroupContainerBase::EnableUI(const CStdStr<wchar_t>& key, bool enable)
{
    ForEachContainer(m_panels,
                     [&](JPGroupControlBase& controls) { controls.EnableUI(key, enable); });
}

void JPGroupContainerBase::EnableUIs(const CStdStr<wchar_t>& key, bool enable)
{
    EnableUI(key, enable);
}

void JPGroupContainerBase::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    // The source window is handed on unchanged, null included, and the panel it belongs to is not
    // left out.
    ForEachContainer(m_panels,
                     [&](JPGroupControlBase& controls) { controls.UpdateUIFromControl(key, source); });
}

void JPGroupContainerBase::UpdateUIOptions(const CStdStr<wchar_t>& key,
                                           const std::vector<CStdStr<wchar_t>>& options)
{
    ForEachContainer(m_panels,
                     [&](JPGroupControlBase& controls) { controls.UpdateUIOptions(key, options); });
}

void JPGroupContainerBase::EnableControlUI(const CStdStr<wchar_t>& key)
{
    ForEachContainer(m_panels, [&](JPGroupControlBase& controls) { controls.EnableControlUI(key); });
}

// As with the other calls by key, no lookup of the key's group comes first; each container decides
// what the key means for it.
void JPGroupContainerBase::ResetUIOptions(const CStdStr<wchar_t>& key)
{
    ForEachContainer(m_panels, [&](JPGroupControlBase& controls) { controls.ResetUIOptions(key); });
}
