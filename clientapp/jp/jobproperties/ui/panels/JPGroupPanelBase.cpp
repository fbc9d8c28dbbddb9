#include "JPGroupPanelBase.h"

wxIMPLEMENT_CLASS(JPGroupPanelBase, wxPanel);

JPGroupPanelBase::JPGroupPanelBase(wxWindow* parent) : UIBase(parent, wxEmptyString) {}

bool JPGroupPanelBase::OnButtonCommand(const wxString&)
{
    return false;
}
