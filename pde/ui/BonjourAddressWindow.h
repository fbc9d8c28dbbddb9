#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class BonjourModuleController;
class wxGauge;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// The address window of the two-way module: the printers found on the network (columns
// "name" and "addresses", sortable by a click on the column), the address field, a progress
// indicator while the network is searched, OK and Cancel. Run modally by the module, which
// decides what OK and Cancel do. Main thread only.
class BonjourAddressWindow : public wxDialog
{
public:
    static constexpr int ProgressTimeoutMs = 15000;

    BonjourAddressWindow(wxWindow* parent, BonjourModuleController& module);

    wxTextCtrl* AddressField() const { return m_address; }
    wxListCtrl* PrinterList() const { return m_list; }
    // Fills the table from the module's list.
    void ReloadList();
    // Ends the window with the code: the modal loop when it runs, else only hides it.
    void Finish(int code);

private:
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    // With no row selected, a resized column selects the row of the pane's address.
    void OnColumnResized(wxListEvent& event);
    void OnProgressTimeout(wxTimerEvent& event);
    void ShowProgress(bool show);

    BonjourModuleController& m_module; // owns the window
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxGauge* m_progress = nullptr;
    wxTimer m_progressTimer;
};
