#pragma once
// What the simulated manager interface holds for its marshalling self-tests and its server
// control and diagnostic operations (ManagerScenario::diagnostics): what a test sets up for the
// answers, and what the calls carried.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct DiagnosticsScenario
{
    // The records of an _o or _om self-test answer are built from this seed
    // (quarnm/SelfTestSamples.h).
    int32_t selfTestSeed = 1;
    // Entries of an answer, in place of what the request called for (the room an _o call sent,
    // the records an _io call sent, 3 for an _om call, the rows of QUARNM_testTRPCPIA, one value
    // per known counter), so a test can answer more than the caller has room for.
    std::optional<int32_t> answerCount;
    // Counter values by name; the I32 form answers them truncated. Unknown names are skipped.
    std::map<std::string, float> resourceCounters;
    // By operation: what its last call carried. Self-tests: the data as SelfTestSamples' Dump
    // shows it; control operations: the items in the order they travelled ("(null)" for an
    // absent string).
    std::map<std::string, std::string> received;
    std::map<std::string, std::vector<std::string>> items;
    // By operation: the call mode its last call carried.
    std::map<std::string, int32_t> callModes;
};

} // namespace printsim
