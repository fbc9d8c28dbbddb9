#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the workflow client stand-in answers, read from the file MR2CLIENT_SCENARIO names. One
// entry a line; "#" starts a comment line; fields are separated by a tab:
//
//   workflow <number> <folder> <workflow> <display name>   one record of the list, in order
//   login refused                                         MROpenSession leaves the handle 0
//   fail <call>                                           the call returns an error: enum,
//                                                         modules, jobdata, create, duplicate,
//                                                         update or delete
//   create-id <id>                                        the id MRCreateNewJobEx writes
//   duplicate-id <id>                                     the id MRDuplicateJob writes
//   data <text>                                           a line the exchange files receive
//
// "create-id" or "duplicate-id" without an id writes nothing into the buffer. Without the file,
// or without an entry, the list is empty, the login succeeds and new ids are "MR-1", "MR-2", ...
struct WorkflowScenario
{
    struct Record
    {
        uint32_t number = 0;
        std::string folder;
        std::string workflow;
        std::string name;
    };

    std::vector<Record> records;
    bool loginRefused = false;
    std::set<std::string> failingCalls;
    std::map<std::string, std::optional<std::string>> ids; // by call: "create", "duplicate"
    std::vector<std::string> data;

    // The scenario of MR2CLIENT_SCENARIO; also MR2CLIENT_FAIL ("open" or another call) fails
    // that call. Unknown lines are ignored.
    static WorkflowScenario Load();
};
