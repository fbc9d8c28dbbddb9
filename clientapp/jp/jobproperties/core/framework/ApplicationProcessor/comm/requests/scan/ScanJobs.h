#pragma once

#include "comm/requests/scan/CDataScan.h"

#include "cscan.h"

namespace quarn_ap_internal_framework {

// True when an attribute keyed "MAILBOX" in any letter case holds exactly `user`.
bool IsJobValidForUser(const char* user, const ScanAttributes* attributes);
// Fills the job from the server's record; missing texts become empty.
void CopyJob(CScanJob& job, const ScanJob& record);
// Appends one pair per entry of the list, in order; missing texts become empty.
void AppendScanAttributes(const ScanAttributes* list, std::vector<KeyValue>& pairs);

} // namespace quarn_ap_internal_framework
