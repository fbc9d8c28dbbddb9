#pragma once
// The C callbacks of the event streams a connect starts. The RPC libraries call them on their
// own threads; each hands the event to the data manager and drops an event or user data that is
// missing.

#include "c10.h"
#include "cquarn.h"
#include "cscan.h"

#include <cstdint>

extern "C" {

void HCallbackServerEvent(ConcordServerEvent* event, void* userData);
void HCallbackDeviceEvent(ConcordDeviceEvent* event, void* userData);
int32_t HCallbackJobStatusEvent(ConcordJobSummaryEvent* event, void* userData);
void HCallbackJobEvent(ConcordJobEvent* event, void* userData);
void HCallbackJobLogEvent(ConcordExtendedAccountingEvent* event, void* userData);
void HCallbackAttrEvent(ConcordAttrEvent* event, void* userData);
// The server is found by the name of the event's connection; an event of a server the data
// manager does not know is dropped.
void HCallbackScanEvent(ConcordScanEventEx* event);
// The monitor hands over the server's name in place of the user data.
void HCallbackMonitorServer(void* serverName, int32_t result);

} // extern "C"
