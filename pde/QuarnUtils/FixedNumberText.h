#pragma once

#include <string>

// A number in fixed notation as the "C" locale writes it ("%*.*f"): `decimals` digits after a
// '.', right-aligned with blanks in at least `minWidth` characters. PostScript and stored
// settings are read with '.', whatever the locale of the process.
std::string FixedNumberText(double value, int decimals, int minWidth = 0);
