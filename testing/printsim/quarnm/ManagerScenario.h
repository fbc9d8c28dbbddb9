#pragma once
// What the simulated manager interface (QUARNM) holds beside the scenario's users and jobs: the
// stored passwords, file mappings, PQM ids, job ids by number and by Keel id and outlines a test
// sets up, and what the calls that only hand something to the server sent. A test builds it
// through Scenario::manager; the calls change it under the state's lock. Passwords are kept for
// the server's answers only.

#include "printsim/quarnm/DiagnosticsScenario.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

// One entry of QUARNM_locl_addString(s), in the operation's parameter order; absent strings
// are nullopt.
struct LocalizedStringEntry
{
    std::optional<std::string> string1, string2, string3;
    int32_t number1 = 0;
    int32_t number2 = 0;
    std::optional<std::string> string4;
};

// One path of an FSP path list with its three credentials.
struct FspPath
{
    std::optional<std::string> path, credential1, credential2, credential3;
};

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
    // Secure print, by the id the operations send: the password-secured jobs (a job list answers
    // `second` entries from index `first`, whatever room the client sent, so a test can send
    // more than fits), the passwords added and the document-user-information settings.
    std::map<int32_t, std::vector<std::string>> securedJobs;
    std::map<int32_t, std::optional<std::string>> securePrintPasswords;
    std::map<int32_t, int32_t> preservedUserInfo;
    // Server dictionaries: keys and values by dictionary name; the loads, saves and encryptions
    // asked for (dictionary and second string).
    std::map<std::string, std::map<std::string, std::string>> dictionaries;
    std::vector<std::pair<std::string, std::string>> dictionaryRequests;
    std::vector<LocalizedStringEntry> localizedStrings;
    std::map<int32_t, std::vector<FspPath>> fspPaths; // by scope
    // The string and number items of the last dictionary or localized-string request, in the
    // order they travelled ("(null)" for an absent string).
    std::vector<std::string> lastItems;
    DiagnosticsScenario diagnostics;
};

} // namespace printsim
