#pragma once

#include <string>

// deckrun's road against the simulated print server: starts printsimd on the scenario, loads
// the module, opens the module's own server-data session on it (SDMInitialize with a ticket,
// downloading the description files into a private folder, logged in as the scenario's first
// user), prints a summary of the server-data document the table hands out, drives the
// job-properties road over that table with the jobs of "jobs.txt" beside the scenario, lists
// what the session received and told its hosts meanwhile (SessionJournal.h), and ends with
// SDMTerminate and SDMDllEnd. Prints each step to standard output and each fault to
// standard error; the password is never printed. `withWindow` as for RunHostRoad; `locale` is the
// locale the session asks the server's data in. Returns deckrun's exit status (main.cpp).
int RunServerRoad(const std::string& scenario, const std::string& modulePath, bool withWindow,
                  const std::string& locale);
