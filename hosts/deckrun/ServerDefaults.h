#pragma once

#include "propdeck.h"

#include <cstddef>
#include <ostream>

// Asks the module's slot 3 for the server's defaults of a few option keywords of each device,
// as a host filling its print dialog does, and prints what the server answered.
void PrintServerDefaults(const SDMFuncList& table, std::size_t devices, std::ostream& out);
