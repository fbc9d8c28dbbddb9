#pragma once

#include "JPConstraintDialog.h"
#include "JPDlgContainer.h"

#include <vector>

class CNListCtrl;
class wxFlexGridSizer;

// What the dialog shows and proposes: the model's pending conflict and its resolver's answer.
struct JPConstraintProposal
{
    std::vector<KeyValue> conflicts;   // the refused change first, then the settings in its way
    std::vector<KeyValue> resolutions; // per proposed change: (key, current), (key, proposed)
    bool solved = false;               // the resolver found a solution
};

// The conflict dialog: lists the settings that forbid a refused change and the resolver's
// proposed new values; OK applies them (backing each key up, so that a job dialog above can undo
// them) and then the refused change, Cancel applies nothing. When every proposed change is one
// the model resolves automatically the dialog is never shown: with apply-on-OK it applies them
// while it is built and answers OK, without it it only answers OK with the proposal.
// Built on the opener's stack for one modal run. GUI thread only.
class JPDlgConstraint : public JPDlgContainer, public JPConstraintDialog
{
public:
    // The model's pending conflict (QnControlInfo::GetConstraintInfo).
    JPDlgConstraint(long session, wxWindow* parent, const CStdStr<wchar_t>& title, bool applyOnOK);
    // A proposal given by the caller.
    JPDlgConstraint(long session, wxWindow* parent, const CStdStr<wchar_t>& title, bool applyOnOK,
                    JPConstraintProposal proposal);

    // ResultOK at once when the automatic resolutions were taken; ResultCancel at once when they
    // were refused (the mixed-media warning was cancelled); else the modal run's button id.
    int ShowModal() override;
    // The proposed values in order, then the refused change.
    void GetKeySettings(std::vector<KeyValue>& pairs) const override;
    const JPSettingsBackup& GetBackupSettings() const override { return m_backup; }
    void SetContainer(UIContainer* container) override { UIDlgContainer::SetContainer(container); }
    // Writes GetKeySettings into the model; false, nothing written, when the user cancelled the
    // warning that mixed media would be deleted.
    bool ApplyResolutions();
    void OnCommandEvent(wxCommandEvent& event) override;

    // Whether the dialog was resolved without being shown.
    bool IsAutomatic() const { return m_automatic; }
    CNListCtrl* GetResolutionTable() const { return m_table; }

private:
    void CreateUI(long session);
    void AddConflictItems(long session, wxFlexGridSizer* grid);
    // The column titles over the conflict rows' name and value columns.
    void AlignConflictColumns(wxFlexGridSizer* headers, wxFlexGridSizer* conflicts,
                              wxWindow* itemTitle);
    // Fills and measures the table: its column widths are added to `width`. True when every
    // proposed value can be set.
    bool AddResolutionItems(CNListCtrl* table, bool& allAutomatic, int& width);
    // The table's height for the proposal; a table that scrolls widens `extraWidth`.
    int ResolutionTableHeight(int& extraWidth);
    wxString DisplayName(const KeyValue& pair) const;
    wxString KeyDisplayName(const CStdStr<wchar_t>& key) const;
    std::size_t ProposedChanges() const { return m_resolutions.size() / 2; }

    std::vector<KeyValue> m_conflicts;
    std::vector<KeyValue> m_resolutions;
    bool m_solved = false;
    bool m_appliedAtOnce = false;
    bool m_automatic = false; // every change automatic: the dialog is not laid out or shown
    bool m_applyOnOK;
    CNListCtrl* m_table = nullptr; // child window; null on the automatic path
};
