#pragma once

#include "JPUIBaseControl.h"

class CNTextCtrl;

// The option control of free-text options (text notes, file paths, passwords, and the texts of
// the mixed-media and watermark dialogs): one filtered text field whose size, masking and
// accepted characters follow the option's character limit and flags. It checks the minimum
// length a "MinLength" flag asks for, and fills the field from a folder chooser when a button
// that other code placed in it reports a click; it creates no button itself. The field is the
// control's main window and carries its id. GUI thread only.
class JPUIEditText : public JPUIBaseControl
{
public:
    JPUIEditText(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& name, int style);
    JPUIEditText(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // Creates and lays out the field; style bit 0x10000 asks for a single-line field as wide as
    // a limit of 32 characters or more.
    void CreateUI(long session, int style);
    // The field's filter for the option's flags: 0 none, 2 letters, 4 letters and digits, 8
    // digits, 64 the character list (TextEntryRules.h).
    long GetFilter(long session) const;
    // Sets the field's limit only; its tooltip stays.
    void SetMaxLength(int length);
    // A folder chooser starting at `path` (the home folder when empty); true, with `path` set,
    // only when OK chose an existing folder.
    bool OpenFileBrowse(CStdStr<wchar_t>& path);
    CNTextCtrl* GetTextCtrl() const { return m_pText; }

    // --- UIBase ---

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    void SetUISelection(const wxString& text) override;
    void GetUISelection(wxString& text) const override;
    // False after one message box when an entry is shorter than the option's minimum length.
    bool ValidateSetting(wxControl** failing) override;
    // The lock indicator's click as the base handles it; any other button runs the folder
    // chooser and writes a chosen folder into the model.
    void OnButton(wxCommandEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;

private:
    CNTextCtrl* m_pText = nullptr; // child window
};
