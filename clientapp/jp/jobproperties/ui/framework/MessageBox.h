#pragma once

#include <wx/string.h>

class wxWindow;

// Runs a modal message box of the style's buttons (wxOK, wxCANCEL, wxYES_NO) and icon, over the
// parent (the toolkit's choice of window when null), as wxMessageBox does but with the module's
// own button labels: the toolkit's labels are in the desktop's language, which need not be the
// window's. The buttons stand in the platform's order, as OK and Cancel in the module's dialogs.
// No icon is added to the style. Answers wxOK, wxCANCEL, wxYES or wxNO. Escape and the close
// button answer Cancel, No in a box without Cancel, OK in a box of OK alone; Return answers the
// default button (OK or Yes unless wxCANCEL_DEFAULT or wxNO_DEFAULT). GUI thread only.
int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent);
