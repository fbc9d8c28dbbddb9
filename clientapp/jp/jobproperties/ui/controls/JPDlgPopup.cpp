/*
 * Hosts one JPUIPopup child in a modal dialog and turns its close event into the dialog's result.
 * CreateUI must come first, since the other methods skip their popup work while the pointer is
 * null. The popup is then sized, polled and shown until OnPopupClose ends the loop.
 */
#include "JPDlgPopup.h"

#include "JPUIPopup.h"

#include "JPResourceManager.h"

JPDlgPopup::JPDlgPopup(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER)
{
    BindEvents();
}

void JPDlgPopup::BindEvents()
{
    Bind(wxEVT_ACTIVATE, &JPDlgPopup::OnActivate, this);
    Bind(wxEVT_COMMAND_DROPDOWN_CLOSED, &JPDlgPopup::OnPopupClose, this);
}

void JPDlgPopup::CreateUI(long session, const wxString& key)
{
    m_pPopup = new JPUIPopup(session, this, key);
}

void JPDlgPopup::CreateUI(long session, const wxString& key, const wxArrayString& texts)
{
    m_pPopup = new JPUIPopup(session, this, key, texts);
}

void JPDlgPopup::CreateUI(long session, const wxString& key, const std::vector<wxBitmap>& pictures)
{
    m_pPopup = new JPUIPopup(session, this, key, pictures);
}

void JPDlgPopup::SetBestSize(wxPoint& point, int height)
{
    if (m_pPopup == nullptr)
        return;
    m_pPopup->SetBestSize(point, height);
    // Read after the popup has sized itself, so the dialog wraps its final size.
    const wxSize size = m_pPopup->GetSize();
    SetSize(point.x, point.y, size.GetWidth(), size.GetHeight(), wxSIZE_AUTO);
}

int JPDlgPopup::ShowModal()
{
    // Polling must start first, because the base call returns only when the dialog ends.
    if (m_pPopup != nullptr)
        m_pPopup->StartPolling();
    return wxDialog::ShowModal();
}

void JPDlgPopup::OnActivate(wxActivateEvent& event)
{
    if (m_pPopup != nullptr)
        m_pPopup->OnActivate(event); // records the keys held now and skips the event
}

void JPDlgPopup::OnPopupClose(wxCommandEvent& event)
{
    if (m_pPopup == nullptr)
        return;
    // The event's id becomes the result of ShowModal.
    if (event.GetEventObject() == m_pPopup && !m_pPopup->IsEndedByReturnKey()) {
        EndModal(event.GetId());
        return;
    }
    m_pPopup->StartPolling();
}
