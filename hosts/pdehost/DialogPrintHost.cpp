#include "DialogPrintHost.h"

int32_t DialogPrintHost::RunAlert(const PrintHostAlert& alert)
{
    const int32_t recorded = StandInPrintHost::RunAlert(alert);
    if (!m_showsAlerts)
        return recorded;
    const std::unique_ptr<wxGenericMessageDialog> dialog = MakeAlertDialog(alert, nullptr);
    const int answer = dialog->ShowModal();
    // The result is the index of the pressed button: No carries buttons[1] and gives 1, while Yes
    // or OK carries buttons[0] and gives 0.
    return answer == wxID_NO || answer == wxID_CANCEL ? 1 : 0;
}

std::unique_ptr<wxGenericMessageDialog> DialogPrintHost::MakeAlertDialog(const PrintHostAlert& alert,
                                                                  wxWindow* parent)
{
    const long style = alert.buttons.size() > 1 ? wxYES_NO | wxICON_WARNING : wxOK | wxICON_WARNING;
    auto dialog = std::make_unique<wxGenericMessageDialog>(parent, wxString::FromUTF8(alert.message.c_str()),
                                                    wxMessageBoxCaptionStr, style);
    if (!alert.information.empty())
        dialog->SetExtendedMessage(wxString::FromUTF8(alert.information.c_str()));
    // An alert without buttons matches neither branch and keeps the toolkit's own OK label.
    if (alert.buttons.size() > 1)
        dialog->SetYesNoLabels(wxString::FromUTF8(alert.buttons[0].c_str()),
                               wxString::FromUTF8(alert.buttons[1].c_str()));
    else if (alert.buttons.size() == 1)
        dialog->SetOKLabel(wxString::FromUTF8(alert.buttons[0].c_str()));
    return dialog;
}
