#pragma once

#include "JPDlgContainer.h"

#include <wx/arrstr.h>

class CNBitmapButton;
class CNText;
class JPPresetBase;
class wxListBox;

// The manage-presets dialog: the chooser's presets by name, the summary of the selected one in a
// details pane that folds away, and Delete and Rename. Every change goes into the model at once,
// through the chooser; the list follows the model's answers, and m_changed tells the chooser to
// write its file and refill its list after the dialog closed. Built on the chooser's stack for
// one ShowModal; the controls are child windows. GUI thread only.
class JPDlgPresets : public JPDlgContainer
{
public:
    // Height of the details pane and its border: what folding takes away.
    static constexpr int DetailsHeightPx = 210;

    // `presets` (not owned) is the chooser that opens the dialog; `name` the preset to select.
    JPDlgPresets(long session, wxWindow* parent, JPPresetBase* presets,
                 const CStdStr<wchar_t>& title, const wxString& name);

    void CreateUI(long session);
    void InitPresets(const wxString& name);
    // Delete and Rename are enabled exactly while an entry is selected.
    void EnableButtons();
    void GetPresetStrings(const wxString& name);
    // "Preset Name", "Last Modified" and a separator as wide as the pane allows.
    void GetPresetTitle(const wxString& name, wxArrayString& lines);
    void RenamePreset();
    void DeletePreset();
    void ToggleDetails();

    wxListBox* GetList() const { return m_list; }
    CNBitmapButton* GetDetailsButton() const { return m_detailsButton; }
    CNText* GetDetails() const { return m_details; }
    bool AreDetailsShown() const { return m_detailsShown; }
    int GetDeleteId() const { return m_deleteId; }
    int GetRenameId() const { return m_renameId; }

    bool m_changed = false; // a preset was renamed or deleted; read by the chooser

private:
    void OnListBox(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    // The entry other than `except` whose name equals `name` ignoring case; wxNOT_FOUND.
    int FindOtherEntry(const wxString& name, int except) const;
    void ShowEntry(int index);
    // A line of dashes as wide as the details pane allows, clear of its scroll bar.
    wxString Separator();

    int m_deleteId;
    int m_renameId;
    wxListBox* m_list = nullptr;
    CNBitmapButton* m_detailsButton = nullptr;
    bool m_detailsShown = true;
    CNText* m_details = nullptr;
    JPPresetBase* m_presets; // not owned: the chooser outlives the dialog
};
