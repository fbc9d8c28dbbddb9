#pragma once
// One step of a scenario's timeline as a change of the server's state (StateChanges.h).

#include "printsim/ServerState.h"

namespace printsim {

// A step on a job or device the state lacks changes nothing and says so in the log.
void PlayStep(ServerData& data, const TimelineStep& step);

} // namespace printsim
