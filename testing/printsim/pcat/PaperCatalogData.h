#pragma once
// The server's paper catalog as the paper-catalog family serves it (pcat/PcatFamily.cpp); tests
// set it through ServerState::With.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

struct CatalogMedium
{
    uint32_t id = 0;
    std::string name;
    std::vector<std::string> ppdValues;                 // one per PPD key, in their order
    std::map<std::string, std::string> internalValues;  // "Dimension", "FeedDirection", ...
    std::map<std::string, std::string> row;             // value by column id
};

struct PaperCatalogData
{
    int32_t checksum = 0;
    std::string version;
    std::vector<std::pair<std::string, std::string>> visibleColumns; // id, localized name
    std::vector<std::string> ppdKeys;
    std::vector<CatalogMedium> media;
    // A server that answers every value it has, whatever bound the client sent.
    bool ignoresValueBound = false;
    std::vector<std::string> localesAsked; // of column and row reads, in arrival order
};

} // namespace printsim
