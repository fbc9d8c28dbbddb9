#pragma once

#include <wx/button.h>
#include <wx/string.h>

// What GTK itself shows on a button. wxButton::GetLabel answers the label the program gave;
// for a stock id (wxID_OK, wxID_CANCEL, ...) with a stock label GTK shows its own stock item
// instead, in the desktop's language. The answer is "stock:" and the stock item's name
// ("stock:gtk-cancel") for such a button, else the label without its mnemonic underscore.
wxString ShownButtonText(const wxButton& button);
