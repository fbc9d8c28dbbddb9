#pragma once

#include <wx/string.h>

// Copies the label to `stripped` (when not null) without its "&" markers, "&&" giving one "&";
// the position in the stripped text of the character after the first single "&", or -1.
int FindAccelIndex(const wxString& label, wxString* stripped);
