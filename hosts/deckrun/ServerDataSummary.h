#pragma once

#include <iosfwd>

class CSDMData;

// Prints a readable account of a server-data set: connection, devices with their options,
// Looseleaf masters and paper catalog. The password is never printed.
void PrintServerDataSummary(const CSDMData& data, std::ostream& out);
