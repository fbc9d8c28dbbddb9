#pragma once

#include <functional>
#include <string>

// The print-dialog extension's log. Lines go to standard error, or to the sink a test installs.
// Secrets (passwords, keys, tokens) never go here. Main thread only.
using ExtensionLogSink = std::function<void(const std::string& text)>;

// Writes a printf-formatted text as it stands (it carries its own line breaks).
void ExtensionLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs the sink; an empty one restores standard error.
void SetExtensionLogSink(ExtensionLogSink sink);
