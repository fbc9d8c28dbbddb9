#pragma once
// The data of the events the simulated server sends: a job event is one marshalled block of a
// ConcordJobEventData record (c10's jobm.ops); a thumbnail is the image, a NUL and the job
// identifier.

#include "printsim/Scenario.h"

#include <ccore/ccore.h>

#include <cstdint>
#include <vector>

namespace printsim {

// One record as an event's data: the marshalled block of "%0*{" over the record's tables.
std::vector<uint8_t> MarshalRecord(const void* record, const char* format,
                                   const ConcordOffset* offsets);

std::vector<uint8_t> JobEventPayload(const JobEvent& event);
std::vector<uint8_t> ThumbnailPayload(const ThumbnailEvent& event);

} // namespace printsim
