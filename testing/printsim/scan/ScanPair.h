#pragma once

#include <optional>
#include <string>

namespace printsim {

// One key/value pair of a scan attribute list; either side may be absent.
struct ScanPair
{
    std::optional<std::string> key;
    std::optional<std::string> value;
};

} // namespace printsim
