#include "JPGroupPanelBase.h"

#include "JPUIContainer.h"

wxIMPLEMENT_CLASS(JPGroupPanelBase, wxPanel);

JPGroupPanelBase::JPGroupPanelBase(wxWindow* parent, const KeyValue& group)
    : UIBase(parent, wxEmptyString), m_group(group)
{
}

bool JPGroupPanelBase::OnButtonCommand(const wxString&)
{
    return false;
}

bool JPGroupPanelBase::IsDetailsPanel() const
{
    return false;
}

bool JPGroupPanelBase::GetShowOverview() const
{
    return true;
}

void JPGroupPanelBase::SetChildFocus(bool last)
{
    if (m_pControls == nullptr)
        return;
    UIBase* item = last ? m_pControls->GetLastUI(/*enabledOnly=*/true)
                        : m_pControls->GetUI(0, /*enabledOnly=*/true);
    if (item != nullptr)
        item->SetFocus();
}
