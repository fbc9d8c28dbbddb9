/*
 * Lays out a feature panel's header as a row with a stretching spacer in front of its buttons, and
 * passes clicks to the parent panel as label text.
 */
#include "JPGroupPanelHeader.h"

#include "JPGroupPanelBase.h"

#include <wx/button.h>
#include <wx/sizer.h>

JPGroupPanelHeader::JPGroupPanelHeader(wxWindow* parent, const CStdStr<wchar_t>& title,
                                       const wxBitmapBundle& picture, const wxFont& font,
                                       const wxColour& colour)
    : JPPanelHeader(parent, title, picture, font, colour, wxNO_BORDER)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(0, 0, 1, wxEXPAND); // pushes the buttons to the right end
    SetSizer(row);
}

int JPGroupPanelHeader::GetTopBorder() const
{
    return 0;
}

void JPGroupPanelHeader::OnButton(wxCommandEvent& event)
{
    // The cast relies on wxWidgets class information, which JPGroupPanelBase declares; under any
    // other parent the click has no effect. The event is not skipped, so it ends here.
    auto* panel = wxDynamicCast(GetParent(), JPGroupPanelBase);
    auto* button = wxDynamicCast(event.GetEventObject(), wxButton);
    if (panel != nullptr && button != nullptr)
        panel->OnButtonCommand(button->GetLabel());
}
