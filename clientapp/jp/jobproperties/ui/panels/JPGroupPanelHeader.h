#pragma once

#include "JPPanelHeader.h"

// The header of a feature panel: borderless, with the panel's command buttons at its right end.
// A command button's click goes to the parent panel's OnButtonCommand with the button's label
// and no further. GUI thread only.
class JPGroupPanelHeader : public JPPanelHeader
{
public:
    JPGroupPanelHeader(wxWindow* parent, const CStdStr<wchar_t>& title,
                       const wxBitmapBundle& picture, const wxFont& font, const wxColour& colour);

    int GetTopBorder() const override; // 0
    void OnButton(wxCommandEvent& event) override;
};
