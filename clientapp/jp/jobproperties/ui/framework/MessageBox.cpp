#include "MessageBox.h"

#include "UILanguageManager.h"

#include <wx/msgdlg.h>

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    wxMessageDialog box(parent, message, caption, style);
    (void)box.SetYesNoLabels(Tr("&Yes"), Tr("&No"));
    (void)box.SetOKCancelLabels(Tr("&OK"), Tr("&Cancel"));
    switch (box.ShowModal()) {
    case wxID_OK:
        return wxOK;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    default:
        return wxCANCEL;
    }
}
