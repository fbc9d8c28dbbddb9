#pragma once

#include "propdeck.h"

#include <iosfwd>
#include <string>

class PrintSimProcess;

// The server's working day during the printsim road: asks the module's server-data session
// (through its table) about the server's features, has printsimd play its scenario's timeline
// (jobs come, change and print, a device pauses, a feature changes, connections drop, the
// server restarts), asks again, acts on a job through the table before and after, and prints
// what printsimd logged meanwhile: each event it sent and which request forms it saw.
enum class TimelineOutcome
{
    Ended,
    ServerEnded, // printsimd ended before its timeline did
    TimedOut,
};
TimelineOutcome RunServerTimeline(const SDMFuncList& table, const PrintSimProcess& server,
                                  const std::wstring& jobId, std::ostream& out);
