/*
 * Answers visibility and lookup questions about one panel by scanning its lists on each call;
 * nothing is cached, so a changed hidden flag or sub-group key shows at once.
 */
#include "QnGroup.h"

#include "QnControl.h"

#include <algorithm>

bool QnGroup::IsUIGroup() const
{
    return iconId == 2500 || iconId == 2509 || iconId == 2514 || iconId == 2515;
}

bool QnGroup::IsHidden() const
{
    return std::all_of(controls.begin(), controls.end(),
                       [](const QnControl* control) { return control->IsHidden(); });
}

bool QnGroup::IsSubGroupHidden(const std::wstring& subGroupKey) const
{
    return std::none_of(controls.begin(), controls.end(), [&subGroupKey](const QnControl* c) {
        return c->GetSubGroupKeyword() == subGroupKey && !c->IsHidden();
    });
}

QnSubGroup* QnGroup::FindSubGroup(const std::wstring& subGroupKey)
{
    for (QnSubGroup& subGroup : subGroups) {
        if (subGroup.key == subGroupKey)
            return &subGroup;
    }
    return nullptr;
}

const QnSubGroup* QnGroup::FindSubGroup(const std::wstring& subGroupKey) const
{
    // The other overload only reads, and the result becomes const again here.
    return const_cast<QnGroup*>(this)->FindSubGroup(subGroupKey);
}

int32_t QnGroup::GetControlIndex(const QnControl* control) const
{
    // Matches by address, so another control with the same keyword gives -1.
    auto it = std::find(controls.begin(), controls.end(), control);
    return it == controls.end() ? -1 : static_cast<int32_t>(it - controls.begin());
}
