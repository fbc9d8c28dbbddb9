#pragma once
// Records of c10's own services that callers see beside those its tables generate (the records
// that travel are declared in the tables: ConcordAttributeValue and ConcordAttrEvent in attr.ops,
// the job event's wire form ConcordJobEventData in jobm.ops, the server's records in server.ops,
// the device's in dev.ops, the accounting event's wire form in acct.ops), and the callbacks of
// the event streams. A record delivered to a callback lives for the callback only.

#include "cbasic_types.h"

#include <cstdint>

extern "C" {

// A job identifier in a caller's buffer: at most 63 bytes and a NUL.
typedef char ConcordJobId[64];

// A user name in a caller's buffer: at most 127 bytes and a NUL.
typedef char ConcordUserName[128];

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

// One event of the job log, as the accounting event stream delivers it.
typedef struct ConcordExtendedAccountingEvent
{
    int32_t type;                  // 0 record added, 1 changed, 2 removed
    int64_t recordNumber;          // the job log's record number
    ConcordAttributes* attributes; // the record's attributes, may be null
    ConcordServerHandle* server;   // the connection the event came on; not owned
} ConcordExtendedAccountingEvent;

typedef void (*ConcordAccountingEventCallback)(ConcordExtendedAccountingEvent* event,
                                               void* userData);

struct ConcordServerEvent;
struct ConcordDeviceEvent;
struct ConcordAttrEvent;
typedef void (*ConcordServerEventCallback)(struct ConcordServerEvent* event, void* userData);
typedef void (*ConcordDeviceEventCallback)(struct ConcordDeviceEvent* event, void* userData);
typedef void (*ConcordAttrEventCallback)(struct ConcordAttrEvent* event, void* userData);

// One server a discovery found, as its callback receives it: the server's identification, its
// display name (either may be null), entryCount pairs of texts as two parallel lists (second
// texts first) and its attributes (may be null).
typedef struct ConcordDiscoveredCalderEx
{
    char* firstText;
    char* secondText;
    char** secondTexts;
    char** firstTexts;
    int32_t entryCount;
    ConcordAttributes* attributes;
} ConcordDiscoveredCalderEx;

typedef void (*ConcordDiscoveryCallback)(ConcordDiscoveredCalderEx* server, void* userData);

// One server of a range lookup: identification, display name and the address it answers at.
typedef struct ConcordDiscoveredCalder
{
    char* firstText;
    char* secondText;
    char* thirdText;
} ConcordDiscoveredCalder;

} // extern "C"

// The events of these codes reach the connections that asked for them (con_set_interest).
constexpr int32_t ConcordJobEventCode = 68500;
constexpr int32_t ConcordThumbnailEventCode = 68510;
constexpr int32_t ConcordServerEventCode = 68520;
constexpr int32_t ConcordDeviceEventCode = 68530;
constexpr int32_t ConcordAttrEventCode = 68540;
constexpr int32_t ConcordAccountingEventCode = 68550;
