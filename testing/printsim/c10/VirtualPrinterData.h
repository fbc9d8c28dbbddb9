#pragma once
// What the virtual-printer service keeps beside the scenario's virtual printers.

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace printsim {

struct VirtualPrinterData
{
    std::set<int32_t> sessionsShowingHidden;       // LP_enableHiddenLogicalPrinters was called
    std::map<std::string, int32_t> failingFetches; // LP_getAttributes of the name answers this
};

} // namespace printsim
