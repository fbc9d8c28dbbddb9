#pragma once
// The servers the discovery agent reports, and the discoveries clients asked for.

#include "printsim/Scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

struct DiscoveredServer
{
    std::string address; // IPv4, where the server answers
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    // Pairs of texts (first, second); each may be missing.
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> pairs;
    std::optional<std::vector<Attribute>> attributes; // nullopt: no attribute set
};

struct DiscoveryRequest
{
    int32_t methods = 0;
    std::optional<std::string> firstAddress;
    std::optional<std::string> lastAddress;
};

struct DiscoveryData
{
    std::vector<DiscoveredServer> servers;
    std::vector<DiscoveryRequest> requests;
};

} // namespace printsim
