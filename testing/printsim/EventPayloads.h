#pragma once
// The data of the events the simulated server sends: a job event is one marshalled block of a
// ConcordJobEventData record (c10's jobm.ops); a thumbnail is the image, a NUL and the job
// identifier.

#include "printsim/Scenario.h"

#include <cstdint>
#include <vector>

namespace printsim {

std::vector<uint8_t> JobEventPayload(const JobEvent& event);
std::vector<uint8_t> ThumbnailPayload(const ThumbnailEvent& event);

} // namespace printsim
