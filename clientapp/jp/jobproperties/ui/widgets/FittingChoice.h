#pragma once

#include <wx/choice.h>

#include <algorithm>

// A drop-down never narrower than its widest item with its button, whatever least width its
// owner gives it: a sizer lays it out at least as wide as its items, in the font it has now.
// GUI thread only.
class FittingChoice : public wxChoice
{
public:
    FittingChoice(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0)
        : wxChoice(parent, id, position, size, 0, nullptr, style)
    {}

    // The least size given (SetMinSize, SetSizeHints, a size at creation), widened to the items;
    // an empty list keeps it.
    wxSize GetEffectiveMinSize() const override
    {
        wxSize least = wxChoice::GetEffectiveMinSize();
        if (!IsEmpty())
            least.x = std::max(least.x, GetBestSize().x);
        return least;
    }
};
