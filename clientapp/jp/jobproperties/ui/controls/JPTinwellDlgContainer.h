#pragma once

#include "JPUIContainer.h"

#include "KeyValue.h"

#include <vector>

// The hidden control container of the expert colour dialog. Beyond its base it settles a
// constrained change between two of the dialog's own items without the constraint dialog: the
// other items take the model's proposal, and the keys changed that way join the dialog's backup
// so that Cancel restores them. GUI thread only.
class JPTinwellDlgContainer : public JPUIContainer
{
public:
    JPTinwellDlgContainer(long session, wxWindow* parent);
    ~JPTinwellDlgContainer() override;

    // True when every pair's key has an item here; true for an empty list.
    bool ControlsHaveUI(const std::vector<KeyValue>& pairs);
    // False, so that the constraint dialog opens, when the conflict involves a key without an
    // item here; otherwise applies the proposal (none when the model has no solution), writes
    // the item's value again with the changed keys' enforcement off and answers true.
    bool HandleSpecialConstraint(JPUIBase* item) override;

private:
    // The key's proposed value goes into the model and is shown wherever the key is shown.
    void ApplyProposedValue(JPUIBase* item, const KeyValue& proposal);
};
