#pragma once

#include <ostream>
#include <string>

class PrintSettings;

// Prints the print settings, one "key = value" line each in key order, and the entries of the
// injection file they name (site, tab, bytes escaped C-style); the injection file's own name is
// shown as "<injection file>" so that runs compare equal.
void PrintSettingsReport(const PrintSettings& settings, const std::string& injectionKey,
                         std::ostream& out);
