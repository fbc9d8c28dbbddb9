#pragma once

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class CNNotebook;
class JPGroupPanelBase;
class JPUIBase;
class JPUIMixedMedia;
class wxWindow;

// The feature panels of one job-properties window, one per group of the session's model, as
// notebook pages, and the window's way to all of their option controls: refreshes, enabling,
// validation, lookups by option key. A page here is a group panel with an empty control
// container; the feature panels replace them. The panels are child windows of the notebook; the
// container owns none of them. GUI thread only.
class JPGroupContainer
{
public:
    explicit JPGroupContainer(long session);
    virtual ~JPGroupContainer() = default;

    JPGroupContainer(const JPGroupContainer&) = delete;
    JPGroupContainer& operator=(const JPGroupContainer&) = delete;

    // One panel per model group, children of the notebook (not yet its pages).
    void BuildGroupPanels(CNNotebook* notebook, JP_UI_TYPE type);
    const std::vector<JPGroupPanelBase*>& GetGroupPanels() const { return m_panels; }
    int GetCurrentPanelIndex() const { return m_current; }
    void SetCurrentPanelIndex(int index) { m_current = index; }
    // Null when no panel is current.
    JPGroupPanelBase* GetCurrentPanel() const;
    // The details panel, the mixed-media control: null until such panels exist.
    JPGroupPanelBase* GetDetailsPanel() const;
    JPUIMixedMedia* GetMixedMediaUI() const;

    // False, with the window of the first invalid control, when a value is invalid.
    bool ValidateSettings(wxWindow** failing);
    // The index of the group's panel, or of the panel that holds the window; -1 when none.
    int GetGroupIndex(const CStdStr<wchar_t>& groupKey) const;
    int GetGroupIndex(wxWindow* window) const;

    // Every panel's controls show the model's values; their enabling follows the model.
    void UpdateUISettings();
    void EnableUIs();
    void EnableUIs(const CStdStr<wchar_t>& key, bool enable);
    void UpdateIcons();
    void JobsLoaded();
    void GetUIGroups(std::vector<KeyValue>& groups) const;
    void GetUIGroupControlKeys(const CStdStr<wchar_t>& group, std::vector<CStdStr<wchar_t>>& keys,
                               bool extended) const;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source);
    void UpdateUIOptions(const CStdStr<wchar_t>& key, const std::vector<CStdStr<wchar_t>>& options);
    void EnableControlUI(const CStdStr<wchar_t>& key);
    // The first control of the key; null when none.
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) const;
    void ResetUIOptions(const CStdStr<wchar_t>& key);
    // The display name of the key's control; kModelResultFailed when no panel has one.
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const;
    // The title of the current panel; empty when none.
    CStdStr<wchar_t> GetSelectedPanelTitle() const;
    // The display text of a value as the panels show it (-1: the current setting).
    virtual int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                                     const CStdStr<wchar_t>& value,
                                                     CStdStr<wchar_t>& text, int32_t job);

private:
    long m_session;
    std::vector<JPGroupPanelBase*> m_panels; // notebook pages, not owned
    int m_current = -1;
};
