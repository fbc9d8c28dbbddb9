#pragma once

#include <string>

// Numbers as PostScript and the helper application's block read them: '.' as the decimal point
// whatever the process locale, no grouping. The one formatter of the extension for such numbers.

// The value with the given number of decimals ("%.*f" in the C locale).
std::string FormatFixed(double value, int decimals);
