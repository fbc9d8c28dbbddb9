#pragma once

#include <wx/string.h>

class wxWindow;

// Runs a modal message box of the style's buttons (wxOK, wxCANCEL, wxYES_NO) and icon, over the
// parent (the toolkit's choice of window when null), as wxMessageBox does but with the module's
// own button labels: the toolkit's labels are in the desktop's language, which need not be the
// window's. No icon is added to the style. Answers wxOK, wxCANCEL, wxYES or wxNO; closing the
// box otherwise answers wxCANCEL. GUI thread only.
int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent);
