/*
 * Saves the element's items first and, if that succeeds, the marker KindMarker supplies.
 */
#include "PPDXGroup.h"

#include "MacStatus.h"
#include "Settings.h"

int32_t PPDXGroup::Save(Settings& store, int32_t id) const
{
    const int32_t status = PPDXElement::Save(store, id);
    return status == MacStatus::NoErr ? AddSettingsMarker(store, KindMarker(), id) : status;
}
