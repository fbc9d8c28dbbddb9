#pragma once

#include "QnSubGroup.h"

#include <cstdint>
#include <vector>

class QnControl;

// One feature panel: (group key, display name), its sub-groups in creation order and its controls
// in panel order. The controls are owned by the group store's map; the group only lists them.
struct QnGroup : KeyValue
{
    explicit QnGroup(const KeyValue& keyAndName) : KeyValue(keyAndName) {}

    // Window-only groups (icon ids 2500, 2509, 2514, 2515) hold no controls of the model.
    bool IsUIGroup() const;
    // Hidden when it has no control or every control is hidden.
    bool IsHidden() const;
    // Visible when at least one visible control carries the sub-group key.
    bool IsSubGroupHidden(const std::wstring& subGroupKey) const;
    // The first sub-group with the key, or null.
    QnSubGroup* FindSubGroup(const std::wstring& subGroupKey);
    const QnSubGroup* FindSubGroup(const std::wstring& subGroupKey) const;
    // Index of the control in the list, or -1.
    int32_t GetControlIndex(const QnControl* control) const;

    std::vector<QnSubGroup> subGroups;
    std::vector<QnControl*> controls; // not owned
    int32_t iconId = -1;
    signed char hotKey = 0; // 0: none
};
