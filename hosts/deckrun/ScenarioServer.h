#pragma once

#include <string>
#include <vector>

// What a host hands the module about a simulated print server: the first user of its scenario
// file and the ids of the scenario's jobs, in file order.
struct ScenarioServer
{
    // False, with a message, when the file cannot be read, is no scenario (root printserver)
    // or names no user.
    bool Load(const std::string& scenarioPath, std::string& error);

    std::wstring user;
    std::wstring password;
    std::vector<std::wstring> jobIds;
};
