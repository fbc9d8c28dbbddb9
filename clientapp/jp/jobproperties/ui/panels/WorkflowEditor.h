#pragma once

#include <string>

// Runs the workflow editor on an exchange file and its result file and waits until it quits:
// the program is started with posix_spawn and an argument vector (no shell sees a path) and
// reaped with waitpid. True when it ran and exited with status 0.
bool RunWorkflowEditor(const std::string& editor, const std::string& workflowFile,
                       const std::string& resultFile);
