#pragma once

#include "PPDXGroup.h"
#include "PPDXGroups.h"

// A group that lists roll-downs; its parent is a property page. The list is the pane's, the
// roll-downs are the model's.
class PPDXScrollPane : public PPDXGroup
{
public:
    PPDXScrollPane() = default;
    PPDXScrollPane(const char* keyword, const CFString& displayName, bool visible)
        : PPDXGroup(keyword, displayName, visible)
    {}
    PPDXScrollPane(Settings& store, int32_t id) : PPDXGroup(store, id) {}

    PPDXGroups& RollDowns() { return m_rollDowns; }

protected:
    uint32_t KindMarker() const override { return tagScrollPane; }

private:
    PPDXGroups m_rollDowns;
};
