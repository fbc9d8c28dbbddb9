#include "MessageBox.h"

#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
// Needs its base class from <wx/msgdlg.h> first.
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>

namespace {

// The toolkit's generic message box, whose buttons stand in the platform's order
// (wxStdDialogButtonSizer) as in every dialog of the module; GTK's own box puts buttons of custom
// labels in the order OK, Cancel. Its buttons show the labels it was given: on a button of a
// stock id (wxID_OK, ...) whose label the toolkit takes for its stock label, GTK would show its
// own label, in the desktop's language.
class ModuleMessageBox : public wxGenericMessageDialog
{
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

    // The box has made its buttons and laid them out when its modal run shows it.
    bool Show(bool show = true) override
    {
        if (show && ShowLabelsAsGiven())
            FitToButtons();
        return wxGenericMessageDialog::Show(show);
    }

private:
    // Whether a button's label changed.
    bool ShowLabelsAsGiven()
    {
        bool changed = false;
        for (const int id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO}) {
            auto* button = dynamic_cast<wxButton*>(FindWindow(id));
            if (button == nullptr)
                continue;
            const wxString label = button->GetLabel();
            if (!wxIsStockLabel(id, label))
                continue;
            // Without its stock id the button takes the label; the id is what its click carries.
            button->SetId(wxID_ANY);
            button->SetLabel(label);
            button->SetId(id);
            button->InvalidateBestSize();
            changed = true;
        }
        return changed;
    }

    // Grows the box where the labels need more room than the stock ones had.
    void FitToButtons()
    {
        const wxSize laidOut = GetSize();
        GetSizer()->SetSizeHints(this);
        wxSize size = GetSize();
        size.IncTo(laidOut);
        SetSize(size);
        if (size != laidOut)
            Centre(wxBOTH | wxCENTER_FRAME);
    }
};

} // namespace

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    ModuleMessageBox box(parent, message, caption, style);
    (void)box.SetYesNoLabels(Tr("&Yes"), Tr("&No"));
    (void)box.SetOKCancelLabels(Tr("&OK"), Tr("&Cancel"));
    // Without a Cancel button the generic box ignores Escape; No declines as Cancel does.
    if ((style & wxYES_NO) == wxYES_NO && (style & wxCANCEL) == 0)
        box.SetEscapeId(wxID_NO);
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
