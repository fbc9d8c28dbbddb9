#pragma once

#include <functional>

class CalderFeaturesPDE;
class PaneModule;
class DialogPrintHost;

// Runs the toolkit with a small print dialog holding the pane's view: Print saves the pane and
// calls `printed` (which reports what the pane saved), Cancel only releases the pane. The host's
// timers run from the toolkit's loop. PDEHOST_PRESS_PRINT=1 presses Print once the dialog shows
// (for tests). Returns the process's exit code: `printed`'s answer after Print, else 0 or 1 (no
// display).
int RunPrintDialog(int argc, char** argv, const PaneModule& module, CalderFeaturesPDE* pane,
                   DialogPrintHost& host, const std::function<int()>& printed);
