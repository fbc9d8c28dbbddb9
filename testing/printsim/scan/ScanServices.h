#pragma once
// The scan family's services (cscan's SCAN interface), one registration function per group. A
// request that does not read as the table's request format is refused with -10 as the call's
// status; every other answer is a reply in the table's reply format whose result says how the
// call went: -12 a session that is not open, -15 an unknown mailbox, engine box or job of a
// mailbox, -2 a wrong password or user, -50 an unknown job, -18 an unknown attribute key, -1 an
// attribute without key or value or a mailbox without name, -203 a control call without a
// running scan, -14 a mailbox that exists.

#include "printsim/ServiceRegistry.h"

#include <cstdint>

namespace printsim::scan {

constexpr int32_t BadParam = -1;
constexpr int32_t AccessDenied = -2;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t ItemExists = -14;
constexpr int32_t ItemNotFound = -15;
constexpr int32_t KeyNotFound = -18;
constexpr int32_t JobNotFound = -50;
constexpr int32_t ScanIdle = -203;

// The version of the interface this server speaks.
constexpr int32_t VersionMajor = 1;
constexpr int32_t VersionMinor = 6003;

// A chunk of scan data is at most this long, whatever the capacity asked for.
constexpr int32_t MaxChunkBytes = 16 * 1024 * 1024;

void RegisterSessions(ServiceRegistry& registry);
void RegisterJobLists(ServiceRegistry& registry);
void RegisterScanData(ServiceRegistry& registry);
void RegisterScanControl(ServiceRegistry& registry);
void RegisterMailboxes(ServiceRegistry& registry);
void RegisterMailboxObjects(ServiceRegistry& registry);
void RegisterMailboxJobs(ServiceRegistry& registry);
void RegisterSavedAttributes(ServiceRegistry& registry);
void RegisterPageInfo(ServiceRegistry& registry);

} // namespace printsim::scan
