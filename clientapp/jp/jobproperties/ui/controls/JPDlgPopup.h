#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <vector>

class JPUIPopup;
class wxActivateEvent;

// The borderless modal dialog that carries one drop-down chooser over a cell of a table-like
// view and ends as soon as the chooser closes, with its close code (5100 OK, 5101 cancel). A
// close on a Return that the chooser's text field did not see keeps it open and polling. The
// opener creates it, fills it (CreateUI), places it (SetBestSize), loads the chooser's value,
// runs it and reads the chooser after OK. The chooser is a child window. GUI thread only.
class JPDlgPopup : public wxDialog
{
public:
    explicit JPDlgPopup(wxWindow* parent);

    // The chooser of the option key.
    void CreateUI(long session, const wxString& key);
    // A chooser offering the texts.
    void CreateUI(long session, const wxString& key, const wxArrayString& texts);
    // A chooser offering the pictures.
    void CreateUI(long session, const wxString& key, const std::vector<wxBitmap>& pictures);
    // The chooser places itself for the cell at `point` (screen) `height` high, and the dialog
    // takes its place and size; `point` becomes that place.
    void SetBestSize(wxPoint& point, int height);
    // Polls the chooser while the modal loop runs; the chooser's close code.
    int ShowModal() override;

    JPUIPopup* GetPopup() const { return m_pPopup; }

private:
    void BindEvents();
    void OnActivate(wxActivateEvent& event);
    void OnPopupClose(wxCommandEvent& event);

    JPUIPopup* m_pPopup = nullptr; // a child window; null until CreateUI
};
