#pragma once

#include <iosfwd>

class SampleHost;
struct PropDeckApi;
struct SDMFuncList;
struct SampleJobs;

// Drives the module in the documented host order: begin a server session over the sample
// host's table, wait until it is ready, begin a UI session, hand in the jobs and locked keys,
// read jobs, locked keys and watermarks back, give every block back, end everything. After a UI
// session that saved, the host lays the settings it reads back over its own jobs and hands
// those in again before the window opens. Prints each step and the settings read back; values
// of password settings are not shown.
// `withWindow` says whether the module may show its window (the host left it a display), which
// decides how the end of JP1_1OpenUI is told. Returns 0 when the road ran to its end, 1 when the
// server session never became ready.
int RunHostRoad(const PropDeckApi& api, SampleHost& host, const SampleJobs& jobs, bool withWindow,
                std::ostream& out);
// The same road over a table another provider filled (the module's own server-data session);
// the report then leaves out the provider's side.
int RunHostRoad(const PropDeckApi& api, SDMFuncList* table, const SampleJobs& jobs,
                bool withWindow, std::ostream& out);
