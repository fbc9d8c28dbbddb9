#pragma once

#include "ControlContainerHost.h"
#include "UIBase.h"

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"

class JPGroupControlBase;
class JPGroupPanelHeader;
class JPWorkflowControls;

// One page of the job-properties window: a header strip with the group's title, icon and
// Reset/Defaults button above the scrolling container of the group's option controls. It
// answers which special role it plays (details, mixed media, layout, workflow, overview shown),
// resets its options from the header's button and moves the keyboard focus into the page. The
// option containers find their panel by its mark (ControlContainerHost).
//
// Header and control container are child windows. GUI thread only.
class JPGroupPanelBase : public UIBase, public ControlContainerHost
{
    wxDECLARE_CLASS(JPGroupPanelBase);

public:
    // The title is the group's name, translated once here.
    JPGroupPanelBase(long session, wxWindow* parent, const KeyValue& group);

    // --- Overridable (behaviour of this class in brackets) ---

    virtual bool IsDetailsPanel() const;                // [false]
    virtual JPWorkflowControls* GetWorkflowUI();        // [null]
    // [true] Whether the window shows the job overview with this panel.
    virtual bool GetShowOverview() const;
    // [the header: common bitmap 18, the title in 13-point bold on light grey]
    virtual void CreateTitle(long session);
    // [one header button: "&Defaults" for the driver window, "R&eset" for every other]
    virtual void AddButtons(JP_UI_TYPE type);
    // [a plain JPGroupControlBase for the group]
    virtual void CreateControlUI(long session);
    // A header button was pressed; true when handled. [a label holding the translated "R&eset"
    // or "&Defaults" resets the container's options for the selected jobs]
    virtual bool OnButtonCommand(const wxString& label);

    // Installs the control container (null is kept as none) and builds its controls.
    void SetControlUI(JPGroupControlBase* controls);
    // The focus goes to the last enabled control (scrolled into view) or, when there is none or
    // the first is asked for, to the header, else to the control container.
    void SetChildFocus(bool last);
    // The panel's own group or one of its sub-groups.
    bool HasGroupKey(const CStdStr<wchar_t>& key) const;

    // (group key, translated title).
    KeyValue GetGroup() const { return KeyValue(m_groupKey, m_title); }
    const CStdStr<wchar_t>& GetTitle() const { return m_title; }
    JPGroupPanelHeader* GetHeader() const { return m_pHeader; }
    // Null until CreateControlUI.
    JPGroupControlBase* GetControlContainer() const { return m_pControls; }
    // The container's vertical scroll position when the panel was last left.
    int m_nScrollPosition = 0;

protected:
    long m_nSession;
    CStdStr<wchar_t> m_groupKey;
    CStdStr<wchar_t> m_title;
    JPGroupPanelHeader* m_pHeader = nullptr;  // child window
    JPGroupControlBase* m_pControls = nullptr; // child window
};
