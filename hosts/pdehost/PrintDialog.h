#pragma once

#include <string>

class CalderFeaturesPDE;
class PaneModule;
class DialogPrintHost;

// Runs the toolkit with a small print dialog holding the pane's view: Print saves the pane and
// prints the settings report, Cancel only releases the pane. The host's timers run from the
// toolkit's loop. PDEHOST_PRESS_PRINT=1 presses Print once the dialog shows (for tests). Returns
// the process's exit code.
int RunPrintDialog(int argc, char** argv, const PaneModule& module, CalderFeaturesPDE* pane,
                   DialogPrintHost& host, const std::string& injectionKey);
