#pragma once

#include "JPUIContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class JPPanelHeader;
class wxBoxSizer;

// The scrolled container of one model group's option controls in a feature panel: it makes one
// control per option key through the control factory (CreateUIBase), lays them out, and builds
// the group's sub-groups as nested containers under collapsible sub-headers whose open state the
// session's UI state remembers. Refreshes, enabling, resets, validation and lookups reach its
// own controls first, then every sub-group in order.
//
// Controls, sub-group containers and headers are child windows; the lists here do not own
// them. GUI thread only.
class JPGroupControlBase : public JPUIContainer
{
public:
    // Builds nothing yet: the panel calls AddGroupControls once.
    JPGroupControlBase(long session, wxWindow* parent, const KeyValue& group, int style);

    // --- UIContainer and JPUIContainer ---

    // An open last sub-group answers its own last control, else its header.
    UIBase* GetLastUI(bool enabledOnly) override;
    // Sub-groups first; the first failure ends the walk.
    bool ValidateSettings() override;
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) override;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;
    bool EnableControlUI(const CStdStr<wchar_t>& key) override;
    void SetUISettings() override;
    void UpdateUIs() override;
    void EnableUIs(bool enable) override;
    bool HasUI(wxWindow* window) override;
    // Opens or closes the sub-group whose header reported the click, and records the state.
    void OnLButtonUp(wxMouseEvent& event) override;
    // Own keys, then per sub-group " " + its name (when asked) and its keys.
    void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool withSubHeaders) override;
    void ResetUIUnit() override;
    KeyValue GetGroup() override; // (group key, the name given at construction)
    void ResetUIOptions(const CStdStr<wchar_t>& key) override;

    // --- Overridable (base behaviour in brackets) ---

    // [the group's own controls, then its sub-groups, an 18-pixel gap between them when there
    // are any]
    virtual void AddGroupControls();
    // [one control per key, then LayoutUIs of the new ones]
    virtual void AddControls(const std::vector<CStdStr<wchar_t>>& keys);
    virtual void InitUISize(); // [nothing]
    // [one control per row from `first` on] The number of controls.
    virtual int LayoutUIs(int first);
    virtual void JobsLoaded();        // [nothing]
    virtual void UpdateUISettings();  // [SetUISettings]
    // [a plain sub-group under a header] True when a sub-group container was made.
    virtual bool CreateSubGroupUI(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup);
    virtual void AddBoxGroupsToUI(); // [nothing]
    // [a new JPGroupControlBase, a child of this container]
    virtual JPGroupControlBase* GetSubGroupControls(const KeyValue& subGroup);
    // [the base level of the control factory] Null when the type makes no control.
    virtual JPUIBase* CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key, int32_t type);

    // --- Building ---

    // The key's control, of the type the session gives the key; null when none is made.
    JPUIBase* GetControlUI(wxWindow* parent, const CStdStr<wchar_t>& key);
    // GetControlUI with this container as parent; the control joins the control list.
    JPUIBase* AddUI(const CStdStr<wchar_t>& key);
    void AddSubGroups();
    // A new sub-group container in the layout sizer.
    JPGroupControlBase* AddSubGroup(const KeyValue& subGroup);
    void CreateSubGroupControlUI(JPPanelHeader* header, const KeyValue& subGroup,
                                 const std::vector<CStdStr<wchar_t>>& keys);
    // Lists the container and closes it unless the UI state remembers it open.
    void SetSubGroup(JPUIContainer* container);
    // The sub-group whose header is `header`; null when none.
    JPUIContainer* GetSubUI(wxObject* header) const;
    JPUIBase* GetUIBaseFromSubGroupKeyword(const CStdStr<wchar_t>& key);
    // A row of `count` columns appended to the layout sizer; the column sizers in `columns`.
    void CreateSizers(std::vector<wxBoxSizer*>& columns, int count);

    const std::vector<JPUIContainer*>& GetSubGroups() const { return m_subGroups; }

protected:
    // The whole width of the rows, closed sub-groups as wide as they are open, so that the window
    // grows to show them whatever the user opens; only the height is left to scrolling.
    wxSize DoGetBestSize() const override;
    // Scrolls by laying the rows out anew at the new view start instead of letting GTK move each
    // child window: GTK refuses, with a critical warning, to move a hidden one (a closed
    // sub-group).
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

    CStdStr<wchar_t> m_groupKey;
    CStdStr<wchar_t> m_groupName;
    std::vector<JPUIContainer*> m_subGroups; // child windows, in creation order; not owned
};
