#pragma once

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class JPGroupPanelBase;
class JPUIBase;
class wxWindow;

// The feature panels of one job-properties window, one per UI group of the session's model, in
// model order: it builds them, remembers the current one, finds panels and controls by group
// key, option key or window, validates all panels before the window commits, and forwards
// refresh, enable and reset requests to every panel's control container.
//
// The panels are child windows of the parent given to BuildGroupPanels; the list does not own
// them. GUI thread only.
class JPGroupContainerBase
{
public:
    explicit JPGroupContainerBase(long session);
    virtual ~JPGroupContainerBase() = default;

    JPGroupContainerBase(const JPGroupContainerBase&) = delete;
    JPGroupContainerBase& operator=(const JPGroupContainerBase&) = delete;

    // The display text of a value as the panels show it: the key's control answers, else the
    // model's option name (job -1: no particular job).
    virtual int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                     const CStdStr<wchar_t>& value,
                                                     CStdStr<wchar_t>& text, int32_t job);
    // [a plain JPGroupPanelBase]
    virtual JPGroupPanelBase* CreateGroupPanel(wxWindow* parent, const KeyValue& group);

    // One panel per group, with its header (when the UI state shows panel titles) and controls.
    // No panel becomes current.
    void BuildGroupPanels(wxWindow* parent, JP_UI_TYPE type);
    const std::vector<JPGroupPanelBase*>& GetGroupPanels() const { return m_panels; }
    int GetCurrentPanelIndex() const { return m_nCurrentPanel; }
    void SetCurrentPanelIndex(int index) { m_nCurrentPanel = index; }
    // Null when no panel is current.
    JPGroupPanelBase* GetCurrentPanel() const;

    // The panel of the group or sub-group; -1 when none.
    int GetGroupIndex(const CStdStr<wchar_t>& groupKey) const;
    // The panel one of whose controls (sub-groups included) is the window; -1 when none.
    int GetGroupIndex(wxWindow* window) const;
    // The option's control in the panel of the option's group; null when none.
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) const;
    // Appends the keys of the controls of the group's panel (with " " + name entries for the
    // sub-groups when asked); an unknown group leaves the list as it was.
    void GetUIGroupControlKeys(const CStdStr<wchar_t>& group, std::vector<CStdStr<wchar_t>>& keys,
                               bool withSubHeaders) const;
    // Appends (group key, title) of every panel.
    void GetUIGroups(std::vector<KeyValue>& groups) const;
    // The current panel's header title; empty without one.
    CStdStr<wchar_t> GetSelectedPanelTitle() const;
    // The display name of the key's control; without a control or a name from it, the model's
    // display text of the key, translated (JPUISession::KeyToDisplayString, with its answer).
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const;
    // False, with the first panel whose controls refuse their values; later panels are not
    // asked. `failing` stays as it was on success.
    bool ValidateSettings(wxWindow** failing);

    // --- Forwards to every panel's control container ---

    void SetUISettings();
    void UpdateIcons();
    void UpdateUISettings();
    void EnableUIs();
    void EnableUI(const CStdStr<wchar_t>& key, bool enable);
    void EnableUIs(const CStdStr<wchar_t>& key, bool enable);
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source);
    void UpdateUIOptions(const CStdStr<wchar_t>& key, const std::vector<CStdStr<wchar_t>>& options);
    void EnableControlUI(const CStdStr<wchar_t>& key);
    void ResetUIOptions(const CStdStr<wchar_t>& key);

protected:
    std::vector<JPGroupPanelBase*> m_panels; // child windows of the parent; not owned
    int m_nCurrentPanel = -1;
    long m_nSession;
};
