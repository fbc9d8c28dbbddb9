#pragma once
// Records of c10's own services, beside those of cbasic, with the record tables that marshal
// them. The tables list the fields last first; a field they leave out does not travel.

#include "cbasic_types.h"

#include <cstddef>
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

// One value of a description-file key with its sub-attributes; released with ATTR_freeValue.
typedef struct ConcordAttributeValue
{
    char* name;
    ConcordAttributes* subAttributes; // may be null
} ConcordAttributeValue;

} // extern "C"

// The events of these codes reach the connections that asked for them (con_set_interest).
constexpr int32_t ConcordJobEventCode = 68500;
constexpr int32_t ConcordThumbnailEventCode = 68510;

// Fields last first: attributes, page number, job identifier, type.
inline const char g_ConcordJobEvent_fmt[] = "%0*{%n%0s%n";
inline const ConcordOffset g_ConcordJobEvent_offsets[] = {
    sizeof(ConcordJobEvent),
    offsetof(ConcordJobEvent, attributes),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_fmt),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_offsets),
    offsetof(ConcordJobEvent, pageNumber),
    offsetof(ConcordJobEvent, jobId),
    offsetof(ConcordJobEvent, type),
};

// Fields last first: sub-attributes, name.
inline const char g_ConcordAttributeValue_fmt[] = "%0*{%0s";
inline const ConcordOffset g_ConcordAttributeValue_offsets[] = {
    sizeof(ConcordAttributeValue),
    offsetof(ConcordAttributeValue, subAttributes),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_fmt),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_offsets),
    offsetof(ConcordAttributeValue, name),
};
