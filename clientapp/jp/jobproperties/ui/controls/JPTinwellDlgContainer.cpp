/*
 * Settles a refused change by writing the model's counter-proposal into the other items and then
 * writing the user's value again. HandleSpecialConstraint drives this: it reads the conflict from
 * the session's model, checks through ControlsHaveUI that the keys are shown here, and passes the
 * chosen pairs to ApplyProposedValue.
 */
#include "JPTinwellDlgContainer.h"

#include "JPDlgContainer.h"
#include "JPUIBase.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"

JPTinwellDlgContainer::JPTinwellDlgContainer(long session, wxWindow* parent)
    : JPUIContainer(session, parent, CStdStr<wchar_t>(), wxDefaultPosition, wxDefaultSize, 0)
{
}

JPTinwellDlgContainer::~JPTinwellDlgContainer() = default;

bool JPTinwellDlgContainer::ControlsHaveUI(const std::vector<KeyValue>& pairs)
{
    for (const KeyValue& pair : pairs) {
        if (GetUIBaseFromKeyword(pair.key) == nullptr)
            return false;
    }
    return true;
}

bool JPTinwellDlgContainer::HandleSpecialConstraint(JPUIBase* item)
{
    if (item == nullptr)
        return false;
    QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    std::vector<KeyValue> conflicts;
    std::vector<KeyValue> changes;
    std::vector<CStdStr<wchar_t>> changedKeys;
    // The model's record still describes the refused change; without a solution the user's
    // value is simply written again below.
    if (model.GetConstraintInfo(conflicts, changes)) {
        if (changes.empty())
            changes = conflicts;
        // Checked before anything is written, so answering false leaves model and items as they
        // were.
        if (!ControlsHaveUI(changes))
            return false;
        // Takes the entries at odd positions: of four pairs, 1 and 3 are applied and 0 and 2
        // passed over; a single pair applies nothing.
        for (std::size_t i = 1; i < changes.size(); i += 2) {
            ApplyProposedValue(item, changes[i]);
            changedKeys.push_back(changes[i].key);
        }
    }
    std::vector<bool> saved;
    // Enforcement is off only around this one write; the states kept in saved are put back right
    // after the item is reset.
    model.SetControlsConstraintEnabled(changedKeys, saved, /*enabled=*/false);
    (void)item->SetControlFromUI();
    item->ResetItems(false);
    model.RestoreControlsConstraintEnabled(changedKeys, saved);
    GetParent()->Refresh(/*eraseBackground=*/true);
    return true;
}

void JPTinwellDlgContainer::ApplyProposedValue(JPUIBase* item, const KeyValue& proposal)
{
    QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    // The backup has to come before the write below, while the model still holds the old value.
    if (auto* dialog = dynamic_cast<JPDlgContainer*>(item->GetParent()))
        dialog->BackupSetting(proposal.key);
    (void)model.SetControlSetting(proposal.key, proposal.value);
    // Every key of the proposal has an item here (ControlsHaveUI).
    if (JPUIBase* shown = GetUIBaseFromKeyword(proposal.key))
        shown->SetUIFromControl();
}
