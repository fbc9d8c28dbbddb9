#pragma once
// Changes of the scan service's scanner (scan/ScannerState.h) and the scanner alerts they send
// to the connections that asked for them: a condition raised sends its alert, the end of every
// condition the cleared alert; each alert's data are its message with a NUL, or none. Like
// StateChanges.h, each puts its events and a log line in the data's outbox.

#include "printsim/ServerState.h"
#include "printsim/scan/ScannerState.h"

#include <string>

namespace printsim {

// The condition stands with the message; false (nothing sent) when it stood already.
bool RaiseScannerAlert(ServerData& data, ScannerCondition condition, const std::string& message);
// Every standing condition ends; false (nothing sent) when none stood.
bool ClearScannerAlerts(ServerData& data, const std::string& message);
// The disk is full while its scan jobs hold more pages than it takes: passing the limit raises
// the condition, fitting again ends it, with the cleared alert when no other condition stands.
void CheckScannerDisk(ServerData& data);

} // namespace printsim
