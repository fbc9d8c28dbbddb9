#pragma once
// What the framework's discovery reports of a server, as the discovered-server record.

#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"

#include "c10.h"

namespace quarn_ap_internal_framework {

// A text the record holds only when present and not empty; each pair's second text only with
// its first; an attribute's value only with its key; an attribute without flag array keeps the
// previous one's flag.
CDiscoveredDataSrcInfo DiscoveredServerOf(const ConcordDiscoveredCalderEx& server);

// The discovery's callback, on a thread of the framework: hands the record of each server found
// to the caller's DiscoveryCallback (`userData`). What the caller's callback throws ends there:
// it must not unwind through the framework's thread.
void HCallbackDiscovery(ConcordDiscoveredCalderEx* server, void* userData);

} // namespace quarn_ap_internal_framework
