/*
 * Keeps an ordered list of groups and walks it through one cursor, passing over null entries and
 * groups the current display options do not admit. The store constructor reads the kind marker of
 * each id, creates the matching class and hands ownership to owner; the list itself holds plain
 * pointers, so the groups must outlive it. Save walks with First and Next and therefore moves the
 * cursor of any iteration under way.
 */
#include "PPDXGroups.h"

#include "MacStatus.h"
#include "PPDXControls.h"
#include "PPDXRollDown.h"
#include "PPDXScrollPane.h"
#include "QuarnPPD.h"
#include "Settings.h"

#include <algorithm>

namespace {

constexpr int32_t FirstGroupId = kGroupTag + 1;

std::unique_ptr<PPDXGroup> ReadGroup(Settings& store, int32_t id)
{
    const std::optional<uint32_t> kind =
        FirstSettingsMarker(store, id, {tagGroup, tagRollDown, tagScrollPane});
    if (!kind)
        return nullptr;
    if (*kind == tagGroup)
        return std::make_unique<PPDXGroup>(store, id);
    if (*kind == tagRollDown)
        return std::make_unique<PPDXRollDown>(store, id);
    return std::make_unique<PPDXScrollPane>(store, id);
}

} // namespace

PPDXGroups::PPDXGroups(Settings& store, OwnedElements& owner)
{
    int64_t count = 0;
    GetSettingsNumber(store, kGroupTag, kGroupCount, count);
    // The store's own item count caps a stored count that is too high.
    for (int64_t index = 0; index < count && index < store.Count(); ++index) {
        std::unique_ptr<PPDXGroup> group =
            ReadGroup(store, FirstGroupId + static_cast<int32_t>(index));
        if (!group)
            continue;
        // Add comes before the move, which leaves group null.
        Add(group.get());
        owner.push_back(std::move(group));
    }
}

void PPDXGroups::Add(PPDXGroup* group)
{
    if (group == nullptr)
        return;
    m_groups.push_back(group);
}

PPDXGroup* PPDXGroups::First()
{
    m_cursor = 0;
    return NextAdmitted();
}

PPDXGroup* PPDXGroups::Next()
{
    // The cursor rests on the group last returned, so it must step on before the search resumes.
    if (m_cursor < m_groups.size())
        ++m_cursor;
    return NextAdmitted();
}

PPDXGroup* PPDXGroups::NextAdmitted()
{
    const uint32_t options = QuarnPPD::Options();
    for (; m_cursor < m_groups.size(); ++m_cursor) {
        if (m_groups[m_cursor] != nullptr && m_groups[m_cursor]->OkayToDisplay(options))
            return m_groups[m_cursor];
    }
    return nullptr;
}

PPDXGroup* PPDXGroups::Find(const char* keyword, bool exact) const
{
    // Neither filters by display options nor touches the cursor.
    for (PPDXGroup* group : m_groups) {
        if (group != nullptr && KeywordMatches(*group, keyword, exact))
            return group;
    }
    return nullptr;
}

bool PPDXGroups::Empty() const
{
    // Can be false while Count gives 0, since single groups are not tested for admission here.
    return QuarnPPD::Options() > kDisplayAll || m_groups.empty();
}

int64_t PPDXGroups::Count() const
{
    const uint32_t options = QuarnPPD::Options();
    return std::count_if(m_groups.begin(), m_groups.end(), [options](const PPDXGroup* group) {
        return group != nullptr && group->OkayToDisplay(options);
    });
}

int32_t PPDXGroups::Save(Settings& store)
{
    // A thousandth group would take the ids of the controls' items.
    if (m_groups.size() >= static_cast<std::size_t>(kControlTag - kGroupTag))
        return MacStatus::ParamErr;
    // Counts all entries, while the loop below writes only admitted ones under consecutive ids:
    // with 5 entries and 3 admitted, the store constructor finds no marker for the last two ids
    // and skips them.
    int32_t status = AddSettingsNumber<int64_t>(store, kGroupTag, kGroupCount,
                                                static_cast<int64_t>(m_groups.size()));
    int32_t id = FirstGroupId;
    for (PPDXGroup* group = First(); group != nullptr && status == MacStatus::NoErr; group = Next())
        status = group->Save(store, id++);
    return status;
}
