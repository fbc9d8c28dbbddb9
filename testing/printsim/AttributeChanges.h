#pragma once
// A device attribute of the simulated server changes (ServerData::jobRequests.attributeValues,
// what ATTR_getAttributeValues answers): its subscribers receive an attribute event with the
// device, the key and the new value. The trays and toners of a device are such attributes,
// under the keys the server-data session reads ("vidInput2CurrentLevel",
// "vidMarkerSupply1Level"); a level that falls to low (at most a tenth of the supply's
// capacity) or to out (0) also sends the device's first message, "Tray 2: paper low",
// "Tray 2: paper out", "Cyan toner low" or "Cyan toner out".

#include "printsim/ServerState.h"

#include <cstdint>
#include <string>

namespace printsim {

// The attribute event's type: a device attribute took a new value.
constexpr int32_t AttributeChangedEvent = 0;

// False for a device index the scenario lacks.
bool SetDeviceAttribute(ServerData& data, int32_t deviceIndex, const std::string& key,
                        const std::string& value);

} // namespace printsim
