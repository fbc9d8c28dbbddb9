#pragma once

#include "UIBase.h"

#include "KeyValue.h"

class JPUIContainer;

// The window class of a feature panel as the windows inside it see it: option containers find
// their panel by this class (JPUIContainer::GetControlContainer), and the panel's header reports
// its command buttons here. The job-properties window reaches a panel's group, its control
// container and its focus through it. The feature panels derive from it. GUI thread only.
class JPGroupPanelBase : public UIBase
{
    wxDECLARE_CLASS(JPGroupPanelBase);

public:
    explicit JPGroupPanelBase(wxWindow* parent, const KeyValue& group = KeyValue());

    // A command button of the panel's header was pressed; true when the panel handled it.
    // [false]
    virtual bool OnButtonCommand(const wxString& label);
    // [false] The details panel answers true.
    virtual bool IsDetailsPanel() const;
    // [true] Whether the window shows the job overview with this panel.
    virtual bool GetShowOverview() const;
    // The focus goes to the last (or first) enabled control of the control container.
    virtual void SetChildFocus(bool last);

    // The group's key and title.
    const KeyValue& GetGroup() const { return m_group; }
    // The container of the panel's option controls; null when it has none.
    JPUIContainer* GetControlContainer() const { return m_pControls; }
    // The container's vertical scroll position when the panel was last left.
    int m_nScrollPosition = 0;

protected:
    KeyValue m_group;
    JPUIContainer* m_pControls = nullptr; // child window
};
