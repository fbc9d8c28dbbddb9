#pragma once

#include <wx/choice.h>

// The presets chooser's choice. Its item texts show exactly as given (GTK's choice takes no
// menu metacharacters from them, so a name beginning with "-" is no separator line), and an
// insertion that the choice cannot take answers -1 instead of failing. Client data stays with
// its item; a new item has none. GUI thread only.
class CNChoice : public wxChoice
{
public:
    CNChoice(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, int count = 0, const wxString choices[] = nullptr,
             long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxASCII_STR(wxChoiceNameStr));

    // The text at `position`: -1 for a sorted choice and for a position before the start or
    // past the end; at the end, an append.
    int Insert(const wxString& text, int position);
};
