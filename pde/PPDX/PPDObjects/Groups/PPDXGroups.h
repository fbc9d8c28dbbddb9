#pragma once

#include "PPDXElement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PPDXGroup;
class Settings;

// Count item of the groups in the settings store; elements follow from 4001.
constexpr uint32_t kGroupTag = 4000;
constexpr int32_t kGroupCount = 4002;

// A list of groups of every kind (the model's, or a scroll pane's roll-downs). It does not own
// them. First/Next share one cursor. Main thread only.
class PPDXGroups
{
public:
    PPDXGroups() = default;
    // The groups Save wrote; the groups made go to owner.
    PPDXGroups(Settings& store, OwnedElements& owner);
    PPDXGroups(const PPDXGroups&) = delete;
    PPDXGroups& operator=(const PPDXGroups&) = delete;
    virtual ~PPDXGroups() = default;

    void Add(PPDXGroup* group);
    // The groups the display options admit, in order.
    PPDXGroup* First();
    PPDXGroup* Next();
    // The first group of the whole list whose keyword equals (exact) or contains the text.
    PPDXGroup* Find(const char* keyword, bool exact) const;
    // No group was added (always true under display options other than 0 to 3).
    bool Empty() const;
    // The number of groups First/Next give.
    int64_t Count() const;
    std::size_t Size() const { return m_groups.size(); }

    // Writes the count and each group First/Next gives under ids from 4001.
    int32_t Save(Settings& store);

private:
    PPDXGroup* NextAdmitted();

    std::vector<PPDXGroup*> m_groups;
    std::size_t m_cursor = 0;
};
