#pragma once

#include <string>

class QuarnPPD;

// A text picture of a parsed model, one fact a line, for golden files and review: header,
// property pages with their panes, roll-downs and controls, every group, every control with
// its values and PostScript, shortcuts, constraint entries, current choices and errors. Every
// element is shown (display options 3 for the duration).
std::string DumpModel(QuarnPPD& ppd);
