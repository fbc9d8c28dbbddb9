#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxComboBox;

// The small modal dialog that asks for a preset's name: an editable combo box listing the
// existing presets, at most 32 characters, no empty name and none of the chooser's fixed
// entries, and a question before an existing preset's name is taken. It only answers the name;
// its callers save, replace and rename. Lives on the caller's stack for one ShowModal; the
// result is IdSave only when the dialog closed through Save. GUI thread only.
class DlgPresetName : public wxDialog
{
public:
    static constexpr int IdSave = wxID_OK;
    static constexpr int IdCancel = wxID_CANCEL;
    static constexpr std::size_t MaxNameLength = 32;

    DlgPresetName(wxWindow* parent, const wxString& title, const wxArrayString& names,
                  const wxString& proposal);

    // Lists the names and selects the last one equal to `name` ignoring case.
    void InitPresets(const wxString& name);
    // The field's text without leading and trailing spaces (U+0020 only).
    wxString GetName() const;
    // The name as the messages quote it: "(name)" in double quotes.
    wxString GetNameString() const;
    // False for an empty name and for the texts of the chooser's fixed entries, ignoring case.
    bool IsValidName() const;
    // The name differs from `earlier` and is an existing preset's, both ignoring case.
    bool IsDuplicatedName(const wxString& earlier) const;

    wxComboBox* GetCombo() const { return m_combo; }

private:
    void OnComboText(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    wxComboBox* m_combo = nullptr; // child window
    wxString m_lastText;           // the last accepted text, put back when the text grows longer
    wxArrayString m_names;
};
