#pragma once

#include "UIBase.h"

// The window class of a feature panel as the windows inside it see it: option containers find
// their panel by this class (JPUIContainer::GetControlContainer), and the panel's header reports
// its command buttons here. The feature panels derive from it. GUI thread only.
class JPGroupPanelBase : public UIBase
{
    wxDECLARE_CLASS(JPGroupPanelBase);

public:
    explicit JPGroupPanelBase(wxWindow* parent);

    // A command button of the panel's header was pressed; true when the panel handled it.
    // [false]
    virtual bool OnButtonCommand(const wxString& label);
};
