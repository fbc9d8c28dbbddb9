#pragma once
// Records of c10's own services that callers see beside those its tables generate (the records
// that travel are declared in the tables: ConcordAttributeValue in attr.ops, the job event's
// wire form ConcordJobEventData in jobm.ops).

#include "cbasic_types.h"

#include <cstdint>

extern "C" {

// A job identifier in a caller's buffer: at most 63 bytes and a NUL.
typedef char ConcordJobId[64];

// One job event of the server. Delivered events live for the callback only; a copy made with
// JOBM_duplicateConcordJobEvent goes back through JOBM_freeConcordJobEvent.
typedef struct ConcordJobEvent
{
    int32_t type;                  // ConcordJobEventType, 0 to 9
    char* jobId;                   // may be null
    int32_t pageNumber;            // the page of a page-printed event (type 5)
    int32_t reserved[3];           // keeps the attribute list the seventh field
    ConcordAttributes* attributes; // the reported attributes, may be null
    ConcordServerHandle* server;   // the connection the event came on; not owned
} ConcordJobEvent;

typedef void (*ConcordJobEventCallback)(ConcordJobEvent* event, void* userData);

} // extern "C"

// The events of these codes reach the connections that asked for them (con_set_interest).
constexpr int32_t ConcordJobEventCode = 68500;
constexpr int32_t ConcordThumbnailEventCode = 68510;
