#pragma once

#include "PPDXControls.h"
#include "PPDXGroup.h"

// A group that lists controls; its parent is a scroll pane. The list is the roll-down's, the
// controls are the model's.
class PPDXRollDown : public PPDXGroup
{
public:
    PPDXRollDown() = default;
    PPDXRollDown(const char* keyword, const CFString& displayName, bool visible)
        : PPDXGroup(keyword, displayName, visible)
    {}
    PPDXRollDown(Settings& store, int32_t id) : PPDXGroup(store, id) {}

    PPDXControls& Controls() { return m_controls; }

protected:
    uint32_t KindMarker() const override { return tagRollDown; }

private:
    PPDXControls m_controls;
};
