/*
 * Lays out the printer address dialog and turns its events into calls on the module. The table
 * mirrors the rows of the module's service list, and a selected row copies its address into the
 * text field, where the module reads it on OK. OK, Cancel and the close box go to the module,
 * which ends the dialog through Finish. The progress gauge is on show until the search pass ends
 * or the timer runs out.
 */
#include "BonjourAddressWindow.h"

#include "BonjourModuleController.h"
#include "PaneText.h"
#include "pane/CalderFeaturesPDE.h"
#include "printers/PrinterAddressCheck.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr std::size_t QuietAddressCount = 3;

// The values are the table's column indexes, so their order must match the AppendColumn calls in
// the constructor.
enum Column
{
    NameColumn,
    AddressColumn,
};

} // namespace

BonjourAddressWindow::BonjourAddressWindow(wxWindow* parent, BonjourModuleController& module)
    : wxDialog(parent, wxID_ANY, PaneText(nullptr, "Printer Address"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_module(module), m_progressTimer(this)
{
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(420, 180)),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn(PaneText(nullptr, "Name"), wxLIST_FORMAT_LEFT, FromDIP(250));
    m_list->AppendColumn(PaneText(nullptr, "Address"), wxLIST_FORMAT_LEFT, FromDIP(150));
    m_address = new wxTextCtrl(this, wxID_ANY);
    m_progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(120, -1)));

    auto* field = new wxBoxSizer(wxHORIZONTAL);
    field->Add(new wxStaticText(this, wxID_ANY, PaneText(nullptr, "IP Address or DNS Name:")),
               wxSizerFlags().CenterVertical().Border(wxRIGHT));
    field->Add(m_address, wxSizerFlags(1).CenterVertical());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, PaneText(nullptr, "Printers on the network:")),
                wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP));
    column->Add(m_list, wxSizerFlags(1).Expand().Border());
    column->Add(m_progress, wxSizerFlags().Border(wxLEFT | wxRIGHT));
    column->Add(field, wxSizerFlags().Expand().Border());
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    SetStandardButtonTexts(*this);
    SetSizerAndFit(column);

    Bind(wxEVT_BUTTON, &BonjourAddressWindow::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &BonjourAddressWindow::OnCancel, this, wxID_CANCEL);
    // The event is not skipped, so the close box takes the same path as Cancel and the window is
    // not destroyed; the module uses it again.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_module.clickedCancel(); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, &BonjourAddressWindow::OnColumnClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &BonjourAddressWindow::OnSelected, this);
    m_list->Bind(wxEVT_LIST_COL_END_DRAG, &BonjourAddressWindow::OnColumnResized, this);
    Bind(wxEVT_TIMER, &BonjourAddressWindow::OnProgressTimeout, this);
    // More than three local addresses bring up the gauge: 3 leave it hidden, 4 show it. It comes
    // after the sizer is set, because ShowProgress lays the window out again.
    ShowProgress(LocalAddressCount() > QuietAddressCount);
}

void BonjourAddressWindow::ShowProgress(bool show)
{
    m_progress->Show(show);
    if (show) {
        // Pulse shows movement without a percentage, as the length of the search is not known. The
        // one-shot timer hides the gauge even when no list change arrives to do so.
        m_progress->Pulse();
        m_progressTimer.StartOnce(ProgressTimeoutMs);
    }
    Layout();
}

void BonjourAddressWindow::OnProgressTimeout(wxTimerEvent&)
{
    ShowProgress(false);
}

void BonjourAddressWindow::ReloadList()
{
    // Rows go in by the list's own order, so a table index is also an index into Rows().
    // OnSelected and OnColumnResized rely on this.
    const auto& rows = m_module.ServiceList().Rows();
    m_list->DeleteAllItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long item = m_list->InsertItem(static_cast<long>(i),
                                             wxString::FromUTF8(rows[i].name.c_str()));
        m_list->SetItem(item, AddressColumn, wxString::FromUTF8(rows[i].address.c_str()));
    }
    // Once the search pass is over, the gauge goes without waiting for the timer. The IsShown test
    // spares a new layout on later reloads.
    if (!m_module.ServiceList().IsPassRunning() && m_progress->IsShown())
        ShowProgress(false);
}

void BonjourAddressWindow::Finish(int code)
{
    // Stopped first, so that the timeout does not fire for a window that has already ended.
    m_progressTimer.Stop();
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

void BonjourAddressWindow::OnOK(wxCommandEvent&)
{
    m_module.OKClicked();
}

void BonjourAddressWindow::OnCancel(wxCommandEvent&)
{
    m_module.clickedCancel();
}

void BonjourAddressWindow::OnColumnClick(wxListEvent& event)
{
    const int clicked = event.GetColumn();
    // SortBy reorders the module's list and returns the direction for the indicator; the table
    // itself changes only with the reload below.
    const bool ascending = m_module.ServiceList().SortBy(
        clicked == NameColumn ? BonjourServiceList::Column::Name
                              : BonjourServiceList::Column::Address);
    m_list->ShowSortIndicator(clicked, ascending);
    // Index -1 addresses all rows. The selection is cleared because the sort may put another
    // printer at the selected index.
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    ReloadList();
}

void BonjourAddressWindow::OnSelected(wxListEvent& event)
{
    const auto& rows = m_module.ServiceList().Rows();
    const long row = event.GetIndex();
    // The table can be out of step with the list when the event arrives; such an index is not
    // used, and the table is filled again instead.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        ReloadList();
        return;
    }
    m_address->SetValue(wxString::FromUTF8(rows[row].address.c_str()));
}

void BonjourAddressWindow::OnColumnResized(wxListEvent& event)
{
    // Skipped so that the control's own handling of the resize still takes place.
    event.Skip();
    if (m_list->GetSelectedItemCount() != 0)
        return;
    // This is the address shown on the pane, not the text being edited in this window. When
    // several rows have it, the first is selected; when none has, nothing changes.
    const std::string shown = m_module.getprinterIPField();
    const auto& rows = m_module.ServiceList().Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].address == shown) {
            m_list->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED,
                                 wxLIST_STATE_SELECTED);
            return;
        }
    }
}
