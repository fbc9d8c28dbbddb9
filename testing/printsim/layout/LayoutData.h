#pragma once
// What clients sent cquarn's nesting, job-template, PostScript-setup and tiling services, and
// the answers a test gave those services (layout/LayoutFamily.cpp).

#include <map>
#include <string>
#include <vector>

namespace printsim {

struct LayoutData
{
    // Each request payload as it came, by operation, oldest first.
    std::map<std::string, std::vector<std::string>> requests;
    // The fingerprint each call carried ("match" or the operation's second one), likewise.
    std::map<std::string, std::vector<std::string>> fingerprints;
    // The reply payload an operation answers every call with, by operation; an operation
    // without one answers result 0 and every output absent.
    std::map<std::string, std::string> replies;
};

} // namespace printsim
