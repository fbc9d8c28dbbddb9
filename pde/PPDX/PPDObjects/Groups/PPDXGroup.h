#pragma once

#include "PPDXElement.h"

// Kind markers of groups in the settings store.
constexpr uint32_t tagGroup = FourCharTag("gGrp");
constexpr uint32_t tagRollDown = FourCharTag("RlDn");
constexpr uint32_t tagScrollPane = FourCharTag("ScPn");

// A plain group of controls, without list of its own; the base of roll-downs and scroll panes.
class PPDXGroup : public PPDXElement
{
public:
    PPDXGroup() = default;
    PPDXGroup(const char* keyword, const CFString& displayName, bool visible)
        : PPDXElement(keyword, displayName, visible)
    {}
    PPDXGroup(Settings& store, int32_t id) : PPDXElement(store, id) {}

    // The element items and the kind marker.
    int32_t Save(Settings& store, int32_t id) const override;

protected:
    virtual uint32_t KindMarker() const { return tagGroup; }
};
