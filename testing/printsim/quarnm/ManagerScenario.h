#pragma once
// What the simulated manager interface (QUARNM) holds beside the scenario's users and jobs: the
// stored passwords, file mappings, PQM ids, job ids by number and by Keel id and outlines a test
// sets up, and what the calls that only hand something to the server sent. A test builds it
// through Scenario::manager; the calls change it under the state's lock. Passwords are kept for
// the server's answers only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

struct ManagerScenario
{
    std::set<std::string> users{"admin"};                 // whom passwords may be stored for
    std::map<std::string, std::string> storedPasswords; // by user (QUARNM_getBDP, _createBDP)
    std::map<std::string, std::string> fileMappings;    // by name
    std::map<std::string, int32_t> pqmIds;              // by name
    std::map<int32_t, std::string> jobIdsByNumber;
    std::map<int32_t, std::string> jobIdsByKeelId;
    std::map<std::pair<std::string, int32_t>, std::string> outlines; // by name and number
    std::vector<std::string> mappedBooklets;
    std::vector<std::string> importedCatalogs;
    std::vector<std::pair<std::string, std::string>> referenceLines; // name, line
};

} // namespace printsim
