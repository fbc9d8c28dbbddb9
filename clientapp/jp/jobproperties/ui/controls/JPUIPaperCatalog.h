#pragma once

#include "DialogItemRoles.h"
#include "JPUIComboBox.h"

class JPDlgContainer;

// The paper catalog key's control (kind 14): a combo box of the catalog's entries with a
// "Select" button that opens the catalog dialog. Choosing an entry applies its media settings,
// but only when none of the controls they would change is disabled; the combo box's tooltip
// lists the entry's settings. In the lock-editing window it locks every media key the catalog
// drives with its own. GUI thread only.
class JPUIPaperCatalog : public JPUIComboBox, public PaperCatalogRole
{
public:
    // In a feature panel.
    JPUIPaperCatalog(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    // In a job dialog, which then checks and applies the entries on its controls.
    JPUIPaperCatalog(long session, JPDlgContainer* dialog, const CStdStr<wchar_t>& key,
                     const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& names,
                     int style);

    int GetUIType() const override;
    // Green for an entry loaded in a tray.
    bool GetOptionColor(const CStdStr<wchar_t>& optionKey, wxColour& colour) const override;
    // Whether the selected entry may be applied; warns with the blocking controls when not.
    bool CanBePopulated() override;
    // Applies the selected entry's settings: 0, or the session's refusal.
    int PopulateCatalogEntry() override;
    void PopulatePaperCatalog() override;
    void SetPPDValueToolTips();
    long SetControlFromUI() override;
    bool SetUIFromControl() override;
    bool SetControlLocked(bool lock) override;
    void ResetOptions() override;
    void OnButton(wxCommandEvent& event) override;

    // The warning about an entry that cannot be applied: the sentence naming the entry, then one
    // line "name: value" per blocker.
    static wxString BlockedMessage(const wxString& entry, const std::vector<KeyValue>& blockers);

private:
    void AddSelectButton();
    CStdStr<wchar_t> CurrentEntry() const;
    // Shows the model's setting; false when the model has none or the combo box lacks it.
    bool ShowsModelSetting();

    JPDlgContainer* m_dlgContainer = nullptr; // not owned; null in a feature panel
};
