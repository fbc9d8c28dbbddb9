#pragma once
// The subscriber callbacks of the job-summary subscriptions. A summary handed to a callback
// belongs to the library and is valid during the callback only; a subscriber that keeps one
// copies it with SPECIAL_duplicateConcordJobSummaryEvent. Results are ignored.

#include <stdint.h>

extern "C" {

typedef struct ConcordJobSummaryEvent ConcordJobSummaryEvent;

typedef int32_t (*SpecialSummaryCallback)(ConcordJobSummaryEvent* summary);
typedef int32_t (*SpecialSummaryCallbackWithData)(ConcordJobSummaryEvent* summary,
                                                  void* userData);

} // extern "C"
